#pragma once
// A map by text split into shards, each under a mutex of its own, so that
// threads that look up different keys seldom wait for each other.

#include <array>
#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>

#include "platform/on_threads.h"

namespace kovril {

template <class Value, std::size_t shard_count = 64>
class ShardedMap {
 public:
  using Map = std::unordered_map<std::string, Value>;

  // Empties every shard, the shards shared out over `threads` threads, none
  // of which may use the map meanwhile: the thousands of entries of a large
  // batch take milliseconds to free on one.
  void clear(unsigned threads) {
    on_threads(shard_count, threads, [&](std::size_t k) { Map().swap(shards_[k].map); });
  }

  // What `f(map)` returns, called with the shard of `key`, its mutex held.
  template <class F>
  auto with(const std::string& key, F&& f) {
    Shard& shard = shards_[std::hash<std::string>{}(key) % shard_count];
    const std::lock_guard lock(shard.mutex);
    return std::forward<F>(f)(shard.map);
  }

 private:
  struct Shard {
    std::mutex mutex;
    Map map;
  };
  std::array<Shard, shard_count> shards_;
};

}  // namespace kovril
