#include <algorithm>
#include <cstring>
#include <string>

#include "app/program.h"
#include "project/numbers.h"
#include "ui/frame.h"

namespace kovril {

namespace {

constexpr int box_fg = colour::black;
constexpr int box_bg = colour::red;

// The last column a box text may take: the box's right border stands in
// column 79 and the frame in column 80.
constexpr int last_column = 78;

// Writes the pieces one after the other from (row, column), each in its
// foreground colour on red, cut at the last column.
struct Piece {
  std::string text;
  int fg;
};
void write_pieces(Console& console, int row, int column, std::initializer_list<Piece> pieces) {
  console.locate(row, column);
  for (const Piece& piece : pieces) {
    const auto room = static_cast<std::size_t>(std::max(0, last_column + 1 - column));
    const std::string text = piece.text.substr(0, room);
    console.color(piece.fg, box_bg);
    console.print(text);
    column += static_cast<int>(text.size());
  }
}

// A file name that leaves `others` characters of its row's text from column
// 15 to the last column: shortened from the left, "..." standing for what
// was cut, so that its end (the file's own name) still shows.
std::string fitted_name(const std::string& name, std::size_t others) {
  const std::size_t room = static_cast<std::size_t>(last_column - 15 + 1) - others;
  if (name.size() <= room) return name;
  return "..." + name.substr(name.size() - (room - 3));
}

void open_error_box(Context& ctx) {
  ctx.console().reset_scroll_region();
  // Files still open belong to the abandoned operation; unwinding closed them.
  draw_message_box(ctx.console(), 20, 23, box_fg, box_bg);
}

void general_report(Context& ctx, ErrorCode code) {
  Console& console = ctx.console();
  open_error_box(ctx);
  write_pieces(console, 21, 3,
               {{"E R R O R : ", colour::black},
                {"A run-time error ", colour::light_grey},
                {"[code:" + printed_number(static_cast<float>(code)) + "]", colour::white},
                {" has occured in KOVRIL.EXE.", colour::light_grey}});
  write_pieces(console, 22, 15, {{"Check all input/output file data.", colour::light_grey}});
}

constexpr const char* cannot_access_text = "Cannot access ";
constexpr const char* not_found_text = " not found!";
constexpr const char* corrupted_text = " appears to be corrupted!";

// What the file trap says on its two lines about a code; `name` is the
// file's name, shown in white.
void file_access_report(Context& ctx, ErrorCode code, const std::string& name) {
  Console& console = ctx.console();
  open_error_box(ctx);
  write_pieces(console, 21, 3, {{"E R R O R : ", colour::black}});
  const auto cannot_access = [&](const char* what) {
    write_pieces(console, 21, 15, {{what, colour::light_grey}});
    write_pieces(console, 22, 15,
                 {{cannot_access_text, colour::light_grey},
                  {fitted_name(name, std::strlen(cannot_access_text) + 1), colour::white},
                  {".", colour::light_grey}});
  };
  switch (code) {
    case ErrorCode::FileNotFound:
      write_pieces(console, 21, 15,
                   {{fitted_name(name, std::strlen(not_found_text)), colour::white},
                    {not_found_text, colour::light_grey}});
      write_pieces(console, 22, 15, {{"Check input filename for typing errors.", colour::light_grey}});
      break;
    case ErrorCode::DeviceIoError:
      cannot_access("Device I/O error!");
      break;
    case ErrorCode::PermissionDenied:
      cannot_access("Permission denied!");
      break;
    case ErrorCode::DiskNotReady:
      cannot_access("Drive not ready!");
      break;
    case ErrorCode::DiskMediaError:
      cannot_access("Disk-media error!");
      break;
    case ErrorCode::PathFileAccessError:
      cannot_access("Path/File access error!");
      break;
    case ErrorCode::PathNotFound:
      cannot_access("Path not found!");
      break;
    case ErrorCode::DiskFull:
      cannot_access("Disk full!");
      break;
    default:
      write_pieces(console, 21, 15,
                   {{fitted_name(name, std::strlen(corrupted_text)), colour::white},
                    {corrupted_text, colour::light_grey}});
      write_pieces(console, 22, 15,
                   {{"Check for bad data or blank lines at end of file.", colour::light_grey}});
      break;
  }
}

}  // namespace

void report_run_time_error(Context& ctx, const RunTimeError& error) {
  const ErrorCode code = error.code();
  switch (ctx.shell.armed_trap) {
    case ErrorTrap::FileAccess: {
      // A reader's error names its own file; an error that names none is
      // about the file the trap was armed for.
      const auto* file_error = dynamic_cast<const FileError*>(&error);
      file_access_report(ctx, code, file_error ? file_error->file() : ctx.shell.error_file_name);
      break;
    }
    case ErrorTrap::Graphics:
      // Back to the text screen with its frame before the box is drawn.
      ctx.platform.graphics.set_mode(GraphicsMode::Text);
      draw_frame(ctx.console());
      general_report(ctx, code);
      break;
    case ErrorTrap::General:
    case ErrorTrap::None:  // before any form is opened: reported the same way
      general_report(ctx, code);
      break;
  }
  // 800 Hz for 2 clock ticks, about 0.11 s, as the prompt bar comes up.
  ctx.platform.speaker.tone(800, 2);
  press_any_key(ctx.console(), ctx.keyboard());
}

void report_run_time_error(Context& ctx, ErrorCode code) { report_run_time_error(ctx, RunTimeError(code)); }

}  // namespace kovril
