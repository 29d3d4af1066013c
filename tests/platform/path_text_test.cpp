#include "platform/path_text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace kovril {
namespace {

namespace fs = std::filesystem;

// Every text of up to `longest` characters from `letters`.
std::vector<std::string> every_text(const std::string& letters, std::size_t longest) {
  std::vector<std::string> texts{""};
  for (std::size_t from = 0, length = 0; length < longest; ++length) {
    const std::size_t to = texts.size();
    for (std::size_t k = from; k < to; ++k)
      for (const char c : letters) texts.push_back(texts[k] + c);
    from = to;
  }
  return texts;
}

// The parts agree with std::filesystem for every path of up to seven
// letters, slashes and dots (the root, "..", names with leading and
// trailing dots among them), and every other path is left to it.
TEST(PathText, PlainPartsAreThoseOfFilesystemPaths) {
  for (const std::string& path : every_text("a./", 7)) {
    const std::optional<PathParts> parts = plain_parts(path);
    const fs::path whole(path);
    const bool plain = !path.empty() && path.back() != '/' && path.find("//") == std::string::npos &&
                       whole.filename() != "." && whole.filename() != "..";
    ASSERT_EQ(parts.has_value(), plain) << path;
    if (!parts) continue;
    EXPECT_EQ(parts->folder, whole.parent_path().string()) << path;
    EXPECT_EQ(parts->name, whole.filename().string()) << path;
    EXPECT_EQ(stem_of(parts->name), whole.stem().string()) << path;
    // What lets an absolute path be taken apart without absolute().
    if (path.front() == '/') {
      EXPECT_EQ(fs::absolute(whole).string(), path);
    }
  }
}

TEST(PathText, PlainPartsOfTypicalPaths) {
  struct Case {
    const char* path;
    const char* folder;
    const char* name;
  };
  for (const Case& c : {Case{"/work/P0001/SITE.DAT", "/work/P0001", "SITE.DAT"}, Case{"/SITE.DAT", "/", "SITE.DAT"},
                        Case{"SITE.DAT", "", "SITE.DAT"}, Case{"../a/./SITE.DAT", "../a/.", "SITE.DAT"}}) {
    const std::optional<PathParts> parts = plain_parts(c.path);
    ASSERT_TRUE(parts) << c.path;
    EXPECT_EQ(parts->folder, c.folder);
    EXPECT_EQ(parts->name, c.name);
  }
  for (const char* path : {"", "/", "a/", "a//b", "//a", "a/.", "a/..", ".."}) EXPECT_FALSE(plain_parts(path)) << path;
}

// A folder and a name that does not begin with a slash join as
// std::filesystem joins them, whatever either holds.
TEST(PathText, JoinedAsFilesystemPathsJoin) {
  const std::vector<std::string> texts = every_text("a./", 4);
  for (const std::string& folder : texts) {
    for (const std::string& name : texts) {
      if (!name.empty() && name.front() == '/') continue;
      ASSERT_EQ(joined_path(folder, name), (fs::path(folder) / name).string()) << folder << " + " << name;
    }
  }
}

TEST(PathText, SplitAtLastSlash) {
  struct Case {
    const char* path;
    const char* folder;
    const char* name;
  };
  for (const Case& c : {Case{"a/b/c", "a/b", "c"}, Case{"/c", "/", "c"}, Case{"c", "", "c"}, Case{"a/", "a", ""},
                        Case{"a//c", "a/", "c"}, Case{"/", "/", ""}}) {
    const PathParts parts = split_at_last_slash(c.path);
    EXPECT_EQ(parts.folder, c.folder) << c.path;
    EXPECT_EQ(parts.name, c.name) << c.path;
  }
}

}  // namespace
}  // namespace kovril
