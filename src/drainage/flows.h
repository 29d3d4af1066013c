#pragma once
// Times of concentration and rational-method peak flows: the computation of
// the time of concentration form, without its screen.

#include <string>
#include <vector>

#include "drainage/drainage_state.h"
#include "drainage/id_curve.h"
#include "report/report_file.h"

namespace kovril {

// The form's texts as the numbers of a run (text values, 0 without a number).
FlowInputs take_flow_inputs(const ProjectInputs& inputs);

// Overland flow time by the FAA formula, To = 1.8 (1.1 - C) L^0.5 / S^(1/3),
// channel travel time from Manning's equation for a rectangular channel,
// V = 1.49 R^(2/3) S^0.5 / n, Tt = L / (60 V), and Tc = To + Tt, at least 5
// minutes (the overland formula of FAA Advisory Circular 150/5320-5,
// Airport Drainage; Manning's equation as in FHWA HEC-22, 3rd ed., 2009).
// Raises DivisionByZero or InvalidArgument for channel or slope values that
// the formulas cannot take.
FlowResults compute_times(const FlowInputs& in);

// A rational-method peak flow, Q = C i A, in cfs.
float peak_flow(float c, float intensity, float area);

// What a flow computation hands on as it goes, in this order: each file
// about to be opened (the report file, then every curve file), each curve
// file read, each curve's flows, and the end of the curves before the
// report's last pages are written.
class FlowsSink {
 public:
  virtual ~FlowsSink() = default;
  virtual void opening_file(const std::string& /*name*/) {}
  virtual void file_read() {}
  virtual void flow(const CurveFlow& /*flow*/) {}
  virtual void flows_done(const FlowResults& /*times*/) {}
};

// The whole computation: the times into `drainage.flow_results`, the
// drainage report into `report`, and for every curve file of
// `curve_files` (the listed curves, in order) its flows; returns the
// developed time of concentration and the first curve's existing peak flow
// for the caller to hand on, and marks the report as written once it is
// complete. The hand-off is kept in `drainage.hand_off` as it is decided: a
// failure leaves there, as in the report, what was decided before it. A
// curve file found in `read` is taken from there.
FlowHandOff compute_flows(const ProjectInputs& inputs, DrainageState& drainage, const ReportTarget& report,
                          const std::vector<std::string>& curve_files, FlowsSink& sink,
                          const CurvesRead& read = CurvesRead{});

// The curve files the form lists: slots 1 to `id_curve_file_count`, trimmed.
std::vector<std::string> listed_curve_files(const ProjectInputs& inputs);

}  // namespace kovril
