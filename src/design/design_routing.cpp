#include "design/design_routing.h"

#include "project/numbers.h"

namespace kovril::design {

namespace {

RoutingState routing_state(const std::vector<hydrology::HydrographPoint>& inflow, const StageStorageCurve& storage,
                           const StageDischargeCurve& discharge) {
  std::vector<float> times, flows;
  for (const hydrology::HydrographPoint& point : inflow) {
    times.push_back(single(point.time));
    flows.push_back(single(point.flow));
  }
  RoutingState state;
  state.hydrograph = hydrograph_of_points(times, flows);
  state.stage_storage = storage;
  state.stage_discharge = discharge;
  return state;
}

}  // namespace

double routed_peak_stage(const std::vector<hydrology::HydrographPoint>& inflow, const StageStorageCurve& storage,
                         const StageDischargeCurve& discharge) {
  RoutingState state = routing_state(inflow, storage, discharge);
  // Records every 1000000 min: none, the step loop alone.
  route(state, 1000000.0f, [](const RoutingRecord&) {});
  return state.totals.stage.value;
}

Routed route_inflow(const std::vector<hydrology::HydrographPoint>& inflow, const StageStorageCurve& storage,
                    const StageDischargeCurve& discharge) {
  RoutingState state = routing_state(inflow, storage, discharge);
  Routed routed;
  const auto keep = [&](const RoutingRecord& record) { routed.records.push_back(record); };
  route(state, 1.0f, keep);
  const StepTotals& totals = state.totals;
  routed.peak_outflow = totals.outflow.value;
  routed.peak_outflow_time = totals.outflow.time;
  routed.peak_stage = totals.stage.value;
  routed.peak_stage_time = totals.stage.time;
  routed.inflow_volume = totals.inflow_volume;

  const DrainDown drain = drain_down(state, 1.0f, single(drain_limit_minutes), keep);
  routed.peak_storage = drain.volume.value;
  routed.peak_storage_time = drain.volume.time;
  routed.beyond_storage = storage.count > 0 && drain.volume.value > storage.storage[static_cast<std::size_t>(storage.count)];
  routed.drained = drain.drained;
  routed.drawdown = (double(drain.time) - drain.volume.time) / 60;
  routed.volume_left = drain.volume_left;
  // The drain-down passes what it held at the inflow's end less what is left.
  routed.outflow_volume = totals.outflow_volume + (double(totals.final_volume) - drain.volume_left);
  return routed;
}

}  // namespace kovril::design
