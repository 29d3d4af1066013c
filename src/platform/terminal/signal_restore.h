#pragma once
// Puts the terminal back when a signal ends the program: on SIGINT, SIGTERM,
// SIGHUP and SIGQUIT from outside, and on a crash. The handler removes the
// temporary files of the files being written, writes bytes
// prepared in advance, resets the saved terminal modes and then lets the
// signal take its default course, so the exit status still tells what
// happened.

#include <string_view>

namespace kovril::signal_restore {

// Before curses changes anything: keeps the modes of the terminal written
// through `fd`, which the handler will write to, and the handlers in place now.
void save(int fd);

// Installs the handlers, which will write `bytes` to the terminal; at most
// 511 bytes are kept.
void arm(std::string_view bytes);

// Puts back the handlers that save() found.
void disarm();

}  // namespace kovril::signal_restore
