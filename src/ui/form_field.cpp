#include "ui/form_field.h"

#include "ui/frame.h"
#include "ui/line_editor.h"

namespace kovril {

const std::string none_value = "[None]" + std::string(34, ' ');

void show_form_value(Console& console, int row, const std::string& text, bool shown_as_none) {
  write_at(console, row, form_value_column, shown_as_none ? none_value : text, colour::white, colour::black);
}

std::string edit_form_value(Context& ctx, int row, std::string& text, int width) {
  ctx.console().color(colour::black, colour::cyan);
  ctx.console().locate(row, form_value_column);
  edit_line(ctx, form_value_column, 1, static_cast<std::int16_t>(width), text);
  return ctx.ui.edit_buffer;
}

void step_past_field(Context& ctx) {
  write_at(ctx.console(), ctx.ui.nav_row, 3, " ", colour::white, colour::black);
  ++ctx.ui.nav_row;
}

}  // namespace kovril
