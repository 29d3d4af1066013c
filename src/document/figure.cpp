#include "document/figure.h"

#include <algorithm>

namespace kovril {

namespace {

struct Extent {
  double low = 0, high = 0;
  void take(double value) {
    low = std::min(low, value);
    high = std::max(high, value);
  }
};

}  // namespace

FigureScales figure_scales(const Figure& figure) {
  Extent x, y, y2;
  const auto on = [&](Side side) -> Extent& { return side == Side::Right ? y2 : y; };
  for (const Series& series : figure.series)
    for (const Point& p : series.points) {
      x.take(p.x);
      on(series.side).take(p.y);
    }
  for (const Level& level : figure.levels) (level.vertical ? x : on(level.side)).take(level.value);
  for (const Marker& marker : figure.markers) {
    x.take(marker.at.x);
    on(marker.side).take(marker.at.y);
  }
  // A little room above the largest value, so that a peak or a level there
  // is not drawn on the frame.
  const auto room = [](double high) { return high > 0 ? high * 1.04 : high; };
  FigureScales scales{round_scale(x.low, room(x.high)), round_scale(y.low, room(y.high)), {}};
  if (figure.two_axes()) scales.y2 = round_scale_in(y2.low, room(y2.high), scales.y.intervals());
  return scales;
}

}  // namespace kovril
