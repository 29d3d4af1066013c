#include "rational/modified_rational_screen.h"

#include <optional>
#include <string>
#include <string_view>

#include "rational/detention_report.h"
#include "rational/modified_rational.h"
#include "report/report_screen.h"
#include "ui/file_trap.h"
#include "ui/frame.h"
#include "ui/framed_table.h"

namespace kovril {

namespace {

void draw_heading(Console& console) {
  const std::string lines[] = {
      " STORM         AVERAGE       MAXIMUM       REQUIRED",
      "DURATION       INFLOW        RELEASE       DETENTION",
      " (min)          (cfs)         (cfs)         (cu ft)",
      repeat(0xC4, 8) + std::string(7, ' ') + repeat(0xC4, 7) + std::string(7, ' ') + repeat(0xC4, 7) +
          std::string(7, ' ') + repeat(0xC4, 9),
  };
  for (int i = 0; i < 4; ++i) write_at(console, 3 + i, 13, lines[i], colour::white, colour::black);
}

class RationalScreen final : public RationalSink {
 public:
  explicit RationalScreen(Context& ctx) : ctx_(ctx), console_(ctx.console()) {}

  void opening_file(const std::string& name) override { file_trap_.emplace(ctx_, name); }
  // The form gives way to the table once the curve is read.
  void file_read() override {
    file_trap_.reset();
    clear_work_area(console_);
  }
  void report_begun() override {
    draw_heading(console_);
    show_processing_line(ctx_);
    console_.color(colour::light_grey, colour::black);
    console_.set_scroll_region(7, 23);
  }
  // The screen's duration column is one position wider than the report's:
  // the report's text one blank further right, unless its duration did not
  // fit (a "%" first), when the screen's wider picture may hold it.
  void row(const ModifiedRationalRow& row, std::string_view numbers) override {
    if (!first_) console_.line_end();
    first_ = false;
    std::string text;
    if (!numbers.starts_with('%')) {
      text = ' ';
      text += numbers;
    } else {
      text = detention_row_numbers(row, "############");
    }
    show_framed_row(console_, 9, text);
  }
  void rows_done(const ModifiedRationalResult& result) override {
    if (!first_) console_.line_end();
    show_framed_end_lines(console_, "    END OF COMPUTATIONS -- MAXIMUM VOLUME =", result.max_volume,
                          result.max_volume_time);
  }
  void report_done(const ModifiedRationalResult&) override { press_any_key(ctx_.console(), ctx_.keyboard()); }

 private:
  Context& ctx_;
  std::optional<FileTrap> file_trap_;  // while a named file is opened and read
  Console& console_;
  bool first_ = true;
};

}  // namespace

void show_modified_rational(Context& ctx) {
  RationalScreen screen(ctx);
  run_modified_rational(ctx.inputs, trim(ctx.inputs.id_curve_file(1)), trim(ctx.inputs.hydrograph_file),
                        report_target(ctx), screen);
}

}  // namespace kovril
