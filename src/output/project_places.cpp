#include "output/project_places.h"

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "platform/files.h"
#include "platform/path_text.h"

namespace kovril {

namespace {

namespace fs = std::filesystem;

std::string joined(const std::string& folder, const std::string& name) {
  const std::string trimmed = trim(name);
  if (folder.empty() || trimmed.empty() || trimmed.front() == '/') return trimmed;
  return joined_path(folder, trimmed);
}

// A path's parent_path() and filename(), by text for a plain one.
struct Parts {
  std::string folder, name;
};

Parts parts_of(const std::string& path) {
  if (const std::optional<PathParts> plain = plain_parts(path)) return {std::string(plain->folder), std::string(plain->name)};
  const fs::path whole(path);
  return {whole.parent_path().string(), whole.filename().string()};
}

}  // namespace

std::string ProjectPlaces::input(const std::string& name) const { return joined(folder, name); }
std::string ProjectPlaces::output(const std::string& name) const { return joined(out_folder, name); }
std::string ProjectPlaces::product(const std::string& suffix) const { return joined(out_folder, stem + suffix); }

namespace {

constexpr const char* stem_placeholder = "{stem}";
constexpr const char* dir_placeholder = "{dir}";

// `text` with every `placeholder` in it replaced by `value`.
std::string replaced(std::string text, const std::string& placeholder, const std::string& value) {
  for (std::size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at + value.size()))
    text.replace(at, placeholder.size(), value);
  return text;
}

}  // namespace

ProjectPlaces places_of(const std::string& project, const std::string& out_folder) {
  const std::optional<PathParts> plain = plain_parts(project);
  const std::string folder = plain ? std::string(plain->folder) : fs::path(project).parent_path().string();
  const std::string stem = plain ? std::string(stem_of(plain->name)) : fs::path(project).stem().string();
  const std::string out =
      replaced(replaced(out_folder, stem_placeholder, stem), dir_placeholder, folder.empty() ? "." : folder);
  return ProjectPlaces{project, folder, out_folder.empty() ? folder : out, stem, !out_folder.empty()};
}

bool out_folder_varies(const std::string& out_folder) {
  return out_folder.find(stem_placeholder) != std::string::npos || out_folder.find(dir_placeholder) != std::string::npos;
}

std::string unknown_placeholder(const std::string& out_folder) {
  for (std::size_t open = out_folder.find('{'); open != std::string::npos; open = out_folder.find('{', open + 1)) {
    const std::size_t close = out_folder.find('}', open);
    if (close == std::string::npos) break;
    const std::string word = out_folder.substr(open, close - open + 1);
    if (word != stem_placeholder && word != dir_placeholder)
      return "--out " + out_folder + ": " + word + " is not replaced; {stem} and {dir} are";
  }
  return "";
}

std::vector<std::string> inputs_of(const ProjectPlaces& places, const ProjectInputs& inputs) {
  std::vector<std::string> files{places.project};
  for (int k = 1; k <= static_cast<int>(inputs.id_curve_file_count); ++k)
    if (!trim(inputs.id_curve_file(k)).empty()) files.push_back(places.input(inputs.id_curve_file(k)));
  for (const std::string* name : {&inputs.stage_storage_file, &inputs.stage_discharge_file})
    if (!trim(*name).empty()) files.push_back(places.input(*name));
  return files;
}

bool inside_folder(const std::string& folder, const std::string& path) {
  FolderKeys keys;
  return inside_folder(folder, path, keys);
}

bool inside_folder(const std::string& folder, const std::string& path, FolderKeys& keys) {
  const fs::path file = fs::absolute(fs::path(path)).lexically_normal();
  if (!file.has_filename() || file.filename() == "..") return false;
  const std::optional<std::string> base_name = keys.canonical(folder);
  if (!base_name) return false;
  const std::optional<std::string> parent_name = keys.canonical(file.parent_path().string());
  if (!parent_name) return false;
  const fs::path base(*base_name), parent(*parent_name);
  const auto [at_base, at_parent] = std::mismatch(base.begin(), base.end(), parent.begin(), parent.end());
  return at_base == base.end() || (std::next(at_base) == base.end() && at_base->empty());
}

std::string refused_output_name(const ProjectPlaces& places, const ProjectInputs& inputs, FolderKeys& keys) {
  const std::pair<const char*, const std::string*> named[] = {{"report output filename", &inputs.report_file},
                                                              {"inflow hydrograph output filename", &inputs.hydrograph_file}};
  for (const auto& [field, name] : named) {
    if (trim(*name).empty()) continue;
    const std::string path = places.output(*name);
    if (parts_of(path).name.starts_with(temporary_prefix))
      return std::string("the ") + field + " " + trim(*name) + " begins as the run's temporary files are named (" +
             temporary_prefix + "); nothing of the project is written";
    if (places.out_given && !inside_folder(places.out_folder, path, keys))
      return std::string("the ") + field + " " + trim(*name) + " would be written outside the output folder " +
             places.out_folder + " (with --out every file is written inside it); nothing of the project is written";
  }
  return "";
}

namespace {

std::string lower(std::string key) {
  std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return key;
}

}  // namespace

std::string same_file_key(const std::string& path) {
  // Through the links of the folders that exist, so that a folder named by
  // two ways is one folder.
  std::error_code error;
  fs::path canonical = fs::weakly_canonical(fs::absolute(fs::path(path)), error);
  if (error) canonical = fs::absolute(fs::path(path)).lexically_normal();
  return lower(canonical.string());
}

std::optional<std::string> FolderKeys::canonical(const std::string& folder) {
  std::optional<std::optional<std::string>> known;
  canonical_.read(folder, [&](const auto& map) {
    if (const auto at = map.find(folder); at != map.end()) known = at->second;
  });
  if (known) return *known;
  // Resolved with no lock held: the threads that resolve other folders meanwhile do not wait.
  std::optional<std::string> resolved = resolved_below_parent(folder);
  if (!resolved) {
    std::error_code error;
    const fs::path whole = fs::weakly_canonical(fs::absolute(fs::path(folder.empty() ? "." : folder)), error);
    if (!error) resolved = whole.string();
  }
  return canonical_.with(folder, [&](auto& map) { return map.emplace(folder, std::move(resolved)).first->second; });
}

// A folder that is a folder of its parent by its own name, not a link: its
// parent resolved (once for all the folders in it, as a batch's projects
// often lie side by side) and its name. This gives what weakly_canonical
// gives, with one lstat() in place of a readlink() for each part of the path.
std::optional<std::string> FolderKeys::resolved_below_parent(const std::string& folder) {
  if (folder.empty()) return std::nullopt;
  // An absolute path is its own absolute().
  const std::string path = folder.front() == '/' ? folder : fs::absolute(fs::path(folder)).string();
  const Parts parts = parts_of(path);
  struct stat st {};
  if (parts.name.empty() || parts.name == "." || parts.name == ".." || ::lstat(path.c_str(), &st) != 0 ||
      !S_ISDIR(st.st_mode))
    return std::nullopt;
  const std::optional<std::string> parent = canonical(parts.folder);
  if (!parent) return std::nullopt;
  return joined_path(*parent, parts.name);
}

std::string FolderKeys::folder_of(const std::string& path) {
  const std::string folder = parts_of(path).folder;
  if (const std::optional<std::string> resolved = canonical(folder)) return *resolved;
  return fs::absolute(fs::path(folder.empty() ? "." : folder)).lexically_normal().string();
}

std::string FolderKeys::key(const std::string& path) {
  const std::string name = parts_of(path).name;
  // A link at the file is followed, as same_file_key follows it; so are "."
  // and "..", which name a folder.
  struct stat st {};
  if (name.empty() || name == "." || name == ".." || (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)))
    return same_file_key(path);
  return lower(joined_path(folder_of(path), name));
}

}  // namespace kovril
