#include "platform/terminal/signal_restore.h"

#include "platform/files.h"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <iterator>

namespace kovril::signal_restore {
namespace {

constexpr int handled[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
constexpr std::size_t handled_count = std::size(handled);

struct Saved {
  int fd;
  bool have_modes;
  termios modes;
  bool have_actions;
  struct sigaction previous[handled_count];
  char bytes[512];
  std::size_t length;
};

// State prepared for a signal handler, the one kind of mutable global the
// program has: a handler gets no argument but the signal number, so what it
// restores must wait for it here, filled in before the handlers are
// installed.
Saved saved;

void write_all(int fd, const char* bytes, std::size_t length) {
  while (length > 0) {
    const ssize_t n = ::write(fd, bytes, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    bytes += n;
    length -= static_cast<std::size_t>(n);
  }
}

// Only async-signal-safe calls here. SA_RESETHAND has already put the default
// action back and SA_NODEFER lets the raise below deliver at once.
void restore_and_reraise(int signal_number) {
  const int saved_errno = errno;
  kovril::remove_temporary_files();
  write_all(saved.fd, saved.bytes, saved.length);
  if (saved.have_modes) tcsetattr(saved.fd, TCSANOW, &saved.modes);
  errno = saved_errno;
  ::raise(signal_number);
}

}  // namespace

void save(int fd) {
  saved.fd = fd;
  saved.have_modes = tcgetattr(fd, &saved.modes) == 0;
  for (std::size_t i = 0; i < handled_count; ++i) sigaction(handled[i], nullptr, &saved.previous[i]);
  saved.have_actions = true;
}

void arm(std::string_view bytes) {
  saved.length = std::min(bytes.size(), sizeof saved.bytes - 1);
  std::memcpy(saved.bytes, bytes.data(), saved.length);

  struct sigaction action {};
  action.sa_handler = restore_and_reraise;
  action.sa_flags = SA_RESETHAND | SA_NODEFER;
  sigemptyset(&action.sa_mask);
  for (std::size_t i = 0; i < handled_count; ++i) {
    // A signal the shell told us to ignore (nohup) stays ignored.
    if (saved.have_actions && saved.previous[i].sa_handler == SIG_IGN) continue;
    sigaction(handled[i], &action, nullptr);
  }
}

void disarm() {
  if (!saved.have_actions) return;
  for (std::size_t i = 0; i < handled_count; ++i) sigaction(handled[i], &saved.previous[i], nullptr);
}

}  // namespace kovril::signal_restore
