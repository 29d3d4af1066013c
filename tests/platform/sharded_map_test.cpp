#include "platform/sharded_map.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>
#include <thread>

namespace kovril {
namespace {

// Two readers of one key hold its shard at once: the second read ends
// while the first is still inside its own. With the shard locked for each
// reader alone, the second would wait for the first, which waits for it.
TEST(ShardedMap, ReadersOfOneKeyDoNotWaitForEachOther) {
  ShardedMap<int> map;
  map.with("/projects", [](auto& m) { m.emplace("/projects", 7); });
  std::promise<int> second_read;
  std::future<int> second = second_read.get_future();
  std::thread reader;
  const bool both_inside = map.read("/projects", [&](const auto& m) {
    reader = std::thread([&] { second_read.set_value(map.read("/projects", [](const auto& n) { return n.at("/projects"); })); });
    return m.at("/projects") == 7 && second.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
  });
  reader.join();  // after the first read, so that a reader held back ends too
  EXPECT_TRUE(both_inside);
  EXPECT_EQ(second.get(), 7);
}

}  // namespace
}  // namespace kovril
