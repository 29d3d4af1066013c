#include "batch/project_checks.h"

#include <cctype>
#include <cmath>
#include <optional>

#include "batch/figures.h"
#include "batch/step_needs.h"
#include "drainage/flows.h"
#include "drainage/land_use.h"
#include "project/numbers.h"
#include "rational/modified_rational.h"
#include "routing/routing.h"

namespace kovril {

namespace {

class Checker {
 public:
  Checker(const ProjectPlaces& places, const ProjectInputs& inputs, Findings& out)
      : places_(places), in_(inputs), needs_(step_needs(inputs)), out_(out) {}

  void run(bool skipped_steps) {
    typed_numbers();
    coefficients();
    lengths_and_slopes();
    areas();
    if (skipped_steps) missing_values();
    curves();
    basin();
  }

 private:
  void warn(std::string text) { out_.push_back({Severity::Warning, std::move(text)}); }
  void error(std::string text) { out_.push_back({Severity::Error, std::move(text)}); }

  // The single a text reads as; one beyond the single range is an error.
  float value(const char* name, const std::string& text) {
    try {
      return single(text_value(text));
    } catch (const RunTimeError&) {
      error(std::string(name) + " '" + trim(text) + "' is beyond the range of the program's numbers");
      return 0;
    }
  }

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

  void missing_values() {
    for (const auto& [step, missing] : step_lacks(needs_)) warn(would_skip_finding(step, *missing));
  }

  // Reads a file the project names; nothing and an error when it cannot.
  template <typename Read>
  bool readable(const std::string& path, Read read) {
    try {
      read(path);
      return true;
    } catch (const FileError& e) {
      error(e.what());
      return false;
    }
  }

  // Keys that must rise and values that must not be negative, point by point.
  void points(const std::string& file, const char* key_name, PointSpan keys, const char* value_name,
              PointSpan values, int count) {
    for (std::size_t k = 2; k <= static_cast<std::size_t>(count); ++k) {
      if (keys[k] < keys[k - 1]) {
        error(file + ": the " + key_name + " falls from " + number_text(keys[k - 1]) + " to " + number_text(keys[k]) +
              " at point " + std::to_string(k) + "; a lookup needs them rising");
        break;
      }
      if (keys[k] == keys[k - 1]) {
        error(file + ": the " + key_name + " " + number_text(keys[k]) + " stands twice, at points " +
              std::to_string(k - 1) + " and " + std::to_string(k) + "; a lookup there divides by zero");
        break;
      }
    }
    for (std::size_t k = 1; k <= static_cast<std::size_t>(count); ++k)
      if (values[k] < 0) {
        warn(file + ": the " + value_name + " " + number_text(values[k]) + " at point " + std::to_string(k) +
             " is negative");
        break;
      }
  }

  // A curve whose values must keep one direction as its keys rise: rising
  // (a discharge with the stage) or, `falls`, falling (an intensity with the
  // duration). The first point that turns the other way, once.
  void direction(const std::string& file, const char* value_name, const PointArray& values, const char* key_name,
                 const PointArray& keys, int count, bool falls, const char* why) {
    for (std::size_t k = 2; k <= static_cast<std::size_t>(count); ++k) {
      const bool turns = falls ? values[k] > values[k - 1] : values[k] < values[k - 1];
      if (!(keys[k] > keys[k - 1]) || !turns) continue;
      warn(file + ": the " + value_name + (falls ? " rises" : " falls") + " from " + number_text(values[k - 1]) +
           " to " + number_text(values[k]) + " as " + key_name + " rises from " + number_text(keys[k - 1]) + " to " +
           number_text(keys[k]) + " (points " + std::to_string(k - 1) + " and " + std::to_string(k) + ")" + why);
      return;
    }
  }

  void curves() {
    // The times of concentration the peak flows would use.
    std::optional<FlowResults> times;
    const FlowInputs f = take_flow_inputs(in_);
    if (needs_.flows_run()) {
      try {
        times = compute_times(f);
      } catch (const RunTimeError& e) {
        // A value found wrong above says why already.
        if (!has_errors(out_)) error(std::string("the times of concentration cannot be computed: ") + e.what());
      }
    }
    // The saved time of concentration stands; the peak flows give it where it is blank.
    const float rational_tc = is_blank(in_.time_of_concentration) && times
                                  ? times->tc_developed
                                  : value("time of concentration", in_.time_of_concentration);
    rational_tc_ = rational_tc;
    const std::vector<std::string> names = listed_curve_files(in_);
    for (std::size_t k = 0; k < names.size(); ++k) {
      if (names[k].empty()) continue;  // a slot left blank names no file
      const std::string path = places_.input(names[k]);
      IdCurve curve;
      if (!readable(path, [&](const std::string& p) { curve = read_id_curve(p); })) continue;
      PointArray durations{}, intensities{};
      for (int i = 1; i <= curve.pair_count; ++i) {
        durations[static_cast<std::size_t>(i)] = curve.durations[static_cast<std::size_t>(i)];
        intensities[static_cast<std::size_t>(i)] =
            curve.intensity_by_minute[static_cast<std::size_t>(std::nearbyint(curve.durations[static_cast<std::size_t>(i)]))];
      }
      points(path, "duration", durations, "intensity", intensities, curve.pair_count);
      direction(path, "intensity", intensities, "the duration", durations, curve.pair_count, true,
                "; an intensity falls as the storm lasts longer");
      const auto beyond = [&](const char* which, float tc) {
        if (tc > curve.last_duration)
          error("the " + std::string(which) + " time of concentration, " + number_text(tc) + " min, is longer than " +
                path + "'s last duration, " + number_text(curve.last_duration) + " min: the curve gives no intensity there");
      };
      if (times) {
        beyond("existing", times->tc_existing);
        beyond("developed", times->tc_developed);
      }
      if (k == 0 && needs_.rational_runs() && !(times && rational_tc == times->tc_developed))
        beyond("inflow hydrograph's", rational_tc);
    }
  }

  // A hydrograph the routing's clock cannot follow to its end.
  void routing_clock(const std::string& what, const Hydrograph& h) {
    try {
      check_routing_clock(h);
    } catch (const RunTimeError& e) {
      error(what + ": " + e.what());
    }
  }

  void basin() {
    if (!needs_.routing_runs()) return;
    // The modified rational method writes the hydrograph the routing reads;
    // only when it will not run must the file be there already.
    if (needs_.routing_reads_saved_hydrograph()) {
      const std::string path = places_.input(in_.hydrograph_file);
      Hydrograph h;
      if (readable(path, [&](const std::string& p) { read_hydrograph_file(p, h); })) {
        points(path, "time", h.time, "inflow", h.flow, h.count);
        routing_clock(path, h);
      }
    } else {
      // Its hydrograph ends at the time of concentration after the critical
      // storm's duration, no earlier than the time of concentration itself.
      Hydrograph h;
      h.end_time = rational_tc_;
      routing_clock(rational_step, h);
    }
    const std::string storage_path = places_.input(in_.stage_storage_file);
    const std::string discharge_path = places_.input(in_.stage_discharge_file);
    StageStorageCurve storage;
    StageDischargeCurve discharge;
    const bool have_storage = readable(storage_path, [&](const std::string& p) { read_stage_storage_file(p, storage); });
    const bool have_discharge =
        readable(discharge_path, [&](const std::string& p) { read_stage_discharge_file(p, discharge); });
    if (have_storage) {
      points(storage_path, "storage", storage.storage, "stage", storage.stage, storage.count);
      points(storage_path, "stage", storage.stage, "storage", storage.storage, storage.count);
      // The routing starts from an empty basin, V = 0: the stage it looks
      // up for it is the first stage only when its storage is 0.
      if (storage.storage[1] != 0)
        warn(storage_path + ": the storage at the first stage, " + number_text(storage.stage[1]) + " ft, is " +
             number_text(storage.storage[1]) + " cu ft, not 0: the routing starts from an empty basin, below it");
    }
    if (have_discharge) {
      points(discharge_path, "stage", discharge.stage, "discharge", discharge.discharge, discharge.count);
      direction(discharge_path, "discharge", discharge.discharge, "the stage", discharge.stage, discharge.count, false,
                "; a basin releases more as it fills");
    }
    if (have_storage && have_discharge) {
      const float s1 = storage.stage[1], sn = storage.stage[static_cast<std::size_t>(storage.count)];
      const float d1 = discharge.stage[1], dn = discharge.stage[static_cast<std::size_t>(discharge.count)];
      if (s1 != d1 || sn != dn)
        warn("the stage/storage table covers " + number_text(s1) + " to " + number_text(sn) +
             " ft and the stage/discharge table " + number_text(d1) + " to " + number_text(dn) +
             " ft: beyond either, its values are extrapolated");
    }
  }

  const ProjectPlaces& places_;
  const ProjectInputs& in_;
  const StepNeeds needs_;
  Findings& out_;
  float rational_tc_ = 0;  // min, the time of concentration the modified rational method takes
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

Findings check_project(const ProjectPlaces& places, const ProjectInputs& inputs, bool skipped_steps) {
  Findings findings;
  Checker(places, inputs, findings).run(skipped_steps);
  return findings;
}

}  // namespace kovril
