#pragma once
// Times of concentration and rational-method peak flows.

#include "drainage/drainage_state.h"
#include "ui/context.h"

namespace kovril {

// Overland flow time by the FAA formula, To = 1.8 (1.1 - C) L^0.5 / S^(1/3),
// channel travel time from Manning's equation for a rectangular channel,
// V = 1.49 R^(2/3) S^0.5 / n, Tt = L / (60 V), and Tc = To + Tt, at least 5
// minutes. Raises DivisionByZero or InvalidArgument for channel or slope
// values that the formulas cannot take.
FlowResults compute_times(const FlowInputs& in);

// A rational-method peak flow, Q = C i A, in cfs.
float peak_flow(float c, float intensity, float area);

// The whole computation of the flows form: the times, the flow table on the
// screen, every listed curve, the drainage report; hands the developed time
// of concentration and the first curve's existing peak flow on to the
// project, and marks the report as written.
void compute_flows(Context& ctx, DrainageState& drainage, IdCurve& curve);

}  // namespace kovril
