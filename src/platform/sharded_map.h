#pragma once
// A map by text split into shards, each under a lock of its own, so that
// threads that look up different keys seldom wait for each other, and
// threads that only read never wait for each other (the parent folder of a
// batch's thousand project folders is one key that every job looks up).

#include <array>
#include <cstddef>
#include <functional>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <unordered_map>
#include <utility>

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

  // What `f(map)` returns, called with the shard of `key`, its lock held.
  template <class F>
  auto with(const std::string& key, F&& f) {
    Shard& shard = shard_of(key);
    const std::lock_guard lock(shard.mutex);
    return std::forward<F>(f)(shard.map);
  }

  // The same for an `f` that only reads, the lock shared with other readers.
  template <class F>
  auto read(const std::string& key, F&& f) const {
    const Shard& shard = shard_of(key);
    const std::shared_lock lock(shard.mutex);
    return std::forward<F>(f)(std::as_const(shard.map));
  }

 private:
  struct Shard {
    mutable std::shared_mutex mutex;
    Map map;
  };
  Shard& shard_of(const std::string& key) { return shards_[std::hash<std::string>{}(key) % shard_count]; }
  const Shard& shard_of(const std::string& key) const {
    return shards_[std::hash<std::string>{}(key) % shard_count];
  }
  std::array<Shard, shard_count> shards_;
};

}  // namespace kovril
