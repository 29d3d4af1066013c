#pragma once
// The value column of the input forms: values at column 40, "[None]" for an
// empty one, edited in place in black on cyan.

#include <functional>
#include <string>

#include "ui/context.h"

namespace kovril {

inline constexpr int form_value_column = 40;

// "[None]" and 34 blanks: covers the 40 columns of a longer earlier value.
extern const std::string none_value;

// Writes `text`, or "[None]" when `shown_as_none`, at the value column of
// `row` in white on black.
void show_form_value(Console& console, int row, const std::string& text, bool shown_as_none);

// Edits `text` at the value column of `row`, `width` wide, in black on cyan;
// returns the editor's buffer (the old text, blank-filled, after ESC).
std::string edit_form_value(Context& ctx, int row, std::string& text, int width = 40);

// After an edit: the marker is erased and the next call of the navigator
// starts one row further down.
void step_past_field(Context& ctx);

// The key loop every form runs: the navigator between `top_row` and
// `bottom_row()` from `top_row`; Edit calls `edit` with the marked row and
// steps past it; Accept calls `accept`, which returns true when it has run
// the form's computation and the form is done. ESC leaves the form.
void run_form(Context& ctx, int top_row, const std::function<int()>& bottom_row,
              const std::function<void(int row)>& edit, const std::function<bool()>& accept);

}  // namespace kovril
