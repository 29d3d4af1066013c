#pragma once
// The field navigator: a marker moved between the rows of a form's fields.

#include <cstdint>

#include "ui/context.h"

namespace kovril {

// Moves the marker (character 16) in `column` between `top_row` and
// `bottom_row`, starting at ctx.ui.nav_row, until ENTER or "+" (Edit), the
// blank key (Accept) or ESC (Exit); sets nav_row and nav_outcome.
void navigate_fields(Context& ctx, std::int16_t column, std::int16_t top_row, std::int16_t bottom_row,
                     std::int16_t foreground, std::int16_t background);

}  // namespace kovril
