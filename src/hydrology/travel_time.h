#pragma once
// Travel times of the flow segments of a drainage area and its time of
// concentration (TR-55, 2nd ed., 1986, chapter 3; NEH Part 630, chapter 15;
// FHWA HEC-22, 3rd ed., section 3.2.4 for the FAA formula). Lengths in ft,
// times in hours unless named otherwise.

#include <string>
#include <vector>

namespace kovril::hydrology {

enum class SegmentType { Sheet, Shallow, Channel, Faa, Lag };

// The name of a type as the description writes it: "sheet", "shallow", ...
std::string segment_type_name(SegmentType type);

inline constexpr double default_sheet_limit = 300;  // ft, TR-55's longest sheet flow

struct FlowSegment {
  SegmentType type = SegmentType::Sheet;
  double length = 0;  // ft; for lag, the hydraulic length
  double slope = 0;   // ft/ft; for faa and lag, percent
  // sheet: Manning's n of table 3-1 and the 2-year 24-hour rainfall, in
  double n = 0;
  double p2 = 0;
  double limit = default_sheet_limit;  // ft, the longest sheet flow allowed
  // shallow
  bool paved = false;
  // channel: the flow area and wetted perimeter, or a trapezoid
  double area = 0;              // sq ft
  double wetted_perimeter = 0;  // ft
  bool trapezoid = false;
  double width = 0, depth = 0, side_slope = 0;  // ft, ft, horizontal per vertical
  // faa: the rational method's runoff coefficient
  double c = 0;
};

// Sheet flow, Tt = 0.007 (n L)^0.8 / (P2^0.5 s^0.4) h (TR-55 eq. 3-3).
double sheet_flow_time(double n, double length, double p2, double slope);

// Shallow concentrated flow velocity, ft/s: 16.1345 s^0.5 unpaved and
// 20.3282 s^0.5 paved (TR-55 appendix F, eq. F-1 and F-2).
double shallow_flow_velocity(double slope, bool paved);

// The hydraulic radius of a trapezoid, ft: A = d (b + z d),
// P = b + 2 d sqrt(1 + z^2).
double trapezoid_area(double width, double depth, double side_slope);
double trapezoid_wetted_perimeter(double width, double depth, double side_slope);

// Manning's velocity, ft/s: V = 1.49 r^(2/3) s^0.5 / n (TR-55 eq. 3-4).
double manning_velocity(double hydraulic_radius, double slope, double n);

// The FAA overland flow time, min: 1.8 (1.1 - C) L^0.5 / S^(1/3), S in
// percent (FAA, 1970; HEC-22 eq. 3-2).
double faa_overland_minutes(double c, double length, double slope_percent);

// The watershed lag, h: l^0.8 (S + 1)^0.7 / (1900 Y^0.5), l the hydraulic
// length in ft, S the potential retention of the curve number in inches,
// Y the average watershed slope in percent (NEH 630 ch. 15 eq. 15-4); the
// time of concentration is lag / 0.6 (eq. 15-3).
double watershed_lag(double length, double curve_number, double slope_percent);

// The travel time of one segment, h; `curve_number` serves the lag method.
double travel_time(const FlowSegment& segment, double curve_number);

}  // namespace kovril::hydrology
