#pragma once
// A site as the design computes it: the method, each condition's area,
// runoff coefficient, curve number and time of concentration, the design
// storms, the pond's stage/storage and stage/discharge curves (with the
// primary outlets open and blocked) and the reviewer's criteria. Units: ac,
// min, in, in/hr, ft, cu ft, cfs.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "drainage/id_curve.h"
#include "hydrology/hydrograph_points.h"
#include "hydrology/rainfall_distribution.h"
#include "routing/basin_files.h"

namespace kovril::design {

enum class Method { Rational, Nrcs };

// One condition of the site, before or after development.
struct Condition {
  double area = 0;  // ac
  double c = 0;     // rational runoff coefficient
  double cn = 0;    // NRCS curve number
  double tc = 0;    // min
};

struct Storm {
  std::string name;
  double return_period = 0;  // years
  // Rational: the intensity (in/hr) at a duration (min) and the curve of
  // its whole minutes up to the last duration; empty without rainfall.
  std::function<double(double)> intensity;
  std::optional<IdCurve> curve;
  int last_duration = 0;  // min
  // NRCS: the 24-hour depth and its distribution.
  double depth = 0;  // in
  std::optional<hydrology::RainfallDistribution> distribution;
  // A given post-development inflow, routed as it is.
  std::vector<hydrology::HydrographPoint> given;

  bool has_rainfall() const { return static_cast<bool>(intensity) || distribution.has_value(); }
};

// NRCS unit hydrograph settings shared by both conditions.
struct NrcsSettings {
  double lambda = 0.2;
  double peak_rate_factor = 484;
};

// The pond as the routing reads it.
struct PondCurves {
  StageStorageCurve storage;
  StageDischargeCurve discharge;            // every outlet flowing
  StageDischargeCurve emergency_discharge;  // the primary outlets blocked
  double bottom = 0;  // ft
  double top = 0;     // ft, the top of the embankment
};

// A storm's allowed release: its own pre-development peak, another storm's,
// a flow, or a flow per acre of the post-development area.
struct Release {
  enum class Kind { OwnPre, StormPre, Flow, PerAcre } kind = Kind::OwnPre;
  std::string storm;  // StormPre
  double value = 0;   // cfs or cfs per acre
};

struct Criteria {
  std::multimap<std::string, Release> release;  // by storm; a storm may have two
  std::optional<double> freeboard;              // ft
  std::string freeboard_storm;
  std::string emergency_storm;                  // empty: no emergency case
  std::optional<double> max_drawdown;           // h
};

struct Site {
  std::string name;
  Method method = Method::Rational;
  Condition pre, post;
  NrcsSettings nrcs;
  std::vector<Storm> storms;
  PondCurves pond;
  Criteria criteria;
};

}  // namespace kovril::design
