#pragma once
// Work shared out over threads started for it.

#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

namespace kovril {

// Runs `task(i)` for every i below `count` on `threads` threads, each taking
// the next i as it is free, and returns once all are done; with one thread,
// on this one.
template <class Task>
void on_threads(std::size_t count, unsigned threads, const Task& task) {
  if (threads <= 1) {
    for (std::size_t i = 0; i < count; ++i) task(i);
    return;
  }
  std::atomic<std::size_t> next{0};
  std::vector<std::jthread> pool;
  for (unsigned t = 0; t < threads; ++t)
    pool.emplace_back([&] {
      for (std::size_t i; (i = next++) < count;) task(i);
    });
}

}  // namespace kovril
