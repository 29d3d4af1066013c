// kovril-batch: the companion command of KOVRIL, for runs without a screen.

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "batch/batch_clock.h"
#include "batch/batch_runner.h"
#include "batch/project_list.h"
#include "batch/run_products.h"
#include "batch/design_command.h"
#include "batch/size_command.h"
#include "batch/hydrograph_command.h"
#include "batch/idf_command.h"
#include "batch/basin_command.h"
#include "document/renderer.h"

namespace {

// A flag of a description command that asks for products.
void product_flag(CLI::App* command, kovril::CommandOptions& options, const std::string& flag, const std::string& help) {
  command->add_flag_callback(flag, [&options, flag] { options.flags.insert(flag); }, help);
}

// "Also write WHAT as NAMES": the names from the command's product table.
template <class Making>
std::string also_write(const std::vector<kovril::CommandProduct<Making>>& table, const std::string& flag,
                       const std::string& what) {
  return "Also write " + what + " as " + kovril::name_list(kovril::flag_products(table, flag));
}

int batch_main(int argc, char** argv) {
  using namespace kovril;
  CLI::App app("kovril-batch: runs KOVRIL projects without the screen and writes their report, inflow\n"
               "hydrograph file, tables (CSV), plots (PNG), results (JSON) and design report (PDF);\n"
               "builds a pond's basin files, NRCS runoff hydrographs and intensity/duration curve files.",
               "kovril-batch");
  const char* exit_statuses =
      "Exit status of run and check: 0 all clean; 1 a project could not run or has an error\n"
      "finding (nothing of it is written); 3 a project ran but a design check failed (release\n"
      "exceeded, drawdown over 72 h, routed stage above the basin tables); 2 a usage error;\n"
      "128 + the signal's number: run stopped by SIGINT, SIGTERM or SIGHUP.";
  app.footer(exit_statuses);
  app.set_version_flag("--version", "kovril-batch " KOVRIL_VERSION);
  app.require_subcommand(1);

  CLI::App* run = app.add_subcommand("run", "Run saved projects: the peak flows, the modified rational method and "
                                            "the routing, each when the project holds its values");
  run->footer(exit_statuses);
  BatchOptions options;
  options.jobs = std::max(1u, std::thread::hardware_concurrency());
  std::vector<std::string> projects;
  std::string storms = "first";
  std::string project_list;
  const auto make_run_options = [&] {
    run->add_option("--out", options.out_folder, "Folder for everything the runs write (made when missing); "
                                                 "{stem} in it stands for each project file's name without its "
                                                 "extension, {dir} for its folder; default: each project's own folder");
    // The products' names in the help come from the run's product table.
    run->add_flag("--png", options.choice.png, option_help(RunOption::png));
    run->add_flag("--json", options.choice.json, option_help(RunOption::json));
    run->add_flag("--pdf", options.choice.pdf, option_help(RunOption::pdf));
    run->add_flag("--svg", options.choice.svg, option_help(RunOption::svg));
    run->add_flag("--figures-png", options.choice.figures_png, option_help(RunOption::figures_png));
    run->add_flag("--quiet", options.quiet, "No summaries on standard output");
    run->add_option("--jobs", options.jobs, "Projects run side by side (default: the number of cores)")
        ->check(CLI::Range(1u, 1024u));
    run->add_option("--storms", storms, option_help(RunOption::all_storms))
        ->check(CLI::IsMember({"first", "all"}));
    run->add_flag("--drain", options.choice.drain, option_help(RunOption::drain));
    run->add_flag("--no-sync", [&](std::int64_t) { options.sync = false; },
                  "Sync nothing to the disk: faster for scratch studies, but a power failure or a crash of the "
                  "system may leave files empty or partly written (a run stopped by a signal still leaves each "
                  "project's files whole or old)");
    run->add_option("--from", project_list, "Also run the projects FILE names (- for standard input), one a line, "
                                            "after those named; blank lines and lines that begin with # are skipped")
        ->type_name("FILE");
    run->add_option("PROJECT", projects, "Input data files as the program's S key saves them");
  };

  CLI::App* check = app.add_subcommand("check", "Check saved projects and every file they name, running nothing: "
                                                "a line per finding, or 'PROJECT: no findings'");
  check->footer(exit_statuses);
  std::vector<std::string> checked;
  bool check_quiet = false;
  const auto make_check_options = [&] {
    check->add_flag("--quiet", check_quiet, "No line for a project without findings");
    check->add_option("PROJECT", checked, "Input data files as the program's S key saves them, or site descriptions "
                                         "(.toml) of the design command")->required();
  };

  CLI::App* basin = app.add_subcommand("basin", "Build a pond's stage/storage and stage/discharge files from its "
                                                "description (TOML): its contours or trapezoid and its outlets");
  const char* description_statuses =
      "Exit status: 0 the files are written; 1 the description is refused or a file cannot be\n"
      "written; 2 a usage error or an output folder that cannot be made.";
  basin->footer(description_statuses);
  CommandOptions basin_options;
  std::string pond;
  const auto make_basin_options = [&] {
    basin->add_option("--out", basin_options.out_folder, "Folder for the files (made when missing); default: the "
                                                         "description's own folder");
    // The products' names in the help come from each command's product table.
    product_flag(basin, basin_options, "--png", also_write(basin_products(), "--png", "the rating curves"));
    basin->add_option("POND", pond, "The pond description, a TOML file")->required();
  };

  CLI::App* hydrograph = app.add_subcommand("hydrograph", "Compute the NRCS runoff hydrograph of each storm of a "
                                                          "drainage area (TOML) and write it with its hydrograph file");
  hydrograph->footer(description_statuses);
  CommandOptions hydrograph_options;
  std::string area;
  const auto make_hydrograph_options = [&] {
    hydrograph->add_option("--out", hydrograph_options.out_folder, "Folder for the files (made when missing); default: "
                                                                   "the description's own folder");
    product_flag(hydrograph, hydrograph_options, "--json", also_write(hydrograph_products(), "--json", "every figure"));
    product_flag(hydrograph, hydrograph_options, "--png",
                 also_write(hydrograph_products(), "--png", "each storm's hydrograph"));
    product_flag(hydrograph, hydrograph_options, "--svg",
                 also_write(hydrograph_products(), "--svg", "each storm's hydrograph"));
    hydrograph->add_option("AREA", area, "The drainage area description, a TOML file")->required();
  };

  CLI::App* idf = app.add_subcommand("idf", "Write intensity/duration curve files from IDF equations or NOAA Atlas 14 "
                                            "files, as a description (TOML) lists them");
  idf->footer(description_statuses);
  CommandOptions idf_options;
  std::string rain;
  const auto make_idf_options = [&] {
    idf->add_option("--out", idf_options.out_folder, "Folder for the files (made when missing); default: the "
                                                     "description's own folder");
    product_flag(idf, idf_options, "--png", also_write(idf_products(), "--png", "the curves on log axes"));
    idf->add_option("RAIN", rain, "The rainfall description, a TOML file")->required();
  };

  CLI::App* design = app.add_subcommand("design", "Design a whole site against a reviewer's criteria (TOML): every "
                                                  "storm's peaks before and after, routed through the pond with its "
                                                  "drain-down, freeboard, the emergency case and drawdown");
  design->footer("Exit status: 0 every criterion passes; 3 a criterion fails (the files are written); 1 the\n"
                 "description is refused or cannot be designed (nothing is written) or a file cannot be\n"
                 "written; 2 a usage error or an output folder that cannot be made.");
  DesignOptions design_options;
  std::string site;
  const auto make_design_options = [&] {
    design->add_option("--out", design_options.command.out_folder, "Folder for the files (made when missing); default: the "
                                                           "description's own folder");
    product_flag(design, design_options.command, "--pdf",
                 also_write(design_products(), "--pdf", "the design report") +
                     ": the site, the pond, its outlets and table, the criteria, the findings and the figures");
    product_flag(design, design_options.command, "--svg", also_write(design_products(), "--svg", "the report's figures"));
    product_flag(design, design_options.command, "--figures-png",
                 "Also write the report's figures for print, as PNG at 300 dpi (7.5 x 5 in): " +
                     name_list(flag_products(design_products(), "--figures-png")));
    design->add_option("SITE", site, "The site description, a TOML file")->required();
  };

  CLI::App* size = app.add_subcommand("size", "Size the unknowns of a site description (values given as ranges: "
                                              "outlets' sizes, crests and inverts, the pond's length, width and top) "
                                              "to meet every criterion, and design the sized site");
  size->footer("Exit status: that of the design of the sized site (0 every criterion passes); 3 no values\n"
               "in the ranges meet every criterion (nothing sized is written); 1 the description is refused\n"
               "or cannot be designed or a file cannot be written; 2 a usage error or an output folder\n"
               "that cannot be made.");
  SizeOptions size_options;
  std::string sized_site, objective = "storage";
  const auto make_size_options = [&] {
    std::vector<std::string> sized_pdf;
    for (const std::string& name : flag_products(design_products(), "--pdf")) sized_pdf.push_back(sized_design_name(name));
    size->add_option("--out", size_options.command.out_folder,
                     "Folder for the design's files and " + name_list(flag_products(size_products(), "--json")) +
                         " (made when missing); default: the description's own folder. " +
                         name_list(flag_products(size_products(), "")) + " is written beside the description");
    product_flag(size, size_options.command, "--json",
                 also_write(size_products(), "--json", "the search's rounds, trials and result"));
    product_flag(size, size_options.command, "--pdf", "Also write the design report of the sized site as " + name_list(sized_pdf));
    size->add_option("--objective", objective, "What the search makes smallest: storage (the storage at the top, "
                                               "default), footprint (the water surface at the top) or depth "
                                               "(bottom to top)")
        ->check(CLI::IsMember({"storage", "footprint", "depth"}));
    size->add_option("--jobs", size_options.jobs, "Threads for the storms of one trial and of the design (default 1); "
                                                  "the search and its answer are the same for any number")
        ->check(CLI::PositiveNumber);
    size->add_option("SITE", sized_site, "The site description, a TOML file")->required();
  };

  // A word that is no command would otherwise be taken for a missing one.
  if (argc > 1 && argv[1][0] != '-') {
    try {
      app.get_subcommand(argv[1]);
    } catch (const CLI::OptionNotFound&) {
      std::fprintf(stderr, "kovril-batch: '%s' is not a command; see kovril-batch --help\n", argv[1]);
      return 2;
    }
  }
  // Only a command named on the line is given its options: making every
  // command's options costs more than most commands' own work. Without one
  // (--version, a usage error) none are needed: the list of commands shows
  // their names and descriptions only.
  const std::vector<std::string_view> words(argv + 1, argv + argc);
  const std::pair<CLI::App*, std::function<void()>> option_makers[] = {
      {run, make_run_options},   {check, make_check_options},   {basin, make_basin_options},
      {hydrograph, make_hydrograph_options}, {idf, make_idf_options}, {design, make_design_options},
      {size, make_size_options}};
  for (const auto& [command, make_options] : option_makers)
    if (std::find(words.begin(), words.end(), command->get_name()) != words.end()) make_options();
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    const int status = app.exit(error);
    // --help and --version: answered, so long as standard output took it.
    if (status == 0) return std::cout.flush() ? 0 : 1;
    return 2;
  }

  options.choice.all_storms = storms == "all";
  // The renderer of PDF, SVG and PNG files is a module loaded only for a
  // command that writes one, before anything runs: a missing or mismatched
  // module stops the command at once.
  const auto asks_drawing = [](const CommandOptions& command) {
    for (const char* flag : {"--pdf", "--svg", "--png", "--figures-png"})
      if (command.flags.count(flag) != 0) return true;
    return false;
  };
  const bool draws = (run->parsed() && (options.choice.png || options.choice.pdf || options.choice.svg ||
                                        options.choice.figures_png)) ||
                     (basin->parsed() && asks_drawing(basin_options)) ||
                     (hydrograph->parsed() && asks_drawing(hydrograph_options)) ||
                     (idf->parsed() && asks_drawing(idf_options)) ||
                     (design->parsed() && asks_drawing(design_options.command)) ||
                     (size->parsed() && asks_drawing(size_options.command));
  if (draws) {
    try {
      renderer();
    } catch (const RendererUnavailable& error) {
      std::fprintf(stderr, "kovril-batch: %s\n", error.what());
      return 1;
    }
  }
  if (check->parsed()) {
    // Site descriptions (.toml) are checked as the design command reads them.
    int status = 0;
    std::vector<std::string> saved;
    for (const std::string& path : checked) {
      if (is_site_description(path)) status = std::max(status, check_site_description(path, check_quiet, stdout));
      else saved.push_back(path);
    }
    if (!saved.empty()) status = std::max(status, check_projects(saved, check_quiet, stdout));
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? status : 1;
  }

  if (basin->parsed()) return build_basin(pond, basin_options, stdout, stderr);
  if (hydrograph->parsed()) return build_hydrographs(area, hydrograph_options, stdout, stderr);
  if (idf->parsed()) return build_idf_curves(rain, idf_options, stdout, stderr);

  std::unique_ptr<Clock> clock;
  try {
    // An empty value counts as not set.
    const char* epoch = std::getenv("SOURCE_DATE_EPOCH");
    clock = batch_clock(epoch != nullptr && *epoch != '\0' ? epoch : nullptr);
  } catch (const std::invalid_argument& error) {
    std::fprintf(stderr, "kovril-batch: %s\n", error.what());
    return 2;
  }
  if (design->parsed()) return design_site_command(site, design_options, clock->now(), stdout, stderr);
  if (size->parsed()) {
    size_options.objective = objective == "footprint" ? SizeObjective::Footprint
                             : objective == "depth"   ? SizeObjective::Depth
                                                      : SizeObjective::Storage;
    return size_site_command(sized_site, size_options, clock->now(), stdout, stderr);
  }
  if (const std::string unknown = unknown_placeholder(options.out_folder); !unknown.empty()) {
    std::fprintf(stderr, "kovril-batch: %s\n", unknown.c_str());
    return 2;
  }
  if (run->count("--from") > 0) {
    const std::optional<std::vector<std::string>> listed = read_project_list(project_list, stderr);
    if (!listed) return 2;
    projects.insert(projects.end(), listed->begin(), listed->end());
  }
  if (projects.empty()) {
    std::fprintf(stderr, "kovril-batch: run: no project named%s\n", run->count("--from") > 0 ? " (the list is empty)" : "");
    return 2;
  }
  const int status = run_projects(projects, options, *clock, stdout, stderr);
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "kovril-batch: standard output: %s\n", std::strerror(errno));
    return 1;
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  // The commands report every failure they expect; anything else is still
  // told, and the command fails, rather than ending in an abort.
  try {
    return batch_main(argc, argv);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "kovril-batch: %s\n", error.what());
  } catch (...) {
    std::fprintf(stderr, "kovril-batch: an unexpected failure\n");
  }
  return 1;
}
