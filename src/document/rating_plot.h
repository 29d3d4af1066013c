#pragma once
// The pond's rating curves on the EGA graphics screen: stage up the side,
// storage along the bottom and discharge along the top, each curve in the
// colour of its own axis, and a dashed line at each outlet's invert or crest.

#include "pond/basin_table.h"
#include "platform/graphics_screen.h"

namespace kovril {

// Sets the screen to EGA and draws the curves of `table`.
void draw_rating_curves(GraphicsScreen& screen, const PondDescription& pond, const BasinTable& table);


}  // namespace kovril
