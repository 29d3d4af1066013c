#pragma once
// The time of concentration/flows form.

#include "drainage/drainage_state.h"
#include "ui/context.h"

namespace kovril {

// Edits the basin data and the curve file list; a complete Accept runs the
// flow computation and its report.
void run_flows_form(Context& ctx, DrainageState& drainage);

// The walk down the curve file list from row 18; sets id_curve_file_count.
void edit_curve_file_list(Context& ctx);

}  // namespace kovril
