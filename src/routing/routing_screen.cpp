#include "routing/routing_screen.h"

#include <optional>
#include <string_view>

#include "report/report_screen.h"
#include "ui/file_trap.h"
#include "ui/frame.h"
#include "ui/framed_table.h"

namespace kovril {

namespace {

void draw_heading(Console& console) {
  write_at(console, 3, 14, "TIME      INFLOW      STAGE    OUTFLOW      VOLUME", colour::white, colour::black);
  write_at(console, 4, 14, "(min)     (cfs)       (ft)      (cfs)       (cu ft)", colour::white, colour::black);
  write_at(console, 5, 14,
           repeat(0xC4, 5) + std::string(5, ' ') + repeat(0xC4, 6) + std::string(6, ' ') + repeat(0xC4, 5) +
               std::string(4, ' ') + repeat(0xC4, 7) + std::string(6, ' ') + repeat(0xC4, 7),
           colour::white, colour::black);
}

class RoutingScreen final : public RoutingSink {
 public:
  explicit RoutingScreen(Context& ctx) : ctx_(ctx), console_(ctx.console()) {}

  void opening_file(const std::string& name) override { file_trap_.emplace(ctx_, name); }
  void file_read() override { file_trap_.reset(); }
  void report_begun() override {
    clear_work_area(console_);
    draw_heading(console_);
    show_processing_line(ctx_);
    console_.color(colour::light_grey, colour::black);
    console_.set_scroll_region(6, 23);
  }
  void record(const RoutingRecord&, std::string_view table_line) override {
    if (++records_ > 1) console_.line_end();
    show_framed_row(console_, 11, table_line);
  }
  void records_done(const RoutingMaximum& maximum) override {
    if (records_ > 0) console_.line_end();
    show_framed_end_lines(console_, "    END OF SIMULATION -- MAXIMUM VOLUME =", maximum.volume, maximum.time);
  }
  void report_done(const RoutingMaximum&) override { press_any_key(ctx_.console(), ctx_.keyboard()); }

 private:
  Context& ctx_;
  std::optional<FileTrap> file_trap_;  // while a named file is opened and read
  Console& console_;
  int records_ = 0;
};

}  // namespace

void show_routing(Context& ctx, RoutingState& state) {
  RoutingScreen screen(ctx);
  run_routing(ctx.inputs.printout_interval, state, routing_files(ctx.inputs), report_target(ctx), screen);
}

}  // namespace kovril
