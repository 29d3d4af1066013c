#include "batch/hydrograph_products.h"

#include <nlohmann/json.hpp>

#include <cmath>

#include "output/csv.h"
#include "project/figures.h"
#include "project/numbers.h"
#include "routing/basin_files.h"

namespace kovril {

namespace {

using hydrology::HydrographPoint;

// The points as the hydrograph reader holds them: singles.
std::vector<HydrographPoint> as_read(const std::vector<HydrographPoint>& points) {
  std::vector<HydrographPoint> read;
  for (const HydrographPoint& p : points) read.push_back({single(p.time), single(p.flow)});
  return read;
}

StormResult storm_result(const AreaDescription& area, const StormDescription& storm) {
  hydrology::DrainageArea drainage;
  drainage.area_acres = area.area;
  drainage.curve_number = area.curve_number;
  drainage.lambda = area.lambda;
  drainage.tc_minutes = area.tc;
  drainage.peak_rate_factor = area.peak_rate_factor;
  drainage.step = area.step;
  StormResult result;
  result.storm = &storm;
  result.hydrograph = hydrology::storm_hydrograph(drainage, storm.distribution, storm.depth);

  std::vector<HydrographPoint> points;
  for (std::size_t n = 0; n < result.hydrograph.flow.size(); ++n)
    points.push_back({static_cast<double>(n) * area.step, result.hydrograph.flow[n]});
  const std::vector<HydrographPoint> kept = as_read(hydrology::fewest_points(points, max_basin_points));
  const double whole = hydrology::hydrograph_volume(points);
  result.file_volume_change = whole > 0 ? hydrology::hydrograph_volume(kept) / whole - 1 : 0;
  if (std::abs(result.file_volume_change) <= file_volume_tolerance) result.file_points = kept;
  return result;
}

std::string number(double value) { return number_for_message(value); }

std::string percent(double fraction) { return (fraction >= 0 ? "+" : "") + fixed(fraction * 100, 3) + " %"; }

}  // namespace

AreaResult compute_area(const AreaDescription& area) {
  AreaResult result;
  result.tp = hydrology::time_to_peak(area.step, area.tc);
  result.qp = hydrology::unit_peak(area.area, result.tp, area.peak_rate_factor);
  for (const StormDescription& storm : area.storms) result.storms.push_back(storm_result(area, storm));
  return result;
}

std::string hydrograph_csv(const StormResult& storm) {
  const hydrology::StormHydrograph& h = storm.hydrograph;
  CsvTable table({"time (min)", "cumulative rainfall (in)", "cumulative runoff (in)", "flow (cfs)"});
  for (std::size_t n = 0; n < h.flow.size(); ++n)
    table.add_row({number(static_cast<double>(n) * h.step), number(h.rainfall[n]), number(h.runoff[n]), number(h.flow[n])});
  return table.text();
}

std::string hydrograph_file_text(const std::vector<HydrographPoint>& points) {
  std::string text;
  for (const HydrographPoint& p : points)
    text += shortest_number(single(p.time)) + "," + shortest_number(single(p.flow)) + "\r\n";
  return text;
}

std::string area_json(const AreaDescription& area, const AreaResult& result, const std::vector<std::string>& files) {
  nlohmann::ordered_json json;
  json["name"] = area.name;
  json["area_ac"] = area.area;
  json["curve_number"] = area.curve_number;
  if (!area.land_use.empty()) {
    json["land_use"] = nlohmann::ordered_json::array();
    for (const hydrology::LandUse& row : area.land_use)
      json["land_use"].push_back({{"description", row.description}, {"area_ac", row.area}, {"cn", row.curve_number}});
  }
  json["lambda"] = area.lambda;
  json["peak_rate_factor"] = area.peak_rate_factor;
  json["segments"] = nlohmann::ordered_json::array();
  for (std::size_t i = 0; i < area.segments.size(); ++i)
    json["segments"].push_back({{"type", hydrology::segment_type_name(area.segments[i].type)},
                                {"length_ft", area.segments[i].length},
                                {"travel_time_min", area.travel_times[i]}});
  json["tc_min"] = area.tc;
  json["tc_given"] = area.tc_given;
  json["step_min"] = area.step;
  json["time_to_peak_min"] = result.tp;
  json["unit_peak_cfs_per_in"] = result.qp;
  json["storms"] = nlohmann::ordered_json::array();
  for (const StormResult& s : result.storms) {
    const hydrology::StormHydrograph& h = s.hydrograph;
    nlohmann::ordered_json storm;
    storm["name"] = s.storm->name;
    storm["depth_in"] = s.storm->depth;
    storm["distribution"] = s.storm->distribution_name;
    storm["runoff_depth_in"] = h.runoff_depth;
    storm["peak_cfs"] = h.peak_flow;
    storm["peak_time_min"] = h.peak_time;
    storm["volume_cu_ft"] = h.volume;
    storm["runoff_volume_cu_ft"] = h.runoff_volume;
    storm["volume_difference_cu_ft"] = h.volume_difference();
    storm["points"] = h.flow.size();
    storm["hydrograph_file_points"] = s.file_points.size();
    storm["hydrograph_file_volume_change"] = s.file_volume_change;
    json["storms"].push_back(storm);
  }
  json["warnings"] = area.warnings;
  json["files"] = files;
  return json.dump(2) + "\n";
}

Figure hydrograph_figure(const AreaDescription& area, const StormResult& storm) {
  const hydrology::StormHydrograph& h = storm.hydrograph;
  Figure figure;
  figure.name = storm.storm->name + "-hydrograph";
  figure.title = area.name + ", " + storm.storm->name + ": runoff hydrograph (" + number(storm.storm->depth) + " in, " +
                 storm.storm->distribution.name + ")";
  figure.x_title = "Time (h)";
  figure.y_title = "Flow (cfs)";
  Series flow{"Runoff hydrograph", {}, {0.0, 0.3, 0.7}};
  for (std::size_t n = 0; n < h.flow.size(); ++n) flow.points.push_back({static_cast<double>(n) * h.step / 60, h.flow[n]});
  figure.series.push_back(std::move(flow));
  if (!storm.file_points.empty()) {
    Series file{"Hydrograph file (" + std::to_string(storm.file_points.size()) + " points)", {}, {0.85, 0.4, 0.0}};
    for (const HydrographPoint& p : storm.file_points) file.points.push_back({p.time / 60, p.flow});
    file.dots = true;
    figure.series.push_back(std::move(file));
  }
  figure.markers.push_back({"Peak " + fixed(h.peak_flow, 2) + " cfs at " + number(h.peak_time) + " min",
                            {h.peak_time / 60, h.peak_flow}, {0.75, 0.05, 0.05}});
  return figure;
}

std::vector<std::string> area_summary(const AreaDescription& area, const AreaResult& result) {
  std::vector<std::string> lines;
  lines.push_back(area.name + ": " + number(area.area) + " ac, CN " + fixed(area.curve_number, 2) + ", Tc " +
                  fixed(area.tc, 2) + " min" + (area.tc_given ? "" : " (" + std::to_string(area.segments.size()) + " segments)") +
                  ", step " + number(area.step) + " min, Tp " + fixed(result.tp, 2) + " min, qp " + fixed(result.qp, 2) +
                  " cfs per in of runoff (PRF " + number(area.peak_rate_factor) + ")");
  for (std::size_t i = 0; i < area.segments.size(); ++i)
    lines.push_back("  segment " + std::to_string(i + 1) + " (" + hydrology::segment_type_name(area.segments[i].type) +
                    "): " + fixed(area.travel_times[i], 2) + " min");
  for (const std::string& warning : area.warnings) lines.push_back("  warning: " + warning);
  for (const StormResult& s : result.storms) {
    const hydrology::StormHydrograph& h = s.hydrograph;
    lines.push_back("  " + s.storm->name + ": " + number(s.storm->depth) + " in, " + s.storm->distribution.name +
                    ": runoff " + fixed(h.runoff_depth, 3) + " in, peak " + fixed(h.peak_flow, 2) + " cfs at " +
                    number(h.peak_time) + " min, volume " + fixed(h.volume, 0) + " cu ft (" + percent(h.volume / h.runoff_volume - 1) +
                    " of the runoff over the area, " + fixed(h.runoff_volume, 0) + " cu ft)");
    if (s.file_points.empty())
      lines.push_back("    no hydrograph file: 100 points change the volume by " + percent(s.file_volume_change) +
                      ", more than 0.5 %");
    else
      lines.push_back("    hydrograph file: " + std::to_string(s.file_points.size()) + " points, the peak kept, volume " +
                      percent(s.file_volume_change));
  }
  return lines;
}

}  // namespace kovril
