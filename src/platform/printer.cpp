#include "platform/printer.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

extern char** environ;

namespace kovril {

namespace {

// Both ends of a pipe, closed when they go out of scope.
struct Pipe {
  int read_end = -1, write_end = -1;
  bool open() {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) return false;
    read_end = fds[0];
    write_end = fds[1];
    return true;
  }
  static void close_end(int& fd) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
  ~Pipe() {
    close_end(read_end);
    close_end(write_end);
  }
};

// Feeds the job to the spooler and collects its error output at the same
// time, so that neither side can block the other; done once the whole job is
// sent (or refused) and the error output has ended, in either order.
void exchange(Pipe& input, Pipe& errors, std::string_view bytes, std::string& error_output) {
  std::size_t sent = 0;
  if (bytes.empty()) Pipe::close_end(input.write_end);
  if (input.write_end >= 0) ::fcntl(input.write_end, F_SETFL, O_NONBLOCK);
  while (input.write_end >= 0 || errors.read_end >= 0) {
    // poll passes over the end that is closed (-1).
    pollfd fds[2] = {{errors.read_end, POLLIN, 0}, {input.write_end, POLLOUT, 0}};
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (fds[1].revents & (POLLOUT | POLLERR | POLLHUP)) {
      const ssize_t n = ::write(input.write_end, bytes.data() + sent, bytes.size() - sent);
      if (n > 0) sent += static_cast<std::size_t>(n);
      if ((n < 0 && errno != EAGAIN && errno != EINTR) || sent == bytes.size()) Pipe::close_end(input.write_end);
    }
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
      char chunk[4096];
      const ssize_t n = ::read(errors.read_end, chunk, sizeof chunk);
      if (n > 0) {
        error_output.append(chunk, static_cast<std::size_t>(n));
      } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
        Pipe::close_end(errors.read_end);
      }
    }
  }
}

}  // namespace

PrintOutcome SpoolerPrinter::print(std::string_view bytes, const std::string& title) {
  PrintOutcome outcome;
  Pipe input, errors;
  if (!input.open() || !errors.open()) return outcome;

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, input.read_end, STDIN_FILENO);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, errors.write_end, STDERR_FILENO);
  // -o raw: the report goes to the printer as it is, form feeds included.
  std::vector<std::string> args = {command_, "-s", "-o", "raw", "-t", title};
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);

  // A spooler that stops reading must not kill the program with SIGPIPE.
  struct sigaction ignore {}, previous {};
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGPIPE, &ignore, &previous);
  pid_t pid = 0;
  const int spawned = ::posix_spawnp(&pid, command_.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned == 0) {
    Pipe::close_end(input.read_end);
    Pipe::close_end(errors.write_end);
    exchange(input, errors, bytes, outcome.error_output);
    Pipe::close_end(input.write_end);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    outcome.started = true;
    outcome.succeeded = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }
  ::sigaction(SIGPIPE, &previous, nullptr);
  return outcome;
}

}  // namespace kovril
