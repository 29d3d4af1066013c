#include "batch/stop_signals.h"

#include <pthread.h>
#include <signal.h>

#include <atomic>

namespace kovril {

namespace {

constexpr int stopping[] = {SIGINT, SIGTERM, SIGHUP};

// The signal received, for the handler, which gets nothing but its number:
// state prepared for a signal handler, the one kind of mutable global the
// program has (see platform/output_file.cpp).
std::atomic<int> received_signal{0};
static_assert(std::atomic<int>::is_always_lock_free);

void note(int signal) {
  int none = 0;
  received_signal.compare_exchange_strong(none, signal);
}

sigset_t stopping_set() {
  sigset_t set;
  sigemptyset(&set);
  for (const int signal : stopping) sigaddset(&set, signal);
  return set;
}

// The handler, reset once it has run, so that a second signal ends the
// command at once; `flags` adds to that.
struct sigaction noting(int flags) {
  struct sigaction action {};
  action.sa_handler = note;
  sigemptyset(&action.sa_mask);
  action.sa_flags = static_cast<int>(SA_RESETHAND) | flags;
  return action;
}

// The handler again with `flags`, unless a signal has come: then the
// default action stands for the next one. The signals are held back
// meanwhile, so that none comes between the test and the change.
void renote(int flags) {
  const sigset_t set = stopping_set();
  sigset_t before;
  pthread_sigmask(SIG_BLOCK, &set, &before);
  if (received_signal.load() == 0) {
    const struct sigaction action = noting(flags);
    for (const int signal : stopping) sigaction(signal, &action, nullptr);
  }
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

}  // namespace

StopSignals::StopSignals() {
  received_signal.store(0);
  // No SA_RESTART: a wait for another run's lock ends with EINTR.
  const struct sigaction action = noting(0);
  for (int k = 0; k < 3; ++k) sigaction(stopping[k], &action, &old_[k]);
}

StopSignals::~StopSignals() {
  for (int k = 0; k < 3; ++k) sigaction(stopping[k], &old_[k], nullptr);
}

int StopSignals::received() const { return received_signal.load(); }

StopSignals::HeldForNewThreads::HeldForNewThreads() {
  const sigset_t set = stopping_set();
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

StopSignals::HeldForNewThreads::~HeldForNewThreads() {
  const sigset_t set = stopping_set();
  pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

StopSignals::CallsResumed::CallsResumed() { renote(SA_RESTART); }

StopSignals::CallsResumed::~CallsResumed() { renote(0); }

}  // namespace kovril
