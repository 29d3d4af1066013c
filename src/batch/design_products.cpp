#include "batch/design_products.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <utility>

#include "output/csv.h"
#include "design/criterion_texts.h"
#include "project/figures.h"

namespace kovril {

namespace {

using design::CriterionResult;
using design::SiteDesign;
using design::StormDesign;
using nlohmann::ordered_json;

const char* verdict(bool passed) { return passed ? "PASS" : "FAIL"; }

std::string optional_text(const std::optional<double>& value, int decimals) {
  return value ? decimal_text(*value, decimals) : "";
}

std::string drawdown_text(const design::Routed& routed) {
  return routed.drained ? decimal_text(routed.drawdown, 1) : "> 14 d";
}

ordered_json optional_json(const std::optional<double>& value) { return value ? ordered_json(*value) : ordered_json(); }

ordered_json condition_json(const design::Condition& c, const ConditionSource& source, design::Method method) {
  ordered_json j{{"area_ac", c.area}, {"tc_min", c.tc}};
  if (method == design::Method::Rational) j["c"] = c.c;
  else j["cn"] = c.cn;
  ordered_json rows = ordered_json::array();
  for (const SiteLandUse& row : source.land_use) {
    ordered_json r{{"description", row.description}, {"area_ac", row.area}};
    if (row.c > 0) r["c"] = row.c;
    if (row.cn > 0) r["cn"] = row.cn;
    rows.push_back(r);
  }
  j["land_use"] = rows;
  ordered_json segments = ordered_json::array();
  for (std::size_t i = 0; i < source.segments.size(); ++i)
    segments.push_back({{"type", hydrology::segment_type_name(source.segments[i].type)},
                        {"length_ft", source.segments[i].length},
                        {"travel_time_min", source.travel_times[i]}});
  j["segments"] = segments;
  return j;
}

ordered_json routed_json(const design::Routed& r) {
  return {{"routed_peak_cfs", r.peak_outflow},       {"routed_peak_time_min", r.peak_outflow_time},
          {"peak_stage_ft", r.peak_stage},           {"peak_stage_time_min", r.peak_stage_time},
          {"peak_storage_cu_ft", r.peak_storage},    {"peak_storage_time_min", r.peak_storage_time},
          {"beyond_storage", r.beyond_storage},      {"drained", r.drained},
          {"drawdown_h", r.drained ? ordered_json(r.drawdown) : ordered_json()},
          {"inflow_volume_cu_ft", r.inflow_volume},  {"outflow_volume_cu_ft", r.outflow_volume},
          {"volume_left_cu_ft", r.volume_left},      {"mass_balance_error_percent", r.mass_balance_error()}};
}

ordered_json points_json(const std::vector<hydrology::HydrographPoint>& points) {
  ordered_json j = ordered_json::array();
  for (const hydrology::HydrographPoint& p : points) j.push_back({p.time, p.flow});
  return j;
}

}  // namespace

std::vector<std::string> design_summary(const SiteDescription& site, const SiteDesign& design) {
  std::vector<std::string> lines;
  const bool rational = site.site.method == design::Method::Rational;
  lines.push_back(site.file + ": " + site.site.name + " (" + (rational ? "rational" : "NRCS") + " method), pond top " +
                  decimal_text(site.site.pond.top, 2) + " ft");
  char line[256];
  std::snprintf(line, sizeof line, "  %-10s %8s %8s %8s %8s %8s %10s %9s %8s %6s %s", "storm", "pre cfs", "post cfs",
                "allowed", "routed", "stage ft", "storage cf", "freebd ft", "drawdn h", "dur", "verdict");
  lines.push_back(line);
  for (const StormDesign& s : design.storms) {
    std::snprintf(line, sizeof line, "  %-10s %8s %8s %8s %8s %8s %10s %9s %8s %6s %s", s.storm->name.c_str(),
                  optional_text(s.pre_peak, 2).c_str(), decimal_text(s.post_peak, 2).c_str(),
                  optional_text(s.allowed, 2).c_str(), decimal_text(s.routed.peak_outflow, 2).c_str(),
                  decimal_text(s.routed.peak_stage, 2).c_str(), decimal_text(s.routed.peak_storage, 0).c_str(),
                  decimal_text(s.freeboard, 2).c_str(), drawdown_text(s.routed).c_str(),
                  s.governing_duration ? (std::to_string(s.governing_duration) + "m").c_str() : "",
                  verdict(s.passed));
    lines.push_back(line);
  }
  for (const CriterionResult& c : design.criteria)
    lines.push_back("  " + std::string(verdict(c.passed)) + " " + criterion_text(c));
  for (const StormDesign& s : design.storms)
    if (s.reference)
      lines.push_back("  reference " + s.storm->name + ": the constant-release modified rational method holds " +
                      decimal_text(s.reference->max_volume, 0) + " cu ft at " + decimal_text(s.reference->max_volume_time, 0) +
                      " min for a release of " + optional_text(s.allowed, 2) + " cfs");
  lines.push_back(std::string("  design: ") + verdict(design.passed));
  return lines;
}

std::string design_csv(const SiteDesign& design) {
  CsvTable table({"storm", "return_period_yr", "pre_peak_cfs", "post_peak_cfs", "allowed_cfs", "routed_peak_cfs",
                  "routed_peak_time_min", "peak_stage_ft", "peak_stage_time_min", "peak_storage_cu_ft",
                  "peak_storage_time_min", "freeboard_ft", "drawdown_h", "governing_duration_min",
                  "inflow_volume_cu_ft", "outflow_volume_cu_ft", "mass_balance_error_percent", "verdict"});
  for (const StormDesign& s : design.storms) {
    const design::Routed& r = s.routed;
    table.add_row({s.storm->name, decimal_text(s.storm->return_period, 0), optional_text(s.pre_peak, 3),
                   decimal_text(s.post_peak, 3), optional_text(s.allowed, 3), decimal_text(r.peak_outflow, 3),
                   decimal_text(r.peak_outflow_time, 2), decimal_text(r.peak_stage, 3), decimal_text(r.peak_stage_time, 2),
                   decimal_text(r.peak_storage, 1), decimal_text(r.peak_storage_time, 2), decimal_text(s.freeboard, 3),
                   r.drained ? decimal_text(r.drawdown, 2) : "", s.governing_duration ? std::to_string(s.governing_duration) : "",
                   decimal_text(r.inflow_volume, 1), decimal_text(r.outflow_volume, 1),
                   decimal_text(r.mass_balance_error(), 4), verdict(s.passed)});
  }
  return table.text();
}

std::string routing_csv(const design::Routed& routed) {
  CsvTable table({"time_min", "inflow_cfs", "stage_ft", "outflow_cfs", "storage_cu_ft"});
  table.reserve_number_rows(routed.records.size());
  for (const RoutingRecord& r : routed.records) table.add_number_row({r.time, r.inflow, r.stage, r.outflow, r.volume});
  return std::move(table).text();
}

std::string design_json(const SiteDescription& site, const SiteDesign& design, const std::vector<std::string>& files) {
  const design::Site& s = site.site;
  const bool rational = s.method == design::Method::Rational;
  ordered_json j;
  j["description"] = site.file;
  j["name"] = s.name;
  j["method"] = rational ? "rational" : "nrcs";
  j["passed"] = design.passed;
  if (!rational) j["nrcs"] = {{"lambda", s.nrcs.lambda}, {"prf", s.nrcs.peak_rate_factor}};
  j["pre"] = condition_json(s.pre, site.pre_source, s.method);
  j["post"] = condition_json(s.post, site.post_source, s.method);
  j["pond"] = {{"name", site.pond.name},
               {"bottom_ft", s.pond.bottom},
               {"top_ft", s.pond.top},
               {"storage_top_ft", site.pond.storage.top()},
               {"stage_storage", site.pond.stage_storage},
               {"stage_discharge", site.pond.stage_discharge}};
  ordered_json outlets = ordered_json::array();
  for (const Outlet& o : site.pond.outlets)
    outlets.push_back({{"name", o.name}, {"type", outlet_type(o.device)}, {"level_ft", outlet_level(o.device)}, {"primary", o.primary}});
  j["pond"]["outlets"] = outlets;
  ordered_json criteria_in{{"release", site.release_text}};
  criteria_in["freeboard_ft"] = optional_json(s.criteria.freeboard);
  criteria_in["freeboard_storm"] = s.criteria.freeboard ? ordered_json(s.criteria.freeboard_storm) : ordered_json();
  criteria_in["emergency_storm"] = s.criteria.emergency_storm.empty() ? ordered_json() : ordered_json(s.criteria.emergency_storm);
  criteria_in["max_drawdown_h"] = optional_json(s.criteria.max_drawdown);
  j["criteria_given"] = criteria_in;

  ordered_json storms = ordered_json::array();
  for (std::size_t i = 0; i < design.storms.size(); ++i) {
    const StormDesign& d = design.storms[i];
    ordered_json st{{"name", d.storm->name},
                    {"return_period_yr", d.storm->return_period},
                    {"source", site.storm_sources[i]},
                    {"pre_peak_cfs", optional_json(d.pre_peak)},
                    {"post_peak_cfs", d.post_peak},
                    {"allowed_cfs", optional_json(d.allowed)}};
    st.update(routed_json(d.routed));
    st["freeboard_ft"] = d.freeboard;
    if (rational && d.storm->given.empty()) {
      st["governing_duration_min"] = d.governing_duration;
      if (d.reference)
        st["reference_modified_rational"] = {{"release_cfs", *d.allowed},
                                             {"volume_cu_ft", d.reference->max_volume},
                                             {"duration_min", d.reference->max_volume_time}};
    }
    st["inflow"] = points_json(d.inflow);
    st["verdict"] = verdict(d.passed);
    storms.push_back(st);
  }
  j["storms"] = storms;
  ordered_json criteria = ordered_json::array();
  for (const CriterionResult& c : design.criteria) {
    ordered_json cj{{"name", c.name}};
    if (!c.storm.empty()) cj["storm"] = c.storm;
    cj["verdict"] = verdict(c.passed);
    cj["value"] = c.value;
    cj["limit"] = c.limit;
    cj["unit"] = c.unit;
    cj["rule"] = c.rule;
    criteria.push_back(cj);
  }
  j["criteria"] = criteria;
  if (design.emergency) {
    const design::EmergencyDesign& e = *design.emergency;
    ordered_json ej{{"storm", e.storm}};
    ej.update(routed_json(e.routed));
    if (e.governing_duration) ej["governing_duration_min"] = e.governing_duration;
    ej["verdict"] = verdict(e.passed);
    j["emergency"] = ej;
  } else {
    j["emergency"] = nullptr;
  }
  j["warnings"] = site.warnings;
  j["files"] = files;
  return j.dump(2) + "\n";
}

}  // namespace kovril
