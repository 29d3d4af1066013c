#pragma once
// Paths taken apart and put together as text, without std::filesystem::path,
// which splits a path into a list of its parts (an allocation for each) to
// give its name or its folder: loading a batch of a thousand projects spent
// four fifths of its instructions there.

#include <optional>
#include <string>
#include <string_view>

namespace kovril {

// A path cut at its last slash: what is before it ("" when there is none,
// "/" when it is the first character) and what is after it.
struct PathParts {
  std::string_view folder, name;
};

PathParts split_at_last_slash(std::string_view path);

// The path's parent_path() and filename(), as std::filesystem::path gives
// them, for a plain path: one that is not empty, has no two slashes side by
// side, does not end in a slash and whose name is not "." or "..". Nothing
// for any other path, which the caller takes apart with std::filesystem.
std::optional<PathParts> plain_parts(std::string_view path);

// What (std::filesystem::path(folder) / name).string() gives for a `name`
// that does not begin with a slash: `name` alone after an empty folder, and
// one slash between them unless the folder ends in one.
std::string joined_path(std::string_view folder, std::string_view name);

// The stem() of a plain name (plain_parts): the name without its last
// extension, a name that begins with its only dot kept whole.
std::string_view stem_of(std::string_view name);

}  // namespace kovril
