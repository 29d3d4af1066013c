#include "drainage/flows_form.h"

#include <array>

#include "drainage/flows.h"
#include "drainage/flows_screen.h"
#include "project/numbers.h"
#include "project/steps.h"
#include "ui/form_field.h"
#include "ui/frame.h"

namespace kovril {

namespace {

constexpr int value_column = form_value_column;
constexpr int first_row = 6;
constexpr int curve_row = 18;  // slot k stands on row 17 + k

using enum FieldKind;

// Rows 6 to 17; row 18 is the curve file list.
const std::array<FormField, 13> fields = {{
    {"Job description:", &ProjectInputs::job_description, 0, FreeText},
    {"Report output filename:", &ProjectInputs::report_file, 0, Name},
    {"Drainage area (ac):", &ProjectInputs::drainage_area, 0, Number},
    {"Length of overland flow (ft):", &ProjectInputs::overland_length, 0, Number},
    {"Average overland slope (%):", &ProjectInputs::overland_slope, 0, Number},
    {"Length of channel flow (ft):", &ProjectInputs::channel_length, 0, Number},
    {"Average channel slope (ft/ft):", &ProjectInputs::channel_slope, 0, Number},
    {"Average channel width (ft):", &ProjectInputs::channel_width, 0, Number},
    {"Average channel depth (ft):", &ProjectInputs::channel_depth, 0, Number},
    {"Manning's \"n\" value:", &ProjectInputs::mannings_n, 0, Number},
    {"Predevelopment runoff coefficient:", &ProjectInputs::pre_runoff_coefficient, 0, Number},
    {"Postdevelopment runoff coefficient:", &ProjectInputs::post_runoff_coefficient, 0, Number},
    {"Intensity/duration input filename:", nullptr, 1, Name},
}};

void draw_form(Context& ctx) {
  Console& console = ctx.console();
  write_at(console, 4, 4, "T I M E   O F   C O N C E N T R A T I O N / F L O W S", colour::white, colour::black);
  draw_form_fields(ctx, first_row, fields);
  for (int slot = 2; slot <= max_curve_files; ++slot)
    if (!ctx.inputs.id_curve_file(slot).empty())
      write_at(console, 17 + slot, value_column, ctx.inputs.id_curve_file(slot), colour::white, colour::black);
}

// Slot `slot` is taken out of the list: the names below it move up one row.
void remove_slot(Context& ctx, int slot) {
  auto& slots = ctx.inputs.id_curve_files;
  for (int t = slot; t <= max_curve_files; ++t) {
    ctx.inputs.id_curve_file(t) = t < max_curve_files ? slots[static_cast<std::size_t>(t)] : std::string();
    write_at(ctx.console(), 17 + t, value_column, std::string(40, ' '), colour::white, colour::black);
    write_at(ctx.console(), 17 + t, value_column, ctx.inputs.id_curve_file(t), colour::white, colour::black);
  }
}

// Edits slot `slot` on its row; true when it then holds a name.
bool edit_slot(Context& ctx, int slot) {
  std::string& name = ctx.inputs.id_curve_file(slot);
  name = upper_case(edit_form_value(ctx, 17 + slot, name));
  if (is_blank(name)) return false;
  write_at(ctx.console(), 17 + slot, value_column, name, colour::white, colour::black);
  return true;
}

}  // namespace

void edit_curve_file_list(Context& ctx) {
  ProjectInputs& in = ctx.inputs;
  // Slot 1: clearing it moves the next name up and edits that one.
  while (!edit_slot(ctx, 1)) {
    remove_slot(ctx, 1);
    if (is_blank(in.id_curve_file(1))) {
      show_form_value(ctx.console(), curve_row, "", true);
      break;
    }
  }
  int n = 1;
  while (n <= max_curve_files && !is_blank(in.id_curve_file(n))) {
    ++n;
    if (n > max_curve_files) break;
    if (!edit_slot(ctx, n)) {
      remove_slot(ctx, n);
      if (!is_blank(in.id_curve_file(n))) --n;
    }
  }
  in.id_curve_file_count = static_cast<float>(n - 1);
}

void run_flows_form(Context& ctx, DrainageState& drainage) {
  ctx.shell.screen_id = ScreenId::FlowsForm;
  draw_form(ctx);
  run_form(
      ctx, first_row, [] { return curve_row; },
      [&](int row) {
        if (row == curve_row) {
          edit_curve_file_list(ctx);
        } else {
          edit_form_field(ctx, row, fields[static_cast<std::size_t>(row - first_row)]);
        }
      },
      [&] {
        drainage.flow_inputs = take_flow_inputs(ctx.inputs);
        ctx.inputs.id_curve_file(1) = trim(ctx.inputs.id_curve_file(1));
        ctx.inputs.report_file = trim(ctx.inputs.report_file);
        if (!flows_form_lacks(ctx.inputs).empty()) return false;
        show_flows(ctx, drainage);
        return true;
      });
}

}  // namespace kovril
