#pragma once
// Where a batch run finds the files a project names and where it writes
// what it makes. A project names its files as the interactive program
// would find them started in the project's folder: a relative name is
// taken from that folder. What the run writes (the report, the inflow
// hydrograph file, the tables, pictures and results) goes to the output
// folder: --out, or else the project's folder.

#include <optional>
#include <string>
#include <vector>

#include "platform/sharded_map.h"
#include "project/project_inputs.h"

namespace kovril {

struct ProjectPlaces {
  std::string project;     // the project file as given
  std::string folder;      // its folder, empty for the working folder
  std::string out_folder;  // where the outputs go, empty for the working folder
  std::string stem;        // the project file's name without its extension
  bool out_given = false;  // --out: every file written must stay inside out_folder

  // `name` (blanks trimmed) from the project's folder, or as it is when absolute.
  std::string input(const std::string& name) const;
  // `name` (blanks trimmed) in the output folder, or as it is when absolute.
  std::string output(const std::string& name) const;
  // STEM + `suffix` in the output folder: "-flows.csv", ".json".
  std::string product(const std::string& suffix) const;
};

// The places of `project`; `out_folder` empty for none given. In
// `out_folder`, {stem} stands for the project file's name without its
// extension and {dir} for its folder as named ("." for none), so that each
// project may have a folder of its own.
ProjectPlaces places_of(const std::string& project, const std::string& out_folder);

// Whether `out_folder` holds {stem} or {dir}.
bool out_folder_varies(const std::string& out_folder);

// The first "{...}" in `out_folder` that is neither {stem} nor {dir}, as a
// message; empty when there is none.
std::string unknown_placeholder(const std::string& out_folder);

struct OutputChoice {
  bool png = false;
  bool json = false;
  bool all_storms = false;  // --storms all: every listed curve sized and routed against its own peak
  bool drain = false;       // --drain: the routing goes on after the inflow until the basin is empty
  bool pdf = false;         // --pdf: the design report, STEM.pdf
  bool svg = false;         // --svg: its figures, STEM-hydrographs.svg and the others
  bool figures_png = false; // --figures-png: its figures for print, STEM-figure-hydrographs.png and the others
};

// The files a run of the project reads that it must never write: the
// project file, its curves and its basin tables. (The inflow hydrograph file
// is both read and written when the modified rational method runs.)
std::vector<std::string> inputs_of(const ProjectPlaces& places, const ProjectInputs& inputs);

// With --out, whether the file `path` (a name output() gave) is in the
// output folder or one of its subfolders: a name that leaves it by "..", an
// absolute name or a link to a folder elsewhere is not. A symbolic link at
// the file itself is in, as the run replaces the link rather than follow it.
bool inside_folder(const std::string& folder, const std::string& path);


// The key two paths share when they name the same file: absolute, with "."
// and ".." resolved and the case of letters ignored, as file names are found
// whatever their case.
std::string same_file_key(const std::string& path);

// The folders of a batch run, each resolved through its links once rather
// than once for every file in it; shared by threads.
class FolderKeys {
 public:
  // The folder absolute and through the links of the part that exists
  // (weakly canonical); "" is the working folder; nothing when the system
  // cannot resolve it.
  std::optional<std::string> canonical(const std::string& folder);
  // The folder the file `path` is in, as canonical() gives it, or absolute
  // and lexically normal when that fails.
  std::string folder_of(const std::string& path);
  // same_file_key(path), with its folder resolved once.
  std::string key(const std::string& path);

 private:
  std::optional<std::string> resolved_below_parent(const std::string& folder);
  ShardedMap<std::optional<std::string>> canonical_;
};

// inside_folder with the folders resolved through `keys`.
bool inside_folder(const std::string& folder, const std::string& path, FolderKeys& keys);

// The first file the project names for the run to write (its report or
// inflow hydrograph output file) that the run refuses, as a message: one
// that would not be in the output folder (with --out), or one named as the
// run's temporary files are (platform/files.h: temporary_prefix), which a
// later run would take for a stopped run's and remove. Empty when there is
// none.
std::string refused_output_name(const ProjectPlaces& places, const ProjectInputs& inputs, FolderKeys& keys);

}  // namespace kovril
