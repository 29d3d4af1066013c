#pragma once
// The input data file: every input of a project, one item a line, in a fixed
// order, so that a project can be saved and loaded again. Lines end in CR LF;
// a number stands as a printed number (" 3 "), a text as stored:
//
//   the predevelopment land-use table: its row count, then for each filled
//     row its description (40 characters), area (9) and c (5), a line each;
//   the postdevelopment land-use table, the same way;
//   the job description (40 characters, blanks kept);
//   the report output file; the drainage area; the overland flow length and
//     slope; the channel length, slope, width and depth; Manning's n; the
//     predevelopment and the postdevelopment runoff coefficient;
//   the number of curve files, then the six curve file slots;
//   the inflow hydrograph file; the time of concentration; the maximum
//     release rate; the stage/storage file; the stage/discharge file;
//   the printout interval; the graphics display (1 EGA, 2 EGA/MONO, 3 CGA).

#include <string>

#include "project/project_inputs.h"
#include "project/text_input.h"

namespace kovril {

// The whole file as `save_inputs` writes it, lines ended by CR LF.
std::string input_data_text(const ProjectInputs& inputs);

// Reads a whole file into a copy of `current` and returns it: the caller
// takes it only when every item has been read. A file that ends early, or
// holds a value the writer never writes (a row count outside 1 to 12, a
// curve count outside 0 to 6, a display choice outside 1 to 3, a printout
// interval below 1, a line longer than its field), raises a run-time error
// that reports the file as corrupted. Rows of a table from its new row count
// on are blank.
// The errors are FileErrors with the line and the reason.
ProjectInputs read_input_data(TextInput& file, const ProjectInputs& current);

// Opens the file `name` and reads it so.
ProjectInputs load_input_data(const std::string& name, const ProjectInputs& current);

}  // namespace kovril
