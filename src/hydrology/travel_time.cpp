#include "hydrology/travel_time.h"

#include <cmath>

namespace kovril::hydrology {

namespace {
constexpr double seconds_per_hour = 3600;
constexpr double minutes_per_hour = 60;
}  // namespace

std::string segment_type_name(SegmentType type) {
  switch (type) {
    case SegmentType::Sheet:
      return "sheet";
    case SegmentType::Shallow:
      return "shallow";
    case SegmentType::Channel:
      return "channel";
    case SegmentType::Faa:
      return "faa";
    case SegmentType::Lag:
      return "lag";
  }
  return "";
}

double sheet_flow_time(double n, double length, double p2, double slope) {
  return 0.007 * std::pow(n * length, 0.8) / (std::sqrt(p2) * std::pow(slope, 0.4));
}

double shallow_flow_velocity(double slope, bool paved) { return (paved ? 20.3282 : 16.1345) * std::sqrt(slope); }

double trapezoid_area(double width, double depth, double side_slope) { return depth * (width + side_slope * depth); }

double trapezoid_wetted_perimeter(double width, double depth, double side_slope) {
  return width + 2 * depth * std::sqrt(1 + side_slope * side_slope);
}

double manning_velocity(double hydraulic_radius, double slope, double n) {
  return 1.49 * std::pow(hydraulic_radius, 2.0 / 3.0) * std::sqrt(slope) / n;
}

double faa_overland_minutes(double c, double length, double slope_percent) {
  return 1.8 * (1.1 - c) * std::sqrt(length) / std::cbrt(slope_percent);
}

double watershed_lag(double length, double curve_number, double slope_percent) {
  const double s = 1000.0 / curve_number - 10.0;
  return std::pow(length, 0.8) * std::pow(s + 1, 0.7) / (1900 * std::sqrt(slope_percent));
}

double travel_time(const FlowSegment& segment, double curve_number) {
  switch (segment.type) {
    case SegmentType::Sheet:
      return sheet_flow_time(segment.n, segment.length, segment.p2, segment.slope);
    case SegmentType::Shallow:
      return segment.length / (seconds_per_hour * shallow_flow_velocity(segment.slope, segment.paved));
    case SegmentType::Channel: {
      const double area = segment.trapezoid ? trapezoid_area(segment.width, segment.depth, segment.side_slope)
                                            : segment.area;
      const double perimeter = segment.trapezoid
                                   ? trapezoid_wetted_perimeter(segment.width, segment.depth, segment.side_slope)
                                   : segment.wetted_perimeter;
      return segment.length / (seconds_per_hour * manning_velocity(area / perimeter, segment.slope, segment.n));
    }
    case SegmentType::Faa:
      return faa_overland_minutes(segment.c, segment.length, segment.slope) / minutes_per_hour;
    case SegmentType::Lag:
      return watershed_lag(segment.length, curve_number, segment.slope) / 0.6;
  }
  return 0;
}

}  // namespace kovril::hydrology
