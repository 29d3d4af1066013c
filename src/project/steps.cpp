#include "project/steps.h"

#include "project/numbers.h"

namespace kovril {

std::string flows_form_lacks(const ProjectInputs& in) {
  // Every number of the form is read, in the form's order, before any is
  // looked at: one beyond the single range refuses the form whichever it is.
  const auto value = [](const std::string& text) { return single(text_value(text)); };
  const float area = value(in.drainage_area), overland_length = value(in.overland_length),
              overland_slope = value(in.overland_slope);
  for (const std::string* channel : {&in.channel_length, &in.channel_slope, &in.channel_width, &in.channel_depth,
                                     &in.mannings_n})
    value(*channel);
  const float c_existing = value(in.pre_runoff_coefficient), c_developed = value(in.post_runoff_coefficient);
  if (area == 0) return "drainage area";
  if (overland_length == 0) return "length of overland flow";
  if (overland_slope == 0) return "average overland slope";
  if (c_existing == 0) return "predevelopment runoff coefficient";
  if (c_developed == 0) return "postdevelopment runoff coefficient";
  if (trim(in.id_curve_files[0]).empty()) return "intensity/duration input filename";
  if (trim(in.report_file).empty()) return "report output filename";
  return "";
}

std::string rational_form_lacks(const ProjectInputs& in) {
  if (trim(in.id_curve_files[0]).empty()) return "intensity/duration input filename";
  if (trim(in.hydrograph_file).empty()) return "inflow hydrograph output filename";
  return "";
}

std::string routing_form_lacks(const ProjectInputs& in) {
  if (trim(in.hydrograph_file).empty()) return "inflow hydrograph input filename";
  if (trim(in.stage_storage_file).empty()) return "stage/storage input filename";
  if (trim(in.stage_discharge_file).empty()) return "stage/discharge input filename";
  if (trim(in.report_file).empty()) return "report output filename";
  return "";
}

StepPlan step_plan(const ProjectInputs& in) {
  StepPlan plan;
  plan.flows = flows_form_lacks(in);
  plan.rational = rational_form_lacks(in);
  // The run writes its detention report into the same report file.
  if (plan.rational.empty() && trim(in.report_file).empty()) plan.rational = "report output filename";
  const char* given_by_flows = plan.flows_run() ? "" : " (the peak flows, which give it, are skipped)";
  if (plan.rational.empty()) {
    if (is_blank(in.time_of_concentration)) {
      if (!plan.flows_run()) plan.rational = std::string("time of concentration") + given_by_flows;
    } else if (!(text_value(in.time_of_concentration) > 0)) {
      plan.rational = "time of concentration above 0";
    }
  }
  if (plan.rational.empty() && is_blank(in.max_release_rate) && !plan.flows_run())
    plan.rational = std::string("maximum release rate") + given_by_flows;
  plan.routing = routing_form_lacks(in);
  return plan;
}

void apply_hand_off(const FlowHandOff& hand_off, ProjectInputs& inputs) {
  if (hand_off.release_rate) {
    inputs.max_release_rate = number_text(*hand_off.release_rate);
    inputs.max_release_rate_value = *hand_off.release_rate;
  }
  if (hand_off.time_of_concentration) inputs.time_of_concentration = number_text(*hand_off.time_of_concentration);
}

std::vector<std::pair<const char*, const std::string*>> step_lacks(const StepPlan& plan) {
  std::vector<std::pair<const char*, const std::string*>> lacks;
  for (const auto& step : {std::pair{flows_step, &plan.flows}, std::pair{rational_step, &plan.rational},
                           std::pair{routing_step, &plan.routing}})
    if (!step.second->empty()) lacks.push_back(step);
  return lacks;
}

std::string skipped_step_note(const char* step, const std::string& missing) {
  return std::string(step) + " skipped: no " + missing;
}

std::string would_skip_finding(const char* step, const std::string& missing) {
  return "the " + std::string(step) + " would be skipped: no " + missing;
}

}  // namespace kovril
