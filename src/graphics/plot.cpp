#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "graphics/plot.h"
#include "platform/console.h"
#include "project/numbers.h"

namespace kovril {

namespace {

// The plot's geometry, in pixels of a 350-line screen; every y is divided by
// the screen's vertical divisor before it is drawn.
constexpr float frame_left = 80;
constexpr float frame_right = 630;
constexpr float frame_top = 20;
constexpr float frame_bottom = 300;
constexpr double time_origin = 81;   // x of time 0
constexpr double time_span = 549;    // x pixels from the first to the last record
constexpr double value_base = 299;   // y of value 0
constexpr double value_span = 259;   // y pixels from 0 to the scale value
constexpr int dash_start = 83;
constexpr int dash_step = 25;
constexpr int dash_length = 19;
constexpr int dash_end = 629;
constexpr double pixels_per_text_row = 14.6;
constexpr int label_spread = 17;  // text rows from the inflow peak label down to value 0
constexpr int peak_label_row = 5;

using Series = float RoutingRecord::*;
using RecordIndex = std::optional<std::size_t>;

struct Graph {
  std::array<Series, 2> series;  // the second is null for one series
  Series scale_series;           // the top of the scale is its value at scale_index
  RecordIndex RoutingResults::*scale_index;
  std::array<int, 2> curve_colours;
  std::array<int, 2> hatch_colours;
  const char* title;
  const char* letters;  // the vertical axis label, one letter per row
  int letters_row;
};

using namespace colour;

const std::array<Graph, 4> graphs = {{
    {{&RoutingRecord::volume, nullptr}, &RoutingRecord::volume, &RoutingResults::max_volume_index, {light_blue, 0},
     {cyan, 0},
     "T I M E / S T O R A G E   G R A P H", "STORAGE", 8},
    {{&RoutingRecord::inflow, nullptr}, &RoutingRecord::inflow, &RoutingResults::max_inflow_index, {light_blue, 0},
     {cyan, 0},
     "T I M E / I N F L O W   G R A P H", "INFLOW", 8},
    {{&RoutingRecord::outflow, nullptr}, &RoutingRecord::outflow, &RoutingResults::max_outflow_index,
     {light_blue, 0}, {cyan, 0}, "T I M E / O U T F L O W   G R A P H", "OUTFLOW", 8},
    {{&RoutingRecord::inflow, &RoutingRecord::outflow}, &RoutingRecord::inflow, &RoutingResults::max_inflow_index,
     {light_magenta, light_blue}, {red, cyan}, "I N F L O W  &  O U T F L O W   G R A P H", "FLOW", 9},
}};

// A value of record `index`, which may be a stale one past the last run's
// records; records never written (and no index) hold 0.
float record(const RoutingResults& results, Series series, RecordIndex index) { return results.at(index).*series; }

// The first and the last record of the last run. The first is read even
// after a run of no records, where it is an earlier run's stale first; the
// last of no records reads as 0.
constexpr RecordIndex first_record = 0;
RecordIndex last_record(const RoutingResults& results) {
  return results.count > 0 ? RecordIndex(results.count - 1) : std::nullopt;
}

struct DisplayChoice {
  GraphicsMode mode;
  double divisor;  // the 350-line geometry squeezed into the screen's lines
};

// A choice outside 1..3 cannot come from the forms; it is drawn as EGA.
DisplayChoice display_for(float choice) {
  if (choice == 2) return {GraphicsMode::EgaMono, 1};
  if (choice == 3) return {GraphicsMode::Cga, 1.75};
  return {GraphicsMode::Ega, 1};
}

class Plot {
 public:
  Plot(GraphicsScreen& screen, const RoutingResults& results, const PlotLabels& labels, const Graph& graph,
       DisplayChoice display)
      : screen_(screen), results_(results), labels_(labels), graph_(graph), divisor_(display.divisor),
        in_colour_(display.mode == GraphicsMode::Ega) {}

  void draw() {
    set_colour(colour::light_grey);
    screen_.clear();
    draw_frame();
    time_scale_ = single(divide(time_span, static_cast<double>(record(results_, &RoutingRecord::time, last_record(results_))) -
                                               record(results_, &RoutingRecord::time, first_record)));
    scale_value_ = record(results_, graph_.scale_series, results_.*graph_.scale_index);
    value_scale_ = single(divide(value_span, scale_value_));
    draw_series(0);
    if (graph_.series[1] != nullptr) {
      // The outflow curve starts from the frame's corner too.
      screen_.pset(frame_left, y_of(frame_bottom), colour::light_grey);
      draw_series(1);
      draw_release_line();
    }
    draw_axis_labels();
    draw_titles();
    draw_footer();
  }

 private:
  // Colours are set on the EGA colour screen only; the two-colour screens
  // keep their one foreground.
  void set_colour(int foreground) {
    if (in_colour_) screen_.color(foreground);
  }

  float y_of(double y350) const { return single(y350 / divisor_); }

  void text(int row, int column, const std::string& text) {
    screen_.locate(row, column);
    screen_.print(text);
  }

  void draw_frame() {
    screen_.line(frame_left, y_of(frame_bottom), frame_left, y_of(frame_top));
    screen_.line_to(frame_right, y_of(frame_top));
    screen_.line_to(frame_right, y_of(frame_bottom));
    screen_.line_to(frame_left, y_of(frame_bottom));
  }

  // A curve through the records, each with a hatch line from the time axis
  // up to it; the hatch ends on the curve, where the next curve line starts.
  void draw_series(std::size_t which) {
    const Series series = graph_.series[which];
    for (const RoutingRecord& r : results_.current()) {
      const float x = single(std::floor(r.time * static_cast<double>(time_scale_)) + time_origin);
      const float y = y_of(value_base - std::floor(r.*series * static_cast<double>(value_scale_)));
      screen_.line_to(x, y, graph_.curve_colours[which]);
      screen_.line(x, y_of(value_base), x, y, graph_.hatch_colours[which]);
    }
  }

  void draw_release_line() {
    const float release = labels_.release_rate;
    if (!(release > 0)) return;
    set_colour(colour::yellow);
    const float y = y_of(value_base - std::floor(release * static_cast<double>(value_scale_)));
    for (int x = dash_start; x <= dash_end; x += dash_step)
      screen_.line(static_cast<float>(x), y, static_cast<float>(x + dash_length), y);
    const int row = static_cast<int>(std::nearbyint(y * divisor_ / pixels_per_text_row));
    text(row, 12, "Max. Release =" + number_picture(release, "####.#"));
  }

  void draw_axis_labels() {
    set_colour(colour::brown);
    text(23, 6, number_picture(record(results_, &RoutingRecord::time, first_record), "######"));
    text(23, 75, number_picture(record(results_, &RoutingRecord::time, last_record(results_)), "######"));
    text(4, 1, number_picture(scale_value_, "#######.#"));
    if (graph_.series[1] != nullptr) {
      const float outflow_peak = record(results_, &RoutingRecord::outflow, results_.max_outflow_index);
      const double share = divide(static_cast<double>(scale_value_) - outflow_peak, scale_value_);
      text(static_cast<int>(std::floor(share * label_spread)) + peak_label_row, 1,
           number_picture(outflow_peak, "#######.#"));
    }
    text(22, 1, number_picture(record(results_, graph_.series[0], first_record), "#######.#"));
  }

  void draw_titles() {
    set_colour(colour::white);
    text(1, 11, graph_.title);
    text(24, 40, "T I M E");
    const std::string letters = graph_.letters;
    for (std::size_t i = 0; i < letters.size(); ++i)
      text(graph_.letters_row + static_cast<int>(i), 1, std::string(1, letters[i]));
  }

  // Ends exactly at column 80 with a 40-character job description.
  void draw_footer() {
    const DateTime& now = labels_.date;
    char date[16];
    std::snprintf(date, sizeof date, "%02d-%02d-%04d", now.month, now.day, now.year);
    screen_.locate(25, 7);
    set_colour(colour::light_grey);
    screen_.print("JOB DESCRIPTION: ");
    set_colour(colour::white);
    screen_.print(labels_.job_description);
    set_colour(colour::light_grey);
    screen_.print(" DATE: ");
    set_colour(colour::white);
    screen_.print(date);
  }

  GraphicsScreen& screen_;
  const RoutingResults& results_;
  const PlotLabels& labels_;
  const Graph& graph_;
  double divisor_;
  bool in_colour_;
  float time_scale_ = 0;
  float value_scale_ = 0;
  float scale_value_ = 0;
};

}  // namespace

void draw_plot(GraphicsScreen& screen, const RoutingResults& results, const PlotLabels& labels) {
  const DisplayChoice display = display_for(labels.display);
  screen.set_mode(display.mode);
  const int item = std::clamp(labels.graph, 1, static_cast<int>(graphs.size()));
  Plot(screen, results, labels, graphs[static_cast<std::size_t>(item - 1)], display).draw();
}

}  // namespace kovril
