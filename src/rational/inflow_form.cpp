#include "rational/inflow_form.h"

#include <array>

#include "project/numbers.h"
#include "project/steps.h"
#include "rational/modified_rational.h"
#include "rational/modified_rational_screen.h"
#include "ui/form_field.h"
#include "ui/frame.h"

namespace kovril {

namespace {

constexpr int first_row = 8;
constexpr int last_row = 15;

using enum FieldKind;

const std::array<FormField, 8> fields = {{
    {"Job description:", &ProjectInputs::job_description, 0, FreeText},
    {"Report output filename:", &ProjectInputs::report_file, 0, Name},
    {"Intensity/duration input filename:", nullptr, 1, Name},
    {"Inflow hydrograph output filename:", &ProjectInputs::hydrograph_file, 0, Name},
    {"Time of concentration (min):", &ProjectInputs::time_of_concentration, 0, Number},
    {"Maximum release rate (cfs):", &ProjectInputs::max_release_rate, 0, Number},
    {"Drainage area (ac):", &ProjectInputs::drainage_area, 0, Number},
    {"Runoff coefficient:", &ProjectInputs::post_runoff_coefficient, 0, Number},
}};

void draw_form(Context& ctx) {
  write_at(ctx.console(), 6, 4, "I N F L O W   H Y D R O G R A P H   F I L E S / I N P U T", colour::white,
           colour::black);
  draw_form_fields(ctx, first_row, fields);
}

}  // namespace

void run_inflow_hydrograph_form(Context& ctx) {
  ctx.shell.screen_id = ScreenId::InflowHydrographForm;
  draw_form(ctx);
  run_form(
      ctx, first_row, [] { return last_row; },
      [&](int row) { edit_form_field(ctx, row, fields[static_cast<std::size_t>(row - first_row)]); },
      [&] {
        std::string& curve_file = ctx.inputs.id_curve_file(1);
        curve_file = trim(curve_file);
        ctx.inputs.hydrograph_file = trim(ctx.inputs.hydrograph_file);
        if (!rational_form_lacks(ctx.inputs).empty()) return false;
        show_modified_rational(ctx);
        return true;
      });
}

}  // namespace kovril
