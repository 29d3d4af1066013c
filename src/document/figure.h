#pragma once
// A figure of the design report as data: its curves, the dashed levels
// across it (the allowed release, the top of a table) and its marked points
// (the peaks), each with its legend entry; one or two vertical axes. The
// axes' scales follow from what the figure holds.

#include <string>
#include <vector>

#include "document/drawing_style.h"
#include "document/ticks.h"

namespace kovril {

enum class Side { Left, Right };  // the vertical axis a curve, level or point is read on

struct Point {
  double x = 0, y = 0;
};

struct Series {
  std::string label;
  std::vector<Point> points;  // joined by straight lines, as the program interpolates them
  Colour colour;
  Side side = Side::Left;
  bool dots = false;  // each point drawn: the points of a table
};

// A dashed line across the figure at a value of the x axis (`vertical`) or of
// the axis on `side`.
struct Level {
  std::string label;
  double value = 0;
  Colour colour;
  bool vertical = false;
  Side side = Side::Left;
};

struct Marker {
  std::string label;
  Point at;
  Colour colour;
  Side side = Side::Left;
};

struct Figure {
  std::string name;   // the file's suffix with --svg: "hydrographs" for STEM-hydrographs.svg
  std::string title;  // "Figure 1. Inflow and outflow hydrographs"
  std::string x_title, y_title;
  std::string y2_title;  // empty: one vertical axis
  std::vector<Series> series;
  std::vector<Level> levels;
  std::vector<Marker> markers;
  bool two_axes() const { return !y2_title.empty(); }
};

struct FigureScales {
  AxisScale x, y, y2;
};

// Every axis from 0, or below it for a value below 0, to a tick above the
// largest value read on it, with 4 % to spare; the second axis in as many
// intervals as the first.
FigureScales figure_scales(const Figure& figure);

}  // namespace kovril
