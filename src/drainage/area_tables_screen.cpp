#include "drainage/area_tables_screen.h"

#include "project/numbers.h"
#include "ui/form_field.h"
#include "ui/frame.h"

namespace kovril {

namespace {

constexpr int first_row = 10;  // screen row of table row 1
constexpr int description_column = 4;
constexpr int area_column = 45;
constexpr int c_column = 58;

std::string right_aligned(std::string_view text, std::size_t width) {
  const std::string trimmed = trim(text);
  return trimmed.size() >= width ? trimmed : std::string(width - trimmed.size(), ' ') + trimmed;
}

void show_table(Console& console, const AreaTable& table, LandUse land_use) {
  write_at(console, 6, 4,
           land_use == LandUse::Predevelopment
               ? "P R E D E V E L O P M E N T   R U N O F F   C O E F F I C I E N T S"
               : "P O S T D E V E L O P M E N T   R U N O F F   C O E F F I C I E N T S",
           colour::white, colour::black);
  write_at(console, 8, 4, "Description                              Area (ac)      c", colour::light_grey,
           colour::black);
  write_at(console, 9, 4, repeat(0xC4, 11) + std::string(30, ' ') + repeat(0xC4, 9) + "    " + repeat(0xC4, 5),
           colour::light_grey, colour::black);
  for (int k = 1; k <= table.row_count; ++k) {
    const AreaRow& row = table.row(k);
    write_at(console, first_row - 1 + k, description_column, row.description, colour::white, colour::black);
    write_at(console, first_row - 1 + k, area_column, row.area, colour::white, colour::black);
    write_at(console, first_row - 1 + k, c_column, row.c, colour::white, colour::black);
  }
}

// Edits one cell at `column`: the trimmed text when `width` is that of a
// number cell, stored back right-aligned; the description as it is.
void edit_cell(Context& ctx, int row, int column, int width, std::string& cell, bool number) {
  Console& console = ctx.console();
  console.color(colour::black, colour::cyan);
  console.locate(row, column);
  std::string text = number ? trim(cell) : cell;
  const std::string edited = edit_text(ctx, column, width, text).text;
  cell = number ? right_aligned(edited, static_cast<std::size_t>(width)) : edited;
  write_at(console, row, column, cell, colour::white, colour::black);
}

int last_row(const AreaTable& table) { return std::max(table.row_count + first_row - 1, first_row); }

void show_totals(Context& ctx, const AreaTotals& totals) {
  Console& console = ctx.console();
  console.locate(23, 6);
  console.color(colour::light_grey, colour::black);
  console.print("TOTAL AREA =");
  console.color(colour::white, colour::black);
  console.print(number_picture(totals.total_area, "####.##"));
  console.color(colour::light_grey, colour::black);
  console.print(" ACRES; AVERAGE RUNOFF COEFFICIENT =");
  console.color(colour::white, colour::black);
  console.print(number_picture(totals.average_coefficient, "##.##"));
}

}  // namespace

void edit_area_table(Context& ctx, AreaTable& table, AreaTotals& totals, LandUse land_use) {
  show_table(ctx.console(), table, land_use);
  run_form(
      ctx, first_row, [&] { return last_row(table); },
      [&](int r) {
        AreaRow& row = table.row(r - first_row + 1);
        edit_cell(ctx, r, description_column, 40, row.description, false);
        edit_cell(ctx, r, area_column, 9, row.area, true);
        edit_cell(ctx, r, c_column, 5, row.c, true);
        // A new entry row opens below the last one once it has an area and a c.
        if (r == table.row_count + first_row - 1 && text_value(row.area) > 0 && text_value(row.c) > 0)
          table.row_count = std::min(table.row_count + 1, max_area_rows);
      },
      [&] {
        if (table.row_count == 1) return false;
        totals = compute_totals(table);
        store_totals(ctx.inputs, land_use, totals);
        show_totals(ctx, totals);
        press_any_key(ctx.console(), ctx.keyboard());
        return true;
      });
}

void run_runoff_coefficient_screen(Context& ctx, DrainageState& drainage) {
  ctx.shell.screen_id = ScreenId::RunoffTables;
  edit_area_table(ctx, ctx.inputs.pre_areas, drainage.pre_totals, LandUse::Predevelopment);
  clear_work_area(ctx.console());
  draw_form_key_bar(ctx);
  edit_area_table(ctx, ctx.inputs.post_areas, drainage.post_totals, LandUse::Postdevelopment);
}

}  // namespace kovril
