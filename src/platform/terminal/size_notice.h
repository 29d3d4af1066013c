#pragma once
// What a terminal too small for the 80 x 25 screen shows instead of it.

#include <string>
#include <vector>

namespace kovril {

// The notice for a terminal of `columns` by `lines`, broken at blanks into
// lines of at most `columns` characters (a longer word is cut), and no more
// lines than the terminal has.
std::vector<std::string> size_notice(int columns, int lines);

}  // namespace kovril
