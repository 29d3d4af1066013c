// The entries of folders read once (files.h: FolderNames).

#include <fcntl.h>
#include <unistd.h>

#include <cctype>

#include "platform/files.h"
#include "platform/path_text.h"

namespace kovril {

namespace {

std::string lower(std::string name) {
  for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

// A path split at its last slash (split_at_last_slash), as the keys of the maps.
struct Split {
  std::string folder, name;
};

Split split(const std::string& path) {
  const PathParts parts = split_at_last_slash(path);
  return {std::string(parts.folder), std::string(parts.name)};
}

}  // namespace

void FolderNames::Listing::add(const std::string& name) {
  exact.insert(name);
  const auto [at, fresh] = lowest.emplace(lower(name), name);
  if (!fresh && name < at->second) at->second = name;
}

std::string FolderNames::resolve(const std::string& path, bool* absent) {
  if (absent) *absent = false;
  const Split parts = split(path);
  if (parts.name.empty() || parts.name == "." || parts.name == "..") return resolve_file_name(path);
  std::string folder;
  const bool known = resolved_.read(parts.folder, [&](const auto& map) {
    const auto at = map.find(parts.folder);
    if (at != map.end()) folder = at->second;
    return at != map.end();
  });
  if (!known) {
    // The disk is read with no lock held; the first listing of a folder
    // stands. Its listing is in place before its name is, for a thread
    // that finds the name to find it.
    folder = parts.folder.empty() ? "" : resolve_file_name(parts.folder);
    if (!folders_.read(folder, [&](const auto& map) { return map.contains(folder); })) {
      Listing entries;
      // A folder that cannot be read matches nothing, as resolve_file_name finds.
      const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      if (fd >= 0) {
        entries.read = read_entries(fd, [&](const char* name) { entries.add(name); });
        ::close(fd);
      }
      folders_.with(folder, [&](auto& map) { map.emplace(folder, std::move(entries)); });
    }
    resolved_.with(parts.folder, [&](auto& map) { map.emplace(parts.folder, folder); });
  }
  return folders_.read(folder, [&](const auto& map) {
    const Listing& entries = map.at(folder);
    if (entries.exact.contains(parts.name)) return joined_path(folder, parts.name);
    const auto match = entries.lowest.find(lower(parts.name));
    if (absent) *absent = entries.read && match == entries.lowest.end();
    return joined_path(folder, match == entries.lowest.end() ? parts.name : match->second);
  });
}

void FolderNames::listed(const std::string& folder, const std::vector<std::string>& entries) {
  Listing listing;
  for (const std::string& name : entries) listing.add(name);
  listing.read = true;
  folders_.with(folder, [&](auto& map) { map.emplace(folder, std::move(listing)); });
  // Found as named, it is what resolve_file_name makes of its name.
  resolved_.with(folder, [&](auto& map) { map.emplace(folder, folder); });
}

void FolderNames::added(const std::string& path) {
  const Split parts = split(path);
  folders_.with(parts.folder, [&](auto& map) {
    if (const auto listed = map.find(parts.folder); listed != map.end()) listed->second.add(parts.name);
  });
}

}  // namespace kovril
