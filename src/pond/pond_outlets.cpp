#include "pond/pond_outlets.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kovril {

namespace {

constexpr double g = 32.2;  // ft/s2
constexpr double pi = std::numbers::pi;

// Orifice equation (FHWA HEC-22, 3rd ed., 2009, §8.4): Q = C A sqrt(2 g H),
// H measured from the water surface to the orifice's centroid.
double orifice_equation(double coefficient, double area, double head) {
  return coefficient * area * std::sqrt(2 * g * head);
}

// Below its crown the orifice is a weir whose flow meets the orifice flow
// at the crown: Q = Q_crown (h / D)^1.5 for 0 < h < D.
OutletFlow orifice_flow(const Orifice& o, double h) {
  const bool circular = o.diameter > 0;
  const double opening = circular ? o.diameter : o.height;  // ft, invert to crown
  const double area = circular ? pi * o.diameter * o.diameter / 4 : o.width * o.height;  // sq ft
  if (h < opening) return {orifice_equation(o.coefficient, area, opening / 2) * std::pow(h / opening, 1.5),
                           FlowRegime::Weir};
  return {orifice_equation(o.coefficient, area, h - opening / 2), FlowRegime::Orifice};
}

// Sharp-crested rectangular weir with n end contractions (FHWA HEC-22,
// 3rd ed., 2009, §8.4): Q = C (L - 0.1 n h) h^1.5.
OutletFlow weir_flow(const SharpCrestedWeir& w, double h) {
  return {w.coefficient * (w.length - 0.1 * w.contractions * h) * std::pow(h, 1.5), FlowRegime::Weir};
}

// V-notch weir (FHWA HEC-22, 3rd ed., 2009, §8.4): Q = C tan(theta / 2) h^2.5.
OutletFlow v_notch_flow(const VNotchWeir& w, double h) {
  return {w.coefficient * std::tan(w.angle * pi / 180 / 2) * std::pow(h, 2.5), FlowRegime::Weir};
}

// Riser of diameter D (FHWA HEC-22, 3rd ed., 2009, §8.4): the smaller of the
// weir flow over its rim, C_w pi D h^1.5, and the orifice flow through its
// section, C_o (pi D^2 / 4) sqrt(2 g h), the head measured from the rim.
OutletFlow riser_flow(const Riser& r, double h) {
  const double over_rim = r.weir_coefficient * pi * r.diameter * std::pow(h, 1.5);
  const double through = orifice_equation(r.orifice_coefficient, pi * r.diameter * r.diameter / 4, h);
  return over_rim <= through ? OutletFlow{over_rim, FlowRegime::Weir} : OutletFlow{through, FlowRegime::Orifice};
}

// Broad-crested weir (FHWA HEC-22, 3rd ed., 2009, §8.4): Q = C L h^1.5.
OutletFlow spillway_flow(const Spillway& s, double h) {
  return {s.coefficient * s.length * std::pow(h, 1.5), FlowRegime::Weir};
}

template <class... Ts>
struct Overloaded : Ts... {
  using Ts::operator()...;
};
// Clang before 17 does not deduce an aggregate's arguments by itself.
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

}  // namespace

const char* outlet_type(const OutletDevice& device) {
  return std::visit(Overloaded{[](const Orifice&) { return "orifice"; },
                               [](const SharpCrestedWeir&) { return "weir"; },
                               [](const VNotchWeir&) { return "v-notch"; }, [](const Riser&) { return "riser"; },
                               [](const Spillway&) { return "spillway"; }},
                    device);
}

double outlet_level(const OutletDevice& device) {
  return std::visit(Overloaded{[](const Orifice& o) { return o.invert; }, [](const auto& d) { return d.crest; }},
                    device);
}

OutletFlow outlet_flow(const OutletDevice& device, double stage) {
  const double h = stage - outlet_level(device);  // ft of head above the level
  if (!(h > 0)) return {0, FlowRegime::None};
  return std::visit(Overloaded{[h](const Orifice& o) { return orifice_flow(o, h); },
                               [h](const SharpCrestedWeir& w) { return weir_flow(w, h); },
                               [h](const VNotchWeir& w) { return v_notch_flow(w, h); },
                               [h](const Riser& r) { return riser_flow(r, h); },
                               [h](const Spillway& s) { return spillway_flow(s, h); }},
                    device);
}

const char* regime_name(FlowRegime regime) {
  switch (regime) {
    case FlowRegime::Weir:
      return "weir";
    case FlowRegime::Orifice:
      return "orifice";
    case FlowRegime::None:
      break;
  }
  return "";
}

}  // namespace kovril
