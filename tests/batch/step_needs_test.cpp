// What a run uses and skips: the time of concentration and the release rate
// the project holds stand over what the peak flows give (a 12-acre
// commercial site whose release is held to the existing 2-year peak), and
// `check` warns of every step `run` skips, for the same reason, on projects
// with fields blanked.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>

#include "batch/project_checks.h"
#include "batch/project_run.h"
#include "platform/doubles.h"
#include "project/input_data_file.h"
#include "project/numbers.h"
#include "support/work_folder.h"

namespace kovril::test {
namespace {

namespace fs = std::filesystem;

class StepNeedsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder.enter();
    for (const fs::path& from : {fs::path(KOVRIL_EXAMPLES), fs::path(KOVRIL_TEST_DATA) / "commercial"})
      for (const auto& entry : fs::directory_iterator(from))
        if (entry.is_regular_file()) fs::copy_file(entry.path(), entry.path().filename());
  }
  void TearDown() override { folder.leave(); }

  static ProjectInputs load(const char* name) { return load_input_data(name, ProjectInputs{}); }

  ProjectRun run(const ProjectInputs& inputs) {
    replace_file("P.DAT", input_data_text(inputs));
    fs::create_directories("out");
    return run_project(places_of("P.DAT", "out"), load("P.DAT"), {"out", OutputChoice{}, clock});
  }

  static Findings check(const ProjectInputs& inputs) {
    replace_file("P.DAT", input_data_text(inputs));
    return check_project(places_of("P.DAT", ""), load("P.DAT"));
  }

  WorkFolder folder;
  FixedClock clock{DateTime{2026, 12, 21, 14, 5, 9}};
};

TEST_F(StepNeedsTest, TheSavedTimeOfConcentrationAndReleaseStand) {
  // C12.DAT holds 11.0 min and 8.38 cfs; its peak flows give 10.98785 min
  // and the first curve's existing peak, 12.33582 cfs.
  struct Case {
    const char* what;
    const char* tc;
    const char* release;
    float used_tc, used_release;
    std::vector<std::string> saved_values;
  };
  const std::string tc_note =
      "time of concentration 11 min as saved; the peak flows give 10.98785 min: the saved value is used";
  const std::string release_note =
      "maximum release rate 8.38 cfs as saved; the peak flows give 12.34 cfs: the saved value is used";
  const Case cases[] = {
      {"both saved", "11.0", "8.38", 11, 8.38f, {tc_note, release_note}},
      {"the release saved", "", "8.38", 10.98785f, 8.38f, {release_note}},
      {"the time saved", "11.0", " ", 11, 12.33582f, {tc_note}},
      {"both blank", "", "", 10.98785f, 12.33582f, {}},
      {"both as the peak flows give them", "10.98785", "12.33582", 10.98785f, 12.33582f, {}},
  };
  for (const Case& c : cases) {
    ProjectInputs inputs = load("C12.DAT");
    inputs.time_of_concentration = c.tc;
    inputs.max_release_rate = c.release;
    const ProjectRun r = run(inputs);
    ASSERT_TRUE(r.rational && r.routing) << c.what << ": " << r.failure;
    EXPECT_FLOAT_EQ(r.rational->inputs.tc, c.used_tc) << c.what;
    EXPECT_FLOAT_EQ(r.rational->inputs.qout, c.used_release) << c.what;
    EXPECT_FLOAT_EQ(r.inputs.max_release_rate_value, c.used_release) << c.what << ": the release the routing is held to";
    EXPECT_EQ(r.saved_values, c.saved_values) << c.what;
  }
  // The site as saved: sized with the saved release, far more than with the peak flows' one.
  ProjectInputs with_flows = load("C12.DAT");
  with_flows.time_of_concentration.clear();
  with_flows.max_release_rate.clear();
  EXPECT_NEAR(run(load("C12.DAT")).rational->result.max_volume, 42869.1, 0.05);
  EXPECT_NEAR(run(with_flows).rational->result.max_volume, 33187.3, 0.05);
}

// "the routing would be skipped: no X" and "routing skipped: no X" both as
// "routing: X".
std::set<std::string> skipped(const std::vector<std::string>& lines, const std::string& prefix, const char* marker) {
  std::set<std::string> steps;
  for (const std::string& line : lines) {
    const std::size_t at = line.find(marker);
    if (!line.starts_with(prefix) || at == std::string::npos) continue;
    steps.insert(line.substr(prefix.size(), at - prefix.size()) + ": " + line.substr(at + std::string(marker).size()));
  }
  return steps;
}

TEST_F(StepNeedsTest, CheckWarnsOfEveryStepRunSkipsForTheSameReason) {
  struct Case {
    const char* what;
    std::function<void(ProjectInputs&)> blank;
    std::size_t skips;  // as worked out from what each step needs
    bool reads_saved_hydrograph;  // the routing runs without the modified rational method
  };
  const Case cases[] = {
      {"nothing blank", [](ProjectInputs&) {}, 0, false},
      {"the drainage area", [](ProjectInputs& p) { p.drainage_area.clear(); }, 1, false},
      {"the area, the time of concentration and the release",
       [](ProjectInputs& p) { p.drainage_area.clear(), p.time_of_concentration.clear(), p.max_release_rate.clear(); },
       2, true},
      {"the area and the release", [](ProjectInputs& p) { p.drainage_area.clear(), p.max_release_rate.clear(); }, 2, true},
      {"the time of concentration, given by the peak flows", [](ProjectInputs& p) { p.time_of_concentration.clear(); },
       0, false},
      {"a time of concentration of 0", [](ProjectInputs& p) { p.time_of_concentration = "0"; }, 1, true},
      {"the curve's name in its slot", [](ProjectInputs& p) { p.id_curve_file(1).clear(); }, 2, true},
      {"the report file", [](ProjectInputs& p) { p.report_file.clear(); }, 3, false},
      {"the hydrograph file", [](ProjectInputs& p) { p.hydrograph_file.clear(); }, 2, false},
      {"the stage/storage file", [](ProjectInputs& p) { p.stage_storage_file.clear(); }, 1, false},
      {"the overland slope and the stage/discharge file",
       [](ProjectInputs& p) { p.overland_slope = " ", p.stage_discharge_file.clear(); }, 2, false},
  };
  for (const bool hydrograph_there : {false, true}) {
    fs::remove("INFLOW.HYD");
    if (hydrograph_there) fs::copy_file(fixture_path("routing_hydrograph.txt"), "INFLOW.HYD");
    for (const Case& c : cases) {
      const std::string what = std::string(c.what) + (hydrograph_there ? ", INFLOW.HYD there" : "");
      ProjectInputs inputs = load("SITE.DAT");
      c.blank(inputs);
      std::vector<std::string> warnings;
      std::vector<std::string> errors;
      for (const Finding& f : check(inputs))
        (f.severity == Severity::Error ? errors : warnings).push_back(f.text);
      const ProjectRun r = run(inputs);
      const std::set<std::string> would = skipped(warnings, "the ", " would be skipped: no ");
      EXPECT_EQ(would, skipped(r.notes, "", " skipped: no ")) << what;
      EXPECT_EQ(would.size(), c.skips) << what << ": " << ::testing::PrintToString(would);
      // An error found first is the run's failure: nothing runs.
      if (!errors.empty()) {
        EXPECT_EQ(errors, std::vector<std::string>{"INFLOW.HYD: File not found"}) << what;
        EXPECT_EQ(r.failure, errors.front()) << what;
        EXPECT_TRUE(r.written.empty()) << what;
        EXPECT_TRUE(!hydrograph_there && c.reads_saved_hydrograph) << what << ": " << errors.front();
      } else {
        EXPECT_TRUE(hydrograph_there || !c.reads_saved_hydrograph) << what << ": the missing hydrograph went unseen";
        EXPECT_FALSE(r.failed()) << what << ": " << r.failure;
      }
    }
  }
}

}  // namespace
}  // namespace kovril::test
