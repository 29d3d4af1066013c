#include "document/rating_plot.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "document/ticks.h"
#include "output/pond_products.h"

namespace kovril {

namespace {

// Colours of the EGA palette.
constexpr int white = 15, grey = 7, dark_grey = 8, storage_colour = 11, discharge_colour = 14, level_colour = 13;

// The frame, in pixels: its bottom at the middle of text row 21 and its top
// at the middle of a row above it, so that the stage labels stand level with
// their lines.
constexpr int cell_width = 8, cell_height = 14;
constexpr int frame_left = 84, frame_right = 620;
constexpr int last_row = 21;
constexpr int most_rows = 16;  // from the frame's top to its bottom
constexpr int frame_bottom = (last_row - 1) * cell_height + cell_height / 2;
constexpr int value_intervals = 5;

struct Axis {
  double low, interval;
  int intervals;
  int rows = 0;  // text rows per interval, on the stage axis
  double high() const { return low + interval * intervals; }
  int decimals() const {
    int d = 0;
    while (d < 3 && std::fabs(interval * std::pow(10, d) - std::round(interval * std::pow(10, d))) > 1e-9) ++d;
    return d;
  }
};

// From 0 to the first tick at or above `largest`.
Axis value_axis(double largest) {
  const double interval = step_at_least(largest / value_intervals, TickSteps::rating);
  return {0, interval, value_intervals};
}

// From a tick at or below the bottom to one at or above the top: of the tick
// intervals that give 4 to 8 of them, the one that makes the tallest frame
// (the smaller interval of equals), a label every other row or further apart.
Axis stage_axis(double bottom, double top) {
  Axis best{bottom, top - bottom, 1, most_rows};
  int best_height = 0;
  for (double interval = step_at_least((top - bottom) / most_rows, TickSteps::rating);;
       interval = step_at_least(interval * 1.01, TickSteps::rating)) {
    const double low = std::floor(bottom / interval) * interval;
    const int intervals = static_cast<int>(std::ceil((top - low) / interval - 1e-9));
    if (intervals < 4) break;
    const int rows = most_rows / intervals;
    if (intervals <= 8 && rows * intervals > best_height) {
      best = {low, interval, intervals, rows};
      best_height = rows * intervals;
    }
  }
  return best;
}

// Only the printable ASCII characters of `text`; one longer than `width`
// shortened to it, "..." showing where it was cut.
std::string printable(const std::string& text, std::size_t width) {
  std::string shown;
  for (const char c : text) shown += c >= ' ' && c <= '~' ? c : '?';
  if (shown.size() > width) shown = shown.substr(0, width - 3) + "...";
  return shown;
}

// The legend of the levels on one row, or on two when one does not hold it,
// broken between entries. Names too long for two rows are shortened, the
// longest first, down to 4 characters; outlets that still find no room are
// left out, "..." standing for them.
std::vector<std::string> legend_rows(const std::vector<std::string>& names, const std::vector<std::string>& levels) {
  constexpr std::size_t width = GraphicsScreen::text_columns;
  const auto laid_out = [&](std::size_t longest, std::size_t count, std::vector<std::string>& rows) {
    rows = {"- - inverts and crests:"};
    for (std::size_t k = 0; k <= count && k <= names.size(); ++k) {
      std::string entry = "...";
      if (k < count) {
        entry = printable(names[k], longest) + " " + levels[k] + (k + 1 < names.size() ? "," : "");
      } else if (count == names.size()) {
        break;
      }
      if (rows.back().size() + 1 + entry.size() <= width) rows.back() += " " + entry;
      else if (rows.size() < 2 && entry.size() <= width) rows.push_back(entry);
      else return false;
    }
    return true;
  };
  std::size_t longest = 0;
  for (const std::string& name : names) longest = std::max(longest, name.size());
  std::vector<std::string> rows;
  for (std::size_t shortest = longest; shortest >= 4; --shortest)
    if (laid_out(shortest, names.size(), rows)) return rows;
  for (std::size_t count = names.size(); count-- > 0;)
    if (laid_out(4, count, rows)) return rows;
  return rows;
}

class RatingPlot {
 public:
  RatingPlot(GraphicsScreen& screen, const PondDescription& pond, const BasinTable& table)
      : screen_(screen), pond_(pond), table_(table),
        stage_(stage_axis(to_feet(table.rows.front().stage), to_feet(table.rows.back().stage))),
        storage_(value_axis(table.rows.back().storage)), discharge_(value_axis(largest_discharge())) {}

  int frame_top() const { return frame_bottom - stage_.rows * stage_.intervals * cell_height; }
  int top_row() const { return last_row - stage_.rows * stage_.intervals; }  // the frame's top row

  void draw() {
    screen_.set_mode(GraphicsMode::Ega);
    draw_grid();
    draw_levels();
    draw_curve(storage_, storage_colour, [](const BasinRow& row) { return row.storage; });
    draw_curve(discharge_, discharge_colour, [](const BasinRow& row) { return row.discharge; });
    // The frame's corners, pixels.
    const auto left = static_cast<float>(frame_left), right = static_cast<float>(frame_right);
    const auto top = static_cast<float>(frame_top()), bottom = static_cast<float>(frame_bottom);
    screen_.line(left, top, right, top, grey);
    screen_.line_to(right, bottom, grey);
    screen_.line_to(left, bottom, grey);
    screen_.line_to(left, top, grey);
    draw_texts();
  }

 private:
  double largest_discharge() const {
    double most = 0;
    for (const BasinRow& row : table_.rows) most = std::max(most, row.discharge);
    return most;
  }

  static float x_of(const Axis& axis, double value) {
    return static_cast<float>(frame_left + (frame_right - frame_left) * (value - axis.low) / (axis.high() - axis.low));
  }
  float y_of(double stage) const {
    return static_cast<float>(frame_bottom - (frame_bottom - frame_top()) * (stage - stage_.low) / (stage_.high() - stage_.low));
  }

  void dotted(float x1, float y1, float x2, float y2, int colour, int spacing) {
    const int steps = static_cast<int>(std::max(std::fabs(x2 - x1), std::fabs(y2 - y1))) / spacing;
    for (int i = 0; i <= steps; ++i)
      screen_.pset(x1 + (x2 - x1) * static_cast<float>(i) / static_cast<float>(std::max(steps, 1)),
                   y1 + (y2 - y1) * static_cast<float>(i) / static_cast<float>(std::max(steps, 1)), colour);
  }

  void draw_grid() {
    for (int i = 1; i < stage_.intervals; ++i) {
      const float y = y_of(stage_.low + stage_.interval * i);
      dotted(frame_left, y, frame_right, y, dark_grey, 3);
    }
    for (int i = 1; i < value_intervals; ++i) {
      const float x = x_of(storage_, storage_.interval * static_cast<float>(i));
      dotted(x, static_cast<float>(frame_top()), x, static_cast<float>(frame_bottom), dark_grey, 3);
    }
  }

  // Dashes at each outlet's invert or crest.
  void draw_levels() {
    for (const Outlet& outlet : pond_.outlets) {
      const float y = y_of(outlet_level(outlet.device));
      for (int x = frame_left + 2; x < frame_right; x += 12)
        screen_.line(static_cast<float>(x), y, static_cast<float>(std::min(x + 6, frame_right - 1)), y, level_colour);
    }
  }

  // Two pixels thick, so that the curve stands out from the grid.
  template <class Value>
  void draw_curve(const Axis& axis, int colour, Value value) {
    for (const float offset : {0.0f, 1.0f}) {
      const BasinRow& first = table_.rows.front();
      screen_.pset(x_of(axis, value(first)) + offset, y_of(to_feet(first.stage)), colour);
      for (const BasinRow& row : table_.rows) screen_.line_to(x_of(axis, value(row)) + offset, y_of(to_feet(row.stage)), colour);
    }
  }

  void text(int row, int column, const std::string& text, int colour) {
    screen_.color(colour);
    screen_.locate(row, std::clamp(column, 1, GraphicsScreen::text_columns));
    screen_.print(text.substr(0, static_cast<std::size_t>(GraphicsScreen::text_columns + 1 - std::clamp(column, 1, 80))));
  }

  void centred(int row, const std::string& shown, int colour) {
    text(row, 1 + (GraphicsScreen::text_columns - static_cast<int>(shown.size())) / 2, shown, colour);
  }

  // A tick label centred under or over pixel column x, or moved in as far
  // as it must to stand whole on the screen.
  void tick_label(int row, float x, const std::string& label, int colour) {
    const int centred_at = static_cast<int>(std::lround(x / cell_width - static_cast<double>(label.size()) / 2)) + 1;
    const int last_start = GraphicsScreen::text_columns + 1 - static_cast<int>(label.size());
    text(row, std::clamp(centred_at, 1, std::max(1, last_start)), label, colour);
  }

  void draw_texts() {
    centred(1, printable(pond_.name, 80), white);
    centred(2, "STAGE/STORAGE AND STAGE/DISCHARGE", grey);
    centred(top_row() - 2, "\xC4\xC4\xC4 DISCHARGE (cfs)", discharge_colour);
    centred(23, "\xC4\xC4\xC4 STORAGE (cu ft)", storage_colour);
    for (int i = 0; i <= value_intervals; ++i) {
      tick_label(top_row() - 1, x_of(discharge_, discharge_.interval * i), fixed_text(discharge_.interval * i, discharge_.decimals()), discharge_colour);
      tick_label(22, x_of(storage_, storage_.interval * i), fixed_text(storage_.interval * i, storage_.decimals()), storage_colour);
    }
    for (int i = 0; i <= stage_.intervals; ++i) {
      const std::string label = fixed_text(stage_.low + stage_.interval * i, std::max(1, stage_.decimals()));
      text(last_row - stage_.rows * i, 10 - static_cast<int>(label.size()), label, white);
    }
    const std::string stage_title = "STAGE (ft)";
    for (std::size_t i = 0; i < stage_title.size(); ++i)
      text((top_row() + last_row - static_cast<int>(stage_title.size())) / 2 + 1 + static_cast<int>(i), 1, std::string(1, stage_title[i]), white);
    std::vector<std::string> names, levels;
    for (const Outlet& outlet : pond_.outlets) {
      names.push_back(outlet.name);
      levels.push_back(level_text(table_, outlet_level(outlet.device)));
    }
    const std::vector<std::string> rows = legend_rows(names, levels);
    for (std::size_t k = 0; k < rows.size(); ++k)
      text(GraphicsScreen::text_rows + 1 - static_cast<int>(rows.size() - k), 1, rows[k], level_colour);
  }

  GraphicsScreen& screen_;
  const PondDescription& pond_;
  const BasinTable& table_;
  Axis stage_, storage_, discharge_;
};

}  // namespace

void draw_rating_curves(GraphicsScreen& screen, const PondDescription& pond, const BasinTable& table) {
  RatingPlot(screen, pond, table).draw();
}

}  // namespace kovril
