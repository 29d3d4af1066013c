#include "drainage/flow_checks.h"

#include <cctype>
#include <cmath>
#include <optional>

#include "drainage/flows.h"
#include "drainage/land_use.h"
#include "project/checks.h"
#include "project/figures.h"
#include "project/numbers.h"

namespace kovril {

namespace {

// The checks of one project's flow inputs, each adding to `out_`.
class FlowChecks {
 public:
  FlowChecks(const ProjectInputs& inputs, Findings& out) : in_(inputs), out_(out) {}

  void run() {
    typed_numbers();
    coefficients();
    lengths_and_slopes();
    areas();
  }

 private:
  void warn(std::string text) { out_.push_back({Severity::Warning, std::move(text)}); }
  void error(std::string text) { out_.push_back({Severity::Error, std::move(text)}); }
  float value(const std::string& name, const std::string& text) { return checked_value(name, text, out_); }

  void typed(const std::string& name, const std::string& text) {
    if (is_blank(text) || is_wholly_number(text)) return;
    const float read_as = value(name.c_str(), text);
    warn(name + " '" + trim(text) + "' is read as " + number_text(read_as));
  }
  void typed_numbers() {
    struct Field {
      const char* name;
      std::string ProjectInputs::*text;
    };
    static constexpr Field fields[] = {
        {"drainage area", &ProjectInputs::drainage_area},
        {"overland flow length", &ProjectInputs::overland_length},
        {"overland slope", &ProjectInputs::overland_slope},
        {"channel length", &ProjectInputs::channel_length},
        {"channel slope", &ProjectInputs::channel_slope},
        {"channel width", &ProjectInputs::channel_width},
        {"channel depth", &ProjectInputs::channel_depth},
        {"Manning's n", &ProjectInputs::mannings_n},
        {"predevelopment runoff coefficient", &ProjectInputs::pre_runoff_coefficient},
        {"postdevelopment runoff coefficient", &ProjectInputs::post_runoff_coefficient},
        {"time of concentration", &ProjectInputs::time_of_concentration},
        {"maximum release rate", &ProjectInputs::max_release_rate},
    };
    for (const Field& f : fields) typed(f.name, in_.*f.text);
    const auto rows = [&](const AreaTable& table, const char* which) {
      for (int k = 1; k < table.row_count; ++k) {
        const std::string row = std::string(which) + " land use row " + std::to_string(k);
        typed(row + " area", table.row(k).area);
        typed(row + " c", table.row(k).c);
        const float c = value(row.c_str(), table.row(k).c);
        if (c < 0 || c > 1) error(row + " c " + number_text(c) + " is outside 0 to 1");
      }
    };
    rows(in_.pre_areas, "predevelopment");
    rows(in_.post_areas, "postdevelopment");
  }

  void coefficients() {
    const bool pre_given = !is_blank(in_.pre_runoff_coefficient), post_given = !is_blank(in_.post_runoff_coefficient);
    const float pre = value("predevelopment runoff coefficient", in_.pre_runoff_coefficient);
    const float post = value("postdevelopment runoff coefficient", in_.post_runoff_coefficient);
    if (pre_given && (pre < 0 || pre > 1))
      error("predevelopment runoff coefficient " + number_text(pre) + " is outside 0 to 1");
    if (post_given && (post < 0 || post > 1))
      error("postdevelopment runoff coefficient " + number_text(post) + " is outside 0 to 1");
    const auto in_range = [](float c) { return c >= 0 && c <= 1; };
    if (pre_given && post_given && in_range(pre) && in_range(post) && post < pre)
      warn("the postdevelopment runoff coefficient " + number_text(post) + " is below the predevelopment one, " +
           number_text(pre));
  }

  void lengths_and_slopes() {
    const FlowInputs f = take_flow_inputs(in_);
    const auto negative = [&](const char* name, float v) {
      if (v < 0) error(std::string(name) + " " + number_text(v) + " is negative");
    };
    negative("drainage area", f.area_ac);
    negative("overland flow length", f.overland_length_ft);
    negative("overland slope", f.overland_slope_pct);
    negative("channel length", f.channel_length_ft);
    // Slopes of units mistaken: the overland slope is in %, the channel's in
    // ft/ft. Both below these limits looks like an overland slope typed as
    // ft/ft (a site without a channel has none to tell otherwise); a channel
    // slope above 0.2 ft/ft like one typed in %.
    const bool channel = f.channel_length_ft > 0;
    if (f.overland_length_ft > 0 && f.overland_slope_pct > 0 && f.overland_slope_pct < 0.1f &&
        (!channel || f.channel_slope < 0.01f))
      warn("overland slope " + number_text(f.overland_slope_pct) + " %" +
           (channel ? " with a channel slope of " + number_text(f.channel_slope) + " ft/ft" : std::string()) +
           ": was " + number_text(f.overland_slope_pct) + " ft/ft (" +
           number_text(single(double(f.overland_slope_pct) * 100)) + " %) meant? The overland slope is in %");
    if (!channel) return;
    if (f.channel_slope > 0.2f)
      warn("channel slope " + number_text(f.channel_slope) + " ft/ft is steeper than 0.2 ft/ft: was " +
           number_text(f.channel_slope) + " % (" + number_text(single(double(f.channel_slope) / 100)) + " ft/ft) meant?");
    // The channel's values count only where there is channel flow.
    const auto positive = [&](const char* name, float v) {
      if (!(v > 0)) error(std::string(name) + " " + number_text(v) + " must be above 0 for a channel of " +
                          number_text(f.channel_length_ft) + " ft");
    };
    positive("channel slope", f.channel_slope);
    positive("channel width", f.channel_width_ft);
    positive("channel depth", f.channel_depth_ft);
    positive("Manning's n", f.manning_n);
    if (f.manning_n > 0 && (f.manning_n < 0.01f || f.manning_n > 0.2f))
      warn("Manning's n " + number_text(f.manning_n) + " is outside 0.01 to 0.2");
  }

  // The drainage area against the land use tables' total it came from (the
  // predevelopment table, or the postdevelopment one alone), and the two
  // tables' totals against each other: more than 5 % apart, of the table
  // compared with, is a table or an area changed without the other.
  void areas() {
    const auto total = [](const AreaTable& table) -> std::optional<float> {
      if (table.row_count <= 1) return std::nullopt;
      try {
        const float area = total_area(table);
        return area > 0 ? std::optional<float>(area) : std::nullopt;
      } catch (const RunTimeError&) {
        return std::nullopt;  // an area beyond the program's numbers, an error of its own
      }
    };
    const std::optional<float> pre = total(in_.pre_areas), post = total(in_.post_areas);
    const auto apart = [](float value, float reference) {
      const double share = std::abs(double(value) - reference) / reference * 100;  // %
      return share > 5 ? std::optional<double>(share) : std::nullopt;
    };
    const float area = take_flow_inputs(in_).area_ac;
    if (const std::optional<float> table = pre ? pre : post; table && area > 0)
      if (const std::optional<double> share = apart(area, *table))
        warn("drainage area " + number_text(area) + " ac differs by " + fixed(*share, 1) + " % from the " +
             (pre ? "pre" : "post") + "development land use total, " + number_text(*table) +
             " ac: was one changed without the other?");
    if (pre && post)
      if (const std::optional<double> share = apart(*post, *pre))
        warn("the postdevelopment land use total, " + number_text(*post) + " ac, differs by " + fixed(*share, 1) +
             " % from the predevelopment one, " + number_text(*pre) +
             " ac: the site is the same before and after its development");
  }

  const ProjectInputs& in_;
  Findings& out_;
};

bool digits(std::string_view text, std::size_t& i) {
  const std::size_t start = i;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
  return i > start;
}

}  // namespace

bool is_wholly_number(std::string_view text) {
  const std::string t = trim(text);
  std::size_t i = 0;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  const bool whole = digits(t, i);
  bool fraction = false;
  if (i < t.size() && t[i] == '.') {
    ++i;
    fraction = digits(t, i);
  }
  if (!whole && !fraction) return false;
  if (i < t.size() && std::string_view("EeDd").find(t[i]) != std::string_view::npos) {
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    if (!digits(t, i)) return false;
  }
  return i == t.size();
}

void validate_flow_inputs(const ProjectInputs& inputs, Findings& out) { FlowChecks(inputs, out).run(); }

void validate_curve(const std::string& path, const IdCurve& curve, Findings& out) {
  std::array<float, max_curve_pairs + 1> durations{}, intensities{};
  for (int i = 1; i <= curve.pair_count; ++i) {
    durations[static_cast<std::size_t>(i)] = curve.durations[static_cast<std::size_t>(i)];
    intensities[static_cast<std::size_t>(i)] =
        curve.intensity_by_minute[static_cast<std::size_t>(std::nearbyint(curve.durations[static_cast<std::size_t>(i)]))];
  }
  check_points(path, "duration", durations, "intensity", intensities, curve.pair_count, out);
  check_direction(path, "intensity", intensities, "the duration", durations, curve.pair_count, true,
                  "; an intensity falls as the storm lasts longer", out);
}

void validate_curve_covers(const std::string& path, const IdCurve& curve, const std::string& which, float tc,
                           Findings& out) {
  if (tc > curve.last_duration)
    out.push_back({Severity::Error, "the " + which + " time of concentration, " + number_text(tc) +
                                        " min, is longer than " + path + "'s last duration, " +
                                        number_text(curve.last_duration) + " min: the curve gives no intensity there"});
}

}  // namespace kovril
