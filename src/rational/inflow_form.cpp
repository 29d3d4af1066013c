#include "rational/inflow_form.h"

#include <array>

#include "project/numbers.h"
#include "rational/modified_rational.h"
#include "rational/modified_rational_screen.h"
#include "ui/form_field.h"
#include "ui/frame.h"

namespace kovril {

namespace {

constexpr int first_row = 8;
constexpr int last_row = 15;
constexpr int first_number_row = 12;

struct Field {
  const char* label;
  std::string& (*text)(ProjectInputs&);
};

const std::array<Field, 8> fields = {{
    {"Job description:", [](ProjectInputs& p) -> std::string& { return p.job_description; }},
    {"Report output filename:", [](ProjectInputs& p) -> std::string& { return p.report_file; }},
    {"Intensity/duration input filename:", [](ProjectInputs& p) -> std::string& { return p.id_curve_file(1); }},
    {"Inflow hydrograph output filename:", [](ProjectInputs& p) -> std::string& { return p.hydrograph_file; }},
    {"Time of concentration (min):", [](ProjectInputs& p) -> std::string& { return p.time_of_concentration; }},
    {"Maximum release rate (cfs):", [](ProjectInputs& p) -> std::string& { return p.max_release_rate; }},
    {"Drainage area (ac):", [](ProjectInputs& p) -> std::string& { return p.drainage_area; }},
    {"Runoff coefficient:", [](ProjectInputs& p) -> std::string& { return p.post_runoff_coefficient; }},
}};

std::string& field_text(Context& ctx, int row) { return fields[static_cast<std::size_t>(row - first_row)].text(ctx.inputs); }

void draw_form(Context& ctx) {
  Console& console = ctx.console();
  write_at(console, 6, 4, "I N F L O W   H Y D R O G R A P H   F I L E S / I N P U T", colour::white,
           colour::black);
  for (int row = first_row; row <= last_row; ++row)
    write_at(console, row, 4, fields[static_cast<std::size_t>(row - first_row)].label, colour::light_grey,
             colour::black);
  // On opening only a blank text shows as "[None]", a "0" included.
  for (int row = first_row; row <= last_row; ++row) {
    const std::string& text = field_text(ctx, row);
    show_form_value(console, row, text, is_blank(text));
  }
}

void edit_field(Context& ctx, int row) {
  std::string& text = field_text(ctx, row);
  const std::string buffer = edit_form_value(ctx, row, text);
  text = row == first_row ? buffer : upper_case(buffer);
  show_form_value(ctx.console(), row, text, row >= first_number_row ? text_value(text) == 0 : is_blank(text));
}

}  // namespace

void run_inflow_hydrograph_form(Context& ctx) {
  ctx.shell.screen_id = screen::inflow_hydrograph_form;
  draw_form(ctx);
  run_form(
      ctx, first_row, [] { return last_row; }, [&](int row) { edit_field(ctx, row); },
      [&] {
        std::string& curve_file = ctx.inputs.id_curve_file(1);
        curve_file = trim(curve_file);
        ctx.inputs.hydrograph_file = trim(ctx.inputs.hydrograph_file);
        if (!missing_rational_input(ctx.inputs).empty()) return false;
        show_modified_rational(ctx);
        return true;
      });
}

}  // namespace kovril
