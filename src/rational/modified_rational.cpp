#include "rational/modified_rational.h"

#include <cmath>

#include "project/numbers.h"
#include "rational/detention_report.h"
#include "ui/frame.h"
#include "ui/framed_table.h"

namespace kovril {

namespace {

constexpr float seconds_per_minute = 60;
constexpr float half = 0.5f;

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

}  // namespace

ModifiedRationalResult compute_modified_rational(const RationalInputs& in, const IdCurve& curve,
                                                 const std::function<void(const ModifiedRationalRow&)>& on_row) {
  ModifiedRationalResult result;
  const float last = curve.last_duration;
  for (float t = std::floor(in.tc); t <= last; t = single(double(t) + 1)) {
    ModifiedRationalRow row;
    row.storm_duration = t;
    row.release_rate = in.qout;
    const float i = intensity_at(curve, t);  // in/hr
    row.average_inflow = single(double(in.c) * i * in.area);
    row.required_detention =
        single(double(t) * row.average_inflow * seconds_per_minute -
               (double(t) + in.tc) * half * in.qout * seconds_per_minute);
    if (row.required_detention > result.max_volume && row.average_inflow > in.qout)
      result = ModifiedRationalResult{row.required_detention, t, row.average_inflow};
    on_row(row);
  }
  return result;
}

void run_modified_rational(Context& ctx, IdCurve& curve) {
  Console& console = ctx.console();
  read_id_curve(ctx, curve, 1);
  clear_work_area(console);
  DetentionReport report(ctx);
  report.begin();
  draw_heading(console);
  show_processing_line(ctx);
  console.color(colour::light_grey, colour::black);
  console.set_scroll_region(7, 23);

  const ProjectInputs& inputs = ctx.inputs;
  const auto value = [](const std::string& text) { return single(text_value(text)); };
  const RationalInputs in{value(inputs.time_of_concentration), value(inputs.max_release_rate),
                          value(inputs.drainage_area), value(inputs.post_runoff_coefficient)};
  ctx.inputs.max_release_rate_value = in.qout;

  bool first = true;
  const ModifiedRationalResult result = compute_modified_rational(in, curve, [&](const ModifiedRationalRow& row) {
    if (!first) console.line_end();
    first = false;
    show_framed_row(console, 9,
                    number_picture(row.storm_duration, "############") +
                        number_picture(row.average_inflow, "###########.##") +
                        number_picture(row.release_rate, "###########.##") +
                        number_picture(row.required_detention, "#############.##"));
    report.add_row(row);
  });
  if (!first) console.line_end();
  show_framed_end_lines(console, "    END OF COMPUTATIONS -- MAXIMUM VOLUME =", result.max_volume,
                        result.max_volume_time);
  report.finish(result);
  press_any_key(ctx);
  write_inflow_hydrograph_file(ctx, in.tc, result);
}

}  // namespace kovril
