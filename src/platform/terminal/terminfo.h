#pragma once
// Strings from the terminal's description, for bytes written past curses.

#include <string>
#include <string_view>

namespace kovril {

// The capability `name` of the current terminal (for example "cnorm" or the
// extended "Ss"), without padding; empty when the terminal has none.
std::string terminfo_string(const char* name);

// A capability with its delays ("$<5>", "$<2*/>") taken out: bytes prepared
// for a signal handler cannot go through tputs.
std::string strip_padding(std::string_view capability);

}  // namespace kovril
