#include "batch/product_files.h"

#include "batch/result_json.h"
#include "batch/result_tables.h"
#include "graphics/plot.h"
#include "graphics/png_image.h"
#include "platform/files.h"
#include "project/numbers.h"

namespace kovril {

namespace {

// A number through a picture of `decimals` decimals, without its blanks.
std::string fixed(float value, int decimals) {
  return trim(number_picture(value, "##########" + (decimals > 0 ? "." + std::string(static_cast<std::size_t>(decimals), '#') : "")));
}

std::string file_bytes(const std::string& path) {
  InputFile file = InputFile::open(path);
  return file.rest();
}

struct Picture {
  int graph;
  const char* suffix;
};
constexpr Picture pictures[] = {{1, "-storage.png"}, {2, "-inflow.png"}, {3, "-outflow.png"}, {4, "-inflow-outflow.png"}};

// The four plots as the graph screen draws them for the project's display.
void add_pictures(const ProjectRun& run, Clock& clock, std::vector<ProductFile>& files,
                  std::vector<std::string>& notes) {
  if (!run.routing) {
    notes.push_back("plots not drawn: the routing did not run");
    return;
  }
  const DateTime now = clock.now();  // one date for the four footers
  for (const Picture& picture : pictures) {
    GraphicsScreen screen;
    const PlotLabels labels{picture.graph, run.inputs.graphics_display, run.inputs.job_description,
                            run.inputs.max_release_rate_value, now};
    try {
      draw_plot(screen, run.routing->results, labels);
    } catch (const RunTimeError& error) {
      notes.push_back(run.places.stem + picture.suffix + " not drawn: " + error.what() +
                      " (a plot needs two records or more and a scale above 0)");
      continue;
    }
    files.push_back({run.places.product(picture.suffix), png_bytes(screen)});
  }
}

}  // namespace

std::vector<std::string> summary_lines(const ProjectRun& run) {
  std::vector<std::string> lines{run.places.project};
  if (run.drainage) {
    const FlowResults& t = run.drainage->flow_results;
    lines.push_back("  time of concentration: existing " + fixed(t.tc_existing, 1) + " min, developed " +
                    fixed(t.tc_developed, 1) + " min");
    for (const CurveFlow& f : run.flows)
      lines.push_back("  " + trim(f.description) + ": peak flow existing " + fixed(f.runoff_existing, 2) +
                      " cfs, developed " + fixed(f.runoff_developed, 2) + " cfs");
  }
  if (run.rational) {
    const ModifiedRationalResult& r = run.rational->result;
    lines.push_back("  required storage: " + fixed(r.max_volume, 2) + " cu ft, storm duration " +
                    fixed(r.max_volume_time, 0) + " min (modified rational method)");
  }
  if (run.routing) {
    const RoutingRun& r = run.routing.value();
    const RoutingResults& res = r.results;
    lines.push_back("  routed: maximum volume " + fixed(r.maximum.volume, 2) + " cu ft at " + fixed(r.maximum.time, 0) +
                    " min, peak stage " + fixed(r.peak_stage, 2) + " ft");
    const auto k = static_cast<std::size_t>(res.max_outflow_index);
    const float outflow = k < res.outflow.size() ? res.outflow[k] : 0.0f;
    const float allowed = run.inputs.max_release_rate_value;
    lines.push_back("  peak outflow " + fixed(outflow, 2) + " cfs against an allowed release of " + fixed(allowed, 2) +
                    " cfs: " + (outflow > allowed ? "above it" : "within it"));
  }
  return lines;
}

std::vector<ProductFile> product_files(ProjectRun& run, const std::optional<std::string>& report,
                                       const std::optional<std::string>& hydrograph, const RunSettings& settings) {
  std::vector<ProductFile> files;
  if (report) files.push_back({run.places.output(run.inputs.report_file), file_bytes(*report)});
  if (hydrograph) files.push_back({run.places.output(run.inputs.hydrograph_file), file_bytes(*hydrograph)});
  files.push_back({run.places.product("-flows.csv"), flows_csv(run)});
  files.push_back({run.places.product("-rational.csv"), rational_csv(run)});
  files.push_back({run.places.product("-routing.csv"), routing_csv(run)});
  if (settings.choice.png) add_pictures(run, settings.clock, files, run.notes);
  if (settings.choice.json) {
    std::vector<std::string> printed = summary_lines(run);
    printed.insert(printed.end(), run.notes.begin(), run.notes.end());
    files.push_back({run.places.product(".json"), results_json(run, printed)});
  }
  return files;
}

void write_product_files(const std::vector<ProductFile>& files, std::vector<std::string>& written) {
  for (const ProductFile& file : files) {
    try {
      replace_file(file.path, file.bytes);
    } catch (const RunTimeError& error) {
      throw FileError(error.code(), file.path, 0, "cannot be written: " + std::string(error_text(error.code())));
    }
    written.push_back(file.path);
  }
}

}  // namespace kovril
