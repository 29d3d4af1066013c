// kovril-batch: the companion command of KOVRIL, for runs without a screen.

#include <CLI/CLI.hpp>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "batch/batch_clock.h"
#include "batch/batch_runner.h"
#include "batch/pond/basin_command.h"

int main(int argc, char** argv) {
  using namespace kovril;
  CLI::App app("kovril-batch: runs KOVRIL projects without the screen and writes their report, inflow\n"
               "hydrograph file, tables (CSV), plots (PNG) and results (JSON); builds a pond's basin files.",
               "kovril-batch");
  app.set_version_flag("--version", "kovril-batch " KOVRIL_VERSION);
  app.require_subcommand(1);

  CLI::App* run = app.add_subcommand("run", "Run saved projects: the peak flows, the modified rational method and "
                                            "the routing, each when the project holds its values");
  BatchOptions options;
  options.jobs = std::max(1u, std::thread::hardware_concurrency());
  std::vector<std::string> projects;
  run->add_option("--out", options.out_folder, "Folder for everything the runs write (made when missing); "
                                               "default: each project's own folder");
  run->add_flag("--png", options.choice.png, "Also write the four plots as STEM-storage.png, STEM-inflow.png, "
                                             "STEM-outflow.png and STEM-inflow-outflow.png");
  run->add_flag("--json", options.choice.json, "Also write every result as STEM.json");
  run->add_flag("--quiet", options.quiet, "No summaries on standard output");
  run->add_option("--jobs", options.jobs, "Projects run side by side (default: the number of cores)")
      ->check(CLI::Range(1u, 1024u));
  run->add_option("PROJECT", projects, "Input data files as the program's S key saves them")->required();

  CLI::App* basin = app.add_subcommand("basin", "Build a pond's stage/storage and stage/discharge files from its "
                                                "description (TOML): its contours or trapezoid and its outlets");
  BasinOptions basin_options;
  std::string pond;
  basin->add_option("--out", basin_options.out_folder, "Folder for the files (made when missing); default: the "
                                                       "description's own folder");
  basin->add_flag("--png", basin_options.png, "Also write the rating curves as STEM-basin.png");
  basin->add_option("POND", pond, "The pond description, a TOML file")->required();

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    const int status = app.exit(error);
    return status == 0 ? 0 : 2;
  }

  if (basin->parsed()) return build_basin(pond, basin_options, stdout, stderr);

  std::unique_ptr<Clock> clock;
  try {
    clock = batch_clock(std::getenv("SOURCE_DATE_EPOCH"));
  } catch (const std::invalid_argument& error) {
    std::fprintf(stderr, "kovril-batch: %s\n", error.what());
    return 2;
  }
  return run_projects(projects, options, *clock, stdout, stderr);
}
