#include "graphics/plot_fixture.h"

#include "routing/basin_files.h"

namespace kovril::test {

RoutingResults results_of(const std::vector<RoutingRecord>& records) {
  RoutingResults results;
  float max_volume = 0, max_inflow = 0, max_outflow = 0;
  for (const RoutingRecord& r : records) {
    const std::size_t k = results.count++;
    if (r.volume >= max_volume) max_volume = r.volume, results.max_volume_index = k;
    if (r.inflow > max_inflow) max_inflow = r.inflow, results.max_inflow_index = k;
    if (r.outflow > max_outflow) max_outflow = r.outflow, results.max_outflow_index = k;
    results.records.push_back(r);
  }
  return results;
}

RoutingResults fixture_run(float interval) {
  RoutingState state;
  read_hydrograph_file(fixture_path("graphics_inflow.txt"), state.hydrograph);
  read_stage_storage_file(fixture_path("graphics_storage.txt"), state.stage_storage);
  read_stage_discharge_file(fixture_path("graphics_discharge.txt"), state.stage_discharge);
  route(state, interval, [](const RoutingRecord&) {});
  return state.results;
}

IndexedImage image_of(const GraphicsScreen& screen) {
  IndexedImage image;
  image.width = screen.width();
  image.height = screen.height();
  image.pixels = screen.pixels();
  return image;
}

void PlotTest::plot(int item, float display, const RoutingResults& results) {
  ctx.shell.menu_choice = item;
  ctx.inputs.graphics_display = display;
  fake.press({space});
  draw_graph(ctx, results);
}

namespace {
char digit(std::uint8_t colour) { return "0123456789abcdef"[colour & 0x0F]; }
}  // namespace

std::string PlotTest::column(int x, int y0, int y1) const {
  std::string out;
  for (int y = y0; y <= y1; ++y) out += digit(screen.pixel(x, y));
  return out;
}

std::string PlotTest::row(int y, int x0, int x1) const {
  std::string out;
  for (int x = x0; x <= x1; ++x) out += digit(screen.pixel(x, y));
  return out;
}

std::string PlotTest::text(int row, int column, int length) const {
  std::string out;
  for (int c = column; c < column + length; ++c) out += static_cast<char>(screen.text_at(row, c).ch);
  return out;
}

}  // namespace kovril::test
