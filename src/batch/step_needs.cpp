#include "batch/step_needs.h"

#include "drainage/flows.h"
#include "project/numbers.h"
#include "rational/modified_rational.h"
#include "routing/routing.h"

namespace kovril {

StepNeeds step_needs(const ProjectInputs& in) {
  StepNeeds needs;
  needs.flows = missing_flow_input(take_flow_inputs(in), in);
  needs.rational = missing_rational_input(in);
  // The run writes its detention report into the same report file.
  if (needs.rational.empty() && trim(in.report_file).empty()) needs.rational = "report output filename";
  const char* given_by_flows = needs.flows_run() ? "" : " (the peak flows, which give it, are skipped)";
  if (needs.rational.empty()) {
    if (is_blank(in.time_of_concentration)) {
      if (!needs.flows_run()) needs.rational = std::string("time of concentration") + given_by_flows;
    } else if (!(text_value(in.time_of_concentration) > 0)) {
      needs.rational = "time of concentration above 0";
    }
  }
  if (needs.rational.empty() && is_blank(in.max_release_rate) && !needs.flows_run())
    needs.rational = std::string("maximum release rate") + given_by_flows;
  needs.routing = missing_routing_input(in);
  return needs;
}


std::vector<std::pair<const char*, const std::string*>> step_lacks(const StepNeeds& needs) {
  std::vector<std::pair<const char*, const std::string*>> lacks;
  for (const auto& step : {std::pair{flows_step, &needs.flows}, std::pair{rational_step, &needs.rational},
                           std::pair{routing_step, &needs.routing}})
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
