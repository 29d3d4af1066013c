#include "routing/basin_form.h"

#include <array>
#include <cmath>

#include "project/numbers.h"
#include "project/steps.h"
#include "routing/routing_screen.h"
#include "ui/form_field.h"
#include "ui/frame.h"

namespace kovril {

namespace {

constexpr int first_row = 8;
constexpr int interval_row = 13;
constexpr int display_row = 14;
constexpr float max_interval = 999;  // min

using enum FieldKind;

// Rows 8 to 12.
const std::array<FormField, 5> text_fields = {{
    {"Job description:", &ProjectInputs::job_description, 0, FreeText},
    {"Report output filename:", &ProjectInputs::report_file, 0, Name},
    {"Inflow hydrograph input filename:", &ProjectInputs::hydrograph_file, 0, Name},
    {"Stage/storage input filename:", &ProjectInputs::stage_storage_file, 0, Name},
    {"Stage/discharge input filename:", &ProjectInputs::stage_discharge_file, 0, Name},
}};

void show_display(Context& ctx) {
  write_at(ctx.console(), display_row, form_value_column, display_name(ctx.inputs.graphics_display), colour::white,
           colour::black);
}

void draw_form(Context& ctx) {
  Console& console = ctx.console();
  write_at(console, 6, 4, "D E T E N T I O N   B A S I N   F I L E S / O P T I O N S", colour::white,
           colour::black);
  draw_form_fields(ctx, first_row, text_fields);
  write_at(console, interval_row, 4, "Printout time interval (min):", colour::light_grey, colour::black);
  write_at(console, display_row, 4, "Graphics display (EGA/CGA/MONO):", colour::light_grey, colour::black);
  write_at(console, interval_row, form_value_column, number_text(ctx.inputs.printout_interval), colour::white,
           colour::black);
  show_display(ctx);
}

// The interval stays a whole number of at least 1 minute: a text without a
// number keeps the old interval.
void edit_interval(Context& ctx) {
  std::string text = number_text(ctx.inputs.printout_interval);
  const double typed = text_value(edit_form_value(ctx, interval_row, text, 3));
  float& interval = ctx.inputs.printout_interval;
  if (typed != 0) interval = single(typed);
  interval = std::floor(interval);
  if (interval < 1) interval = 1;
  // The field is three digits wide: a longer interval could not be edited.
  if (interval > max_interval) interval = max_interval;
  write_at(ctx.console(), interval_row, form_value_column, number_text(interval) + "   ", colour::white,
           colour::black);
}

void next_display(Context& ctx) {
  float& choice = ctx.inputs.graphics_display;
  choice = choice == 1 ? 2 : choice == 2 ? 3 : 1;
  show_display(ctx);
}

void edit_field(Context& ctx, int row) {
  if (row == interval_row) return edit_interval(ctx);
  if (row == display_row) return next_display(ctx);
  edit_form_field(ctx, row, text_fields[static_cast<std::size_t>(row - first_row)]);
}

}  // namespace

void run_detention_basin_form(Context& ctx, RoutingState& routing) {
  ctx.shell.screen_id = ScreenId::DetentionBasinForm;
  draw_form(ctx);
  run_form(
      ctx, first_row, [] { return display_row; }, [&](int row) { edit_field(ctx, row); },
      [&] {
        ProjectInputs& in = ctx.inputs;
        for (std::string* name : {&in.hydrograph_file, &in.stage_storage_file, &in.stage_discharge_file, &in.report_file})
          *name = trim(*name);
        if (!routing_form_lacks(in).empty()) return false;
        show_routing(ctx, routing);
        return true;
      });
}

}  // namespace kovril
