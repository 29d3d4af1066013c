#pragma once
// The four plots of a routing run, drawn on the pixel graphics screen: the
// stored volume, the inflow, the outflow, and inflow and outflow together
// with the allowed release.

#include <string>

#include "platform/graphics_screen.h"
#include "platform/services.h"
#include "routing/routing.h"

namespace kovril {

// What a plot shows besides the records.
struct PlotLabels {
  int graph = 1;              // 1 storage, 2 inflow, 3 outflow, 4 inflow & outflow
  float display = 1;          // `graphics_display`: 1 EGA, 2 EGA/MONO, 3 CGA; others as 1
  std::string job_description;
  float release_rate = 0;     // cfs, the dashed line of graph 4; none when not above 0
  DateTime date;              // the footer's date
};

// Sets the screen to the display's graphics mode and draws the plot. Fewer
// than two records, or a scale value of 0, divide by zero (11).
void draw_plot(GraphicsScreen& screen, const RoutingResults& results, const PlotLabels& labels);

}  // namespace kovril
