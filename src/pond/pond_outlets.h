#pragma once
// The outlet devices of a pond and the flow each passes at a stage. Stages
// and sizes in ft, flows in cfs; coefficients in the US customary units of
// their formulas.

#include <string>
#include <variant>
#include <vector>

namespace kovril {

// A circular orifice (`diameter`) or a rectangular one (`width` x `height`,
// `diameter` 0), its invert at `invert`.
struct Orifice {
  double invert;        // ft
  double diameter = 0;  // ft
  double width = 0;     // ft
  double height = 0;    // ft
  double coefficient = 0.60;
};

// Sharp-crested rectangular weir with 0 to 2 end contractions.
struct SharpCrestedWeir {
  double crest;   // ft
  double length;  // ft
  int contractions = 0;
  double coefficient = 3.33;
};

struct VNotchWeir {
  double crest;         // ft, the notch's bottom
  double angle = 90;    // degrees, between the notch's sides
  double coefficient = 2.5;
};

// A standpipe whose rim is at `crest`.
struct Riser {
  double crest;     // ft
  double diameter;  // ft
  double weir_coefficient = 3.33;
  double orifice_coefficient = 0.60;
};

// Broad-crested weir, as an emergency spillway.
struct Spillway {
  double crest;   // ft
  double length;  // ft
  double coefficient = 2.6;
};

using OutletDevice = std::variant<Orifice, SharpCrestedWeir, VNotchWeir, Riser, Spillway>;

struct Outlet {
  std::string name;
  OutletDevice device;
  bool primary = true;  // blocked in a site's emergency case; a spillway is not, by default
};

// How the water passes the device at a stage.
enum class FlowRegime { None, Weir, Orifice };

struct OutletFlow {
  double flow;  // cfs
  FlowRegime regime;
};

// "orifice", "weir", "v-notch", "riser", "spillway": the `type` of a description.
const char* outlet_type(const OutletDevice& device);
// The stage at which the device begins to pass water: an orifice's invert,
// the others' crest.
double outlet_level(const OutletDevice& device);
// No flow at or below its level.
OutletFlow outlet_flow(const OutletDevice& device, double stage);
const char* regime_name(FlowRegime regime);  // "", "weir", "orifice"

}  // namespace kovril
