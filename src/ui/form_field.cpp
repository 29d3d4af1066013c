#include "ui/form_field.h"

#include "project/numbers.h"
#include "ui/frame.h"
#include "ui/line_editor.h"
#include "ui/navigator.h"

namespace kovril {

void show_form_value(Console& console, int row, const std::string& text, bool shown_as_none) {
  write_at(console, row, form_value_column, shown_as_none ? none_value : std::string_view(text), colour::white,
           colour::black);
}

std::string edit_form_value(Context& ctx, int row, std::string& text, int width) {
  ctx.console().color(colour::black, colour::cyan);
  ctx.console().locate(row, form_value_column);
  edit_line(ctx, form_value_column, 1, static_cast<std::int16_t>(width), text);
  return ctx.ui.edit_buffer;
}

void draw_form_fields(Context& ctx, int first_row, std::span<const FormField> fields) {
  Console& console = ctx.console();
  for (std::size_t i = 0; i < fields.size(); ++i)
    write_at(console, first_row + static_cast<int>(i), 4, fields[i].label, colour::light_grey, colour::black);
  for (std::size_t i = 0; i < fields.size(); ++i) {
    // On opening only a blank text shows as "[None]", a "0" included.
    const std::string& text = fields[i].text(ctx.inputs);
    show_form_value(console, first_row + static_cast<int>(i), text, is_blank(text));
  }
}

void edit_form_field(Context& ctx, int row, const FormField& field) {
  std::string& text = field.text(ctx.inputs);
  const std::string buffer = edit_form_value(ctx, row, text);
  text = field.kind == FieldKind::FreeText ? buffer : upper_case(buffer);
  show_form_value(ctx.console(), row, text, field.kind == FieldKind::Number ? text_value(text) == 0 : is_blank(text));
}

void step_past_field(Context& ctx) {
  write_at(ctx.console(), ctx.ui.nav_row, 3, " ", colour::white, colour::black);
  ++ctx.ui.nav_row;
}

void run_form(Context& ctx, int top_row, const std::function<int()>& bottom_row,
              const std::function<void(int row)>& edit, const std::function<bool()>& accept) {
  ctx.ui.nav_row = static_cast<std::int16_t>(top_row);
  for (;;) {
    navigate_fields(ctx, 3, static_cast<std::int16_t>(top_row), static_cast<std::int16_t>(bottom_row()),
                    colour::white, colour::black);
    switch (ctx.ui.outcome()) {
      case NavOutcome::Exit:
        return;
      case NavOutcome::Edit:
        edit(ctx.ui.nav_row);
        step_past_field(ctx);
        break;
      case NavOutcome::Accept:
        if (accept()) return;
        break;
    }
  }
}

}  // namespace kovril
