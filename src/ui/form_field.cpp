#include "ui/form_field.h"

#include "project/numbers.h"
#include "ui/frame.h"
#include "ui/navigator.h"

namespace kovril {

void show_form_value(Console& console, int row, const std::string& text, bool shown_as_none) {
  write_at(console, row, form_value_column, shown_as_none ? none_value : std::string_view(text), colour::white,
           colour::black);
}

EditResult edit_text(Context& ctx, int column, int width, std::string& text) {
  EditResult result = edit_line(ctx.console(), ctx.keyboard(), ctx.edit_mode, static_cast<std::int16_t>(column), 1,
                                static_cast<std::int16_t>(width), text);
  ctx.edit_mode = result.mode;
  return result;
}

std::string edit_form_value(Context& ctx, int row, std::string& text, int width) {
  ctx.console().color(colour::black, colour::cyan);
  ctx.console().locate(row, form_value_column);
  return edit_text(ctx, form_value_column, width, text).text;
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

void run_form(Context& ctx, int top_row, const std::function<int()>& bottom_row,
              const std::function<void(int row)>& edit, const std::function<bool()>& accept) {
  auto row = static_cast<std::int16_t>(top_row);
  for (;;) {
    const NavResult nav = navigate_fields(ctx.console(), ctx.keyboard(), row, 3, static_cast<std::int16_t>(top_row),
                                          static_cast<std::int16_t>(bottom_row()), colour::white, colour::black);
    row = nav.row;
    switch (nav.outcome) {
      case NavOutcome::Exit:
        return;
      case NavOutcome::Edit:
        edit(row);
        // The marker goes; the next call starts on the next field.
        write_at(ctx.console(), row, 3, " ", colour::white, colour::black);
        ++row;
        break;
      case NavOutcome::Accept:
        if (accept()) return;
        break;
    }
  }
}

}  // namespace kovril
