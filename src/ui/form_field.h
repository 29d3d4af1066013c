#pragma once
// The value column of the input forms: values at column 40, "[None]" for an
// empty one, edited in place in black on cyan.

#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "ui/context.h"
#include "ui/line_editor.h"

namespace kovril {

inline constexpr int form_value_column = 40;

// "[None]" and 34 blanks: covers the 40 columns of a longer earlier value.
inline constexpr std::string_view none_value = "[None]                                  ";

// What a field of a form holds and how it is edited: free text keeps its
// case, names and numbers are upper-cased; after an edit a blank text shows
// as "[None]", and so does a number field whose text holds no number other
// than 0.
enum class FieldKind { FreeText, Name, Number };

struct FormField {
  const char* label;
  std::string ProjectInputs::*member = nullptr;  // the text it edits, or
  int curve_slot = 0;                            // this slot of the curve file list
  FieldKind kind = FieldKind::Name;

  std::string& text(ProjectInputs& inputs) const {
    return curve_slot > 0 ? inputs.id_curve_file(curve_slot) : inputs.*member;
  }
};

// The labels at column 4 from `first_row` on, then the values, a blank one
// as "[None]".
void draw_form_fields(Context& ctx, int first_row, std::span<const FormField> fields);

// Edits the field on `row`, stores the edit by the field's kind and shows it.
void edit_form_field(Context& ctx, int row, const FormField& field);

// Writes `text`, or "[None]" when `shown_as_none`, at the value column of
// `row` in white on black.
void show_form_value(Console& console, int row, const std::string& text, bool shown_as_none);

// The line editor at `column` of the cursor's row, in the current colours
// and the typing mode every edit shares; the mode Ins leaves is kept for the
// next edit.
EditResult edit_text(Context& ctx, int column, int width, std::string& text);

// Edits `text` at the value column of `row`, `width` wide, in black on cyan;
// returns the editor's text (the old text, blank-filled, after ESC).
std::string edit_form_value(Context& ctx, int row, std::string& text, int width = 40);

// The key loop every form runs: the navigator between `top_row` and
// `bottom_row()` from `top_row`; Edit calls `edit` with the marked row, then
// the marker is erased and the navigator starts one row further down;
// Accept calls `accept`, which returns true when it has run the form's
// computation and the form is done. ESC leaves the form.
void run_form(Context& ctx, int top_row, const std::function<int()>& bottom_row,
              const std::function<void(int row)>& edit, const std::function<bool()>& accept);

}  // namespace kovril
