#pragma once
// The checks of the peak flows' inputs and of an intensity/duration curve,
// made before anything runs: numbers as typed, their ranges, units that look
// mistaken, areas that disagree, a curve's points. Each adds its findings
// ("overland slope 0.02 %: was ... meant?") to `out`.

#include <string>
#include <string_view>

#include "drainage/id_curve.h"
#include "project/findings.h"
#include "project/project_inputs.h"

namespace kovril {

// True when `text` (blanks at its ends aside) is a number and nothing else:
// an optional sign, digits with at most one point, an optional exponent (E
// or D, an optional sign, digits).
bool is_wholly_number(std::string_view text);

// The project's numbers as typed (the form's fields, the land use rows, the
// time of concentration and release rate), the coefficients, the lengths and
// slopes, and the drainage area against the land use tables.
void validate_flow_inputs(const ProjectInputs& inputs, Findings& out);

// The curve file `path`: durations that rise, intensities not negative and
// falling as the storm lasts longer.
void validate_curve(const std::string& path, const IdCurve& curve, Findings& out);

// An error when the time of concentration `tc` (min), `which` ("existing",
// ...), lies beyond the curve's last duration.
void validate_curve_covers(const std::string& path, const IdCurve& curve, const std::string& which, float tc,
                           Findings& out);

}  // namespace kovril
