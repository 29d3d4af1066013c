#include "drainage/flows_screen.h"

#include <optional>

#include "drainage/drainage_report.h"
#include "drainage/flows.h"
#include "project/numbers.h"
#include "report/report_screen.h"
#include "ui/file_trap.h"
#include "ui/frame.h"

namespace kovril {

namespace {

void draw_table_heads(Console& console) {
  console.color(colour::white, colour::black);
  const std::string heads[] = {
      "                  EXISTING   DEVELOPED   EXISTING  DEVELOPED    RUNOFF",
      "                  INTENSITY  INTENSITY    RUNOFF    RUNOFF     INCREASE",
      "     DESCRIPTION   (in/hr)    (in/hr)     (cfs)      (cfs)      (cfs)",
      std::string(5, ' ') + repeat(0xC4, 11) + "  " + repeat(0xC4, 9) + "  " + repeat(0xC4, 9) + "   " +
          repeat(0xC4, 8) + "  " + repeat(0xC4, 9) + "   " + repeat(0xC4, 8),
  };
  for (int i = 0; i < 4; ++i) {
    console.locate(8 + i, 4);
    console.print_line(heads[i]);
  }
  console.color(colour::light_grey, colour::black);
}

void show_time_line(Console& console, const char* label, float minutes, const char* picture) {
  console.locate(console.cursor_row(), 6);
  console.color(colour::light_grey, colour::black);
  console.print(label);
  console.color(colour::white, colour::black);
  console.print_line(number_picture(minutes, picture));
}

class FlowsScreen final : public FlowsSink {
 public:
  explicit FlowsScreen(Context& ctx) : ctx_(ctx) {}

  void opening_file(const std::string& name) override { file_trap_.emplace(ctx_, name); }
  void file_read() override { file_trap_.reset(); }
  void flow(const CurveFlow& flow) override {
    Console& console = ctx_.console();
    console.locate(console.cursor_row(), 6);
    console.print_line(flow_table_row(flow));
  }
  void flows_done(const FlowResults& times) override {
    Console& console = ctx_.console();
    console.line_end();
    show_time_line(console, "EXISTING TIME OF CONCENTRATION =", times.tc_existing, "#####.#");
    show_time_line(console, "DEVELOPED TIME OF CONCENTRATION =", times.tc_developed, "####.#");
    press_any_key(ctx_.console(), ctx_.keyboard());
  }

 private:
  Context& ctx_;
  std::optional<FileTrap> file_trap_;  // while a named file is opened and read
};

}  // namespace

void show_flows(Context& ctx, DrainageState& drainage) {
  clear_work_area(ctx.console());
  draw_table_heads(ctx.console());
  FlowsScreen screen(ctx);
  // The form takes what the peak flows hand on, also what was decided before
  // a failure stopped them.
  struct HandOn {
    Context& ctx;
    const DrainageState& drainage;
    ~HandOn() { apply_hand_off(drainage.hand_off, ctx.inputs); }
  } hand_on{ctx, drainage};
  compute_flows(ctx.inputs, drainage, report_target(ctx), listed_curve_files(ctx.inputs), screen);
  ctx.arm(ErrorTrap::General);
}

}  // namespace kovril
