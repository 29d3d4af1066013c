#pragma once
// The bytes a terminal sends for the keys the program reads. Cursor keys
// come in two forms: CSI ("ESC [") in the terminal's normal mode, SS3
// ("ESC O") once a program has switched on application cursor keys, as
// ncurses does with keypad(); a real xterm sends whichever form is active.

#include <string_view>

namespace kovril::e2e::key {

inline constexpr std::string_view enter = "\r";
inline constexpr std::string_view escape = "\x1b";
inline constexpr std::string_view backspace = "\x7f";

inline constexpr std::string_view up = "\x1b[A";
inline constexpr std::string_view down = "\x1b[B";
inline constexpr std::string_view right = "\x1b[C";
inline constexpr std::string_view left = "\x1b[D";
inline constexpr std::string_view up_application = "\x1bOA";
inline constexpr std::string_view down_application = "\x1bOB";
inline constexpr std::string_view right_application = "\x1bOC";
inline constexpr std::string_view left_application = "\x1bOD";

// Home differs most between terminals: VT220 style (screen, tmux, the Linux
// console), xterm's normal mode and xterm's application mode.
inline constexpr std::string_view home = "\x1b[1~";
inline constexpr std::string_view home_xterm = "\x1b[H";
inline constexpr std::string_view home_application = "\x1bOH";
inline constexpr std::string_view end = "\x1b[4~";
inline constexpr std::string_view insert = "\x1b[2~";
inline constexpr std::string_view del = "\x1b[3~";

}  // namespace kovril::e2e::key
