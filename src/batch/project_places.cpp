#include "batch/project_places.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "batch/report_figures.h"

namespace kovril {

namespace {

namespace fs = std::filesystem;

std::string joined(const std::string& folder, const std::string& name) {
  const std::string trimmed = trim(name);
  if (folder.empty() || trimmed.empty() || trimmed.front() == '/') return trimmed;
  return (fs::path(folder) / trimmed).string();
}

}  // namespace

std::string ProjectPlaces::input(const std::string& name) const { return joined(folder, name); }
std::string ProjectPlaces::output(const std::string& name) const { return joined(out_folder, name); }
std::string ProjectPlaces::product(const std::string& suffix) const { return joined(out_folder, stem + suffix); }

ProjectPlaces places_of(const std::string& project, const std::string& out_folder) {
  const fs::path path(project);
  const std::string folder = path.parent_path().string();
  return ProjectPlaces{project, folder, out_folder.empty() ? folder : out_folder, path.stem().string()};
}

std::vector<std::string> inputs_of(const ProjectPlaces& places, const ProjectInputs& inputs) {
  std::vector<std::string> files{places.project};
  for (int k = 1; k <= static_cast<int>(inputs.id_curve_file_count); ++k)
    if (!trim(inputs.id_curve_file(k)).empty()) files.push_back(places.input(inputs.id_curve_file(k)));
  for (const std::string* name : {&inputs.stage_storage_file, &inputs.stage_discharge_file})
    if (!trim(*name).empty()) files.push_back(places.input(*name));
  return files;
}

std::vector<std::string> outputs_of(const ProjectPlaces& places, const ProjectInputs& inputs, OutputChoice choice) {
  std::vector<std::string> files;
  for (const std::string* name : {&inputs.report_file, &inputs.hydrograph_file})
    if (!trim(*name).empty()) files.push_back(places.output(*name));
  for (const char* suffix : {"-flows.csv", "-rational.csv", "-routing.csv"}) files.push_back(places.product(suffix));
  if (choice.png)
    for (const char* suffix : {"-storage.png", "-inflow.png", "-outflow.png", "-inflow-outflow.png"})
      files.push_back(places.product(suffix));
  if (choice.json) files.push_back(places.product(".json"));
  if (choice.all_storms) files.push_back(places.product("-storms.csv"));
  if (choice.drain) files.push_back(places.product("-drain.csv"));
  if (choice.pdf) files.push_back(places.product(".pdf"));
  if (choice.svg)
    for (const char* name : figure_names) files.push_back(places.product(figure_svg_suffix(name)));
  if (choice.figures_png)
    for (const char* name : figure_names) files.push_back(places.product(figure_png_suffix(name)));
  return files;
}

std::string same_file_key(const std::string& path) {
  // Through the links of the folders that exist, so that a folder named by
  // two ways is one folder.
  std::error_code error;
  fs::path canonical = fs::weakly_canonical(fs::absolute(fs::path(path)), error);
  if (error) canonical = fs::absolute(fs::path(path)).lexically_normal();
  std::string key = canonical.string();
  std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return key;
}

}  // namespace kovril
