#pragma once
// SIGINT, SIGTERM and SIGHUP during a batch run. The first one is noted and
// the run starts no more projects: those running end and write their files
// whole or remove their temporary files, and the command exits with 128 and
// the signal's number. A second one ends the command at once; what it may
// leave is temporary files (platform/files.h: temporary_prefix), which the
// next run into that folder removes.

#include <signal.h>

namespace kovril {

class StopSignals {
 public:
  StopSignals();   // installs the handlers
  ~StopSignals();  // puts the old ones back
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  // The signal received, or 0.
  int received() const;

  // Holds the three signals back in the calling thread while it lives, so
  // that threads started meanwhile never take them: the thread that waits
  // for the others does.
  class HeldForNewThreads {
   public:
    HeldForNewThreads();
    ~HeldForNewThreads();
    HeldForNewThreads(const HeldForNewThreads&) = delete;
    HeldForNewThreads& operator=(const HeldForNewThreads&) = delete;
  };

  // While it lives, a system call that the first signal interrupts goes on
  // where it was, as it does in a thread that holds the signals back: for
  // a run that does its one project on the thread that takes the signals.
  // Before it, a wait for another run's lock ends at the signal.
  class CallsResumed {
   public:
    CallsResumed();
    ~CallsResumed();
    CallsResumed(const CallsResumed&) = delete;
    CallsResumed& operator=(const CallsResumed&) = delete;
  };

 private:
  struct sigaction old_[3];  // SIGINT, SIGTERM, SIGHUP
};

}  // namespace kovril
