#include "design/site_design.h"

#include <algorithm>
#include <cmath>

#include "design/site_criteria.h"
#include "hydrology/unit_hydrograph.h"

namespace kovril::design {

namespace {

using hydrology::HydrographPoint;

std::vector<HydrographPoint> nrcs_hydrograph(const Site& site, const Condition& condition, const Storm& storm) {
  hydrology::DrainageArea area;
  area.area_acres = condition.area;
  area.curve_number = condition.cn;
  area.lambda = site.nrcs.lambda;
  area.tc_minutes = condition.tc;
  area.peak_rate_factor = site.nrcs.peak_rate_factor;
  area.step = hydrology::default_step(condition.tc);
  const hydrology::StormHydrograph h = hydrology::storm_hydrograph(area, *storm.distribution, storm.depth);
  std::vector<HydrographPoint> points;
  for (std::size_t n = 0; n < h.flow.size(); ++n) points.push_back({double(n) * h.step, h.flow[n]});
  return points;
}

double peak_of(const std::vector<HydrographPoint>& points) {
  double peak = 0;
  for (const HydrographPoint& point : points) peak = std::max(peak, point.flow);
  return peak;
}

// The durations a rational storm is tried at: every whole minute from Tc
// (rounded up) to the curve's last.
int first_duration(const Storm& storm, double tc) {
  const int first = static_cast<int>(std::ceil(tc - 1e-9));
  if (first > storm.last_duration)
    throw DesignError("storm \"" + storm.name + "\": the post-development Tc, " + std::to_string(tc) +
                      " min, is beyond the curve's last duration, " + std::to_string(storm.last_duration) + " min");
  return first;
}

struct Governing {
  int duration = 0;
  std::vector<DurationStage> stages;
};

// The duration whose trapezoid routes to the highest stage, the shortest of
// equal ones: every duration routed; or, from a duration given, the climb
// to the nearest highest stage (longer while the stage rises, shorter while
// it does not fall), which routes a few.
Governing governing_duration(const Site& site, const Storm& storm, const StageDischargeCurve& discharge,
                             std::optional<int> from) {
  const int first = first_duration(storm, site.post.tc);
  const auto stage_at = [&](int d) {
    const double peak = site.post.c * storm.intensity(d) * site.post.area;
    return routed_peak_stage(modified_rational_inflow(peak, site.post.tc, d), site.pond.storage, discharge);
  };
  Governing g;
  if (from) {
    int d = std::clamp(*from, first, storm.last_duration);
    double stage = stage_at(d);
    g.stages.push_back({d, stage});
    for (bool moved = true; moved;) {
      moved = false;
      if (d < storm.last_duration) {
        const double up = stage_at(d + 1);
        g.stages.push_back({d + 1, up});
        if (up > stage) ++d, stage = up, moved = true;
      }
      while (!moved && d > first) {
        const double down = stage_at(d - 1);
        g.stages.push_back({d - 1, down});
        if (down < stage) break;
        --d, stage = down, moved = true;
      }
    }
    g.duration = d;
    std::sort(g.stages.begin(), g.stages.end(), [](const DurationStage& a, const DurationStage& b) { return a.duration < b.duration; });
    g.stages.erase(std::unique(g.stages.begin(), g.stages.end(),
                               [](const DurationStage& a, const DurationStage& b) { return a.duration == b.duration; }),
                   g.stages.end());
    return g;
  }
  double highest = -1;
  for (int d = first; d <= storm.last_duration; ++d) {
    const double stage = stage_at(d);
    g.stages.push_back({d, stage});
    if (stage > highest) highest = stage, g.duration = d;
  }
  return g;
}

std::vector<HydrographPoint> rational_inflow(const Site& site, const Storm& storm, int duration) {
  return modified_rational_inflow(site.post.c * storm.intensity(duration) * site.post.area, site.post.tc, duration);
}

// The post-development inflow of a storm routed through `discharge`: the
// governing duration for the rational method.
struct Inflow {
  std::vector<HydrographPoint> points;
  Governing governing;
};

Inflow post_inflow(const Site& site, const Storm& storm, const StageDischargeCurve& discharge, DurationHints* hints,
                   const std::string& hint_key) {
  if (!storm.given.empty()) return {storm.given, {}};
  if (site.method == Method::Nrcs) return {nrcs_hydrograph(site, site.post, storm), {}};
  std::optional<int> from;
  if (hints && hints->count(hint_key)) from = hints->at(hint_key);
  Governing g = governing_duration(site, storm, discharge, from);
  if (hints) (*hints)[hint_key] = g.duration;
  return {rational_inflow(site, storm, g.duration), std::move(g)};
}

}  // namespace

std::vector<HydrographPoint> modified_rational_inflow(double peak, double tc, double duration) {
  if (duration <= tc) return {{0, 0}, {tc, peak}, {2 * tc, 0}};
  return {{0, 0}, {tc, peak}, {duration, peak}, {duration + tc, 0}};
}

double rational_peak(const Condition& condition, const Storm& storm) {
  return condition.c * storm.intensity(condition.tc) * condition.area;
}

SiteDesign design_site(const Site& site) { return design_site(site, nullptr); }

SiteDesign design_site(const Site& site, DurationHints* hints) {
  SiteDesign design;
  for (const Storm& storm : site.storms) {
    StormDesign s;
    s.storm = &storm;
    if (storm.has_rainfall()) {
      if (site.method == Method::Nrcs) {
        s.pre_hydrograph = nrcs_hydrograph(site, site.pre, storm);
        s.pre_peak = peak_of(s.pre_hydrograph);
      } else {
        s.pre_peak = rational_peak(site.pre, storm);
        s.pre_hydrograph = modified_rational_inflow(*s.pre_peak, site.pre.tc, site.pre.tc);
      }
    }
    design.storms.push_back(std::move(s));
  }
  set_allowed_releases(site, design);

  for (StormDesign& s : design.storms) {
    const Storm& storm = *s.storm;
    Inflow inflow = post_inflow(site, storm, site.pond.discharge, hints, storm.name);
    s.inflow = std::move(inflow.points);
    s.durations = std::move(inflow.governing.stages);
    s.governing_duration = inflow.governing.duration;
    // The rational method's peak is C i A at Tc; the trapezoid routed is the
    // governing duration's, lower.
    s.post_peak = site.method == Method::Rational && storm.given.empty() ? rational_peak(site.post, storm) : peak_of(s.inflow);
    s.routed = route_inflow(s.inflow, site.pond.storage, site.pond.discharge);
    s.freeboard = site.pond.top - s.routed.peak_stage;
    if (site.method == Method::Rational && storm.given.empty() && storm.curve && s.allowed) {
      RationalInputs in;
      in.tc = single(site.post.tc);
      in.qout = single(*s.allowed);
      in.area = single(site.post.area);
      in.c = single(site.post.c);
      s.reference = compute_modified_rational(in, *storm.curve, [](const ModifiedRationalRow&) {});
    }
  }

  if (!site.criteria.emergency_storm.empty()) {
    const Storm* storm = nullptr;
    for (const Storm& candidate : site.storms)
      if (candidate.name == site.criteria.emergency_storm) storm = &candidate;
    if (!storm) throw DesignError("emergency_storm: no storm is named \"" + site.criteria.emergency_storm + "\"");
    const Inflow inflow = post_inflow(site, *storm, site.pond.emergency_discharge, hints, "emergency " + storm->name);
    EmergencyDesign e;
    e.storm = storm->name;
    e.governing_duration = inflow.governing.duration;
    e.routed = route_inflow(inflow.points, site.pond.storage, site.pond.emergency_discharge, false);
    design.emergency = std::move(e);
  }
  judge_site(site, design);
  return design;
}

}  // namespace kovril::design
