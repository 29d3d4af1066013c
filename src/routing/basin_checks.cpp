#include "routing/basin_checks.h"

#include "project/checks.h"
#include "project/numbers.h"
#include "routing/routing.h"

namespace kovril {

void validate_hydrograph(const std::string& path, const Hydrograph& h, Findings& out) {
  check_points(path, "time", h.time, "inflow", h.flow, h.count, out);
  validate_routing_clock(path, h, out);
}

void validate_routing_clock(const std::string& what, const Hydrograph& h, Findings& out) {
  try {
    check_routing_clock(h);
  } catch (const RunTimeError& e) {
    out.push_back({Severity::Error, what + ": " + e.what()});
  }
}

void validate_stage_storage(const std::string& path, const StageStorageCurve& storage, Findings& out) {
  check_points(path, "storage", storage.storage, "stage", storage.stage, storage.count, out);
  check_points(path, "stage", storage.stage, "storage", storage.storage, storage.count, out);
  // The routing starts from an empty basin, V = 0: the stage it looks up for
  // it is the first stage only when its storage is 0.
  if (storage.storage[1] != 0)
    out.push_back({Severity::Warning, path + ": the storage at the first stage, " + number_text(storage.stage[1]) +
                                          " ft, is " + number_text(storage.storage[1]) +
                                          " cu ft, not 0: the routing starts from an empty basin, below it"});
}

void validate_stage_discharge(const std::string& path, const StageDischargeCurve& discharge, Findings& out) {
  check_points(path, "stage", discharge.stage, "discharge", discharge.discharge, discharge.count, out);
  check_direction(path, "discharge", discharge.discharge, "the stage", discharge.stage, discharge.count, false,
                  "; a basin releases more as it fills", out);
}

void validate_basin_ranges(const StageStorageCurve& storage, const StageDischargeCurve& discharge, Findings& out) {
  const float s1 = storage.stage[1], sn = storage.stage[static_cast<std::size_t>(storage.count)];
  const float d1 = discharge.stage[1], dn = discharge.stage[static_cast<std::size_t>(discharge.count)];
  if (s1 != d1 || sn != dn)
    out.push_back({Severity::Warning, "the stage/storage table covers " + number_text(s1) + " to " + number_text(sn) +
                                          " ft and the stage/discharge table " + number_text(d1) + " to " +
                                          number_text(dn) + " ft: beyond either, its values are extrapolated"});
}

}  // namespace kovril
