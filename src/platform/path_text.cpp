#include "platform/path_text.h"

namespace kovril {

PathParts split_at_last_slash(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return {"", path};
  return {slash == 0 ? path.substr(0, 1) : path.substr(0, slash), path.substr(slash + 1)};
}

std::optional<PathParts> plain_parts(std::string_view path) {
  if (path.empty() || path.back() == '/' || path.find("//") != std::string_view::npos) return std::nullopt;
  const PathParts parts = split_at_last_slash(path);
  if (parts.name == "." || parts.name == "..") return std::nullopt;
  return parts;
}

std::string joined_path(std::string_view folder, std::string_view name) {
  std::string path;
  path.reserve(folder.size() + 1 + name.size());
  path.append(folder);
  if (!folder.empty() && folder.back() != '/') path.push_back('/');
  path.append(name);
  return path;
}

std::string_view stem_of(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  return dot == std::string_view::npos || dot == 0 ? name : name.substr(0, dot);
}

}  // namespace kovril
