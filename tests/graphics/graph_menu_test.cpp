// The graph menu inside the whole program: its keys, its highlight, a plot
// and its key, and the errors a plot can raise.

#include "app/program_fixture.h"
#include "graphics/graph_menu.h"
#include "graphics/plot_fixture.h"

namespace kovril::test {
namespace {

// The highlighted graph on a screen, 0 when none is, -1 for more than one.
int highlighted_graph(const Console& screen) {
  int found = 0;
  for (int item = 1; item <= 4; ++item)
    if (screen.at(10 + item, 28).ch == 0x10) found = found ? -1 : item;
  return found;
}

class GraphMenuTest : public ProgramTest {
 protected:
  GraphMenuTest() {
    program.actions.graph_menu = [](Program& p) { run_graph_menu(p.ctx, p.routing.results); };
    fake.keyboard.watch(fake.graphics);
  }
  // From the disclaimer to the graph menu: item 5 of the main menu.
  void open_graph_menu() { fake.press({enter, down, down, down, down, enter}); }
  static constexpr std::size_t first_graph_wait = 6;
};

TEST_F(GraphMenuTest, ShowsTheFourGraphsWithTheFirstHighlighted) {
  open_graph_menu();
  fake.press({esc, esc});
  run();
  const Console& menu = screen_before_key(first_graph_wait);
  const char* const names[] = {"   Time/Storage Graph   ", "   Time/Inflow Graph    ", "   Time/Outflow Graph   ",
                               " Inflow & Outflow Graph "};
  for (int item = 1; item <= 4; ++item) EXPECT_EQ(text_at(menu, 10 + item, 29, 24), names[item - 1]) << dump(menu);
  EXPECT_EQ(highlighted_graph(menu), 1);
  EXPECT_EQ(menu.at(11, 28), (Cell{0x10, 15, 0}));
  EXPECT_TRUE(colours_are(menu, 11, 29, 24, 15, 3));
  for (int row = 12; row <= 14; ++row) EXPECT_TRUE(colours_are(menu, row, 28, 25, 7, 0)) << row;
  EXPECT_EQ(menu.row_text(25), "  [ENTER]=Select \xFE [\x18\x19]=Up/Down \xFE [ESC]=Exit" + std::string(36, ' '));
  for (int row : {10, 15}) EXPECT_EQ(text_at(menu, row, 2, 78), std::string(78, ' ')) << row;
  EXPECT_EQ(ctx.shell.screen_id, ScreenId::GraphMenu);
  // ESC in the graph menu, then the main menu with item 5 highlighted.
  EXPECT_EQ(highlighted_item(screen_before_key(first_graph_wait + 1)), 5);
}

TEST_F(GraphMenuTest, ArrowsMoveTheHighlightWithoutWrappingAndOtherKeysDoNothing) {
  struct Step {
    Key key;
    int graph;
  };
  const Step steps[] = {
      {up, 1},   {down, 2}, {down, 3},   {down, 4}, {down, 4},
      {Key::character('x'), 4}, {space, 4}, {left, 4}, {home, 4}, {up, 3},
  };
  open_graph_menu();
  for (const Step& step : steps) fake.press({step.key});
  fake.press({esc, esc});
  run();
  for (std::size_t i = 0; i < std::size(steps); ++i) {
    const Console& screen = screen_before_key(first_graph_wait + 1 + i);
    EXPECT_EQ(highlighted_graph(screen), steps[i].graph) << "after step " << i << "\n" << dump(screen);
    const int row = 10 + steps[i].graph;
    EXPECT_TRUE(colours_are(screen, row, 29, 24, 15, 3)) << i;
  }
  EXPECT_EQ(ctx.shell.menu_choice, 5);  // the main menu took it back
}

TEST_F(GraphMenuTest, APlotAndItsKeyBringTheMenuBackWithTheSameGraph) {
  program.routing.results = fixture_run();
  open_graph_menu();
  fake.press({down, down, enter, space, esc, esc});
  run();
  const std::size_t plot_wait = first_graph_wait + 3;
  const GraphicsScreen& plot = fake.keyboard.graphics_screens.at(plot_wait);
  EXPECT_EQ(plot.mode(), GraphicsMode::Ega);
  EXPECT_EQ(plot.text_at(1, 11).ch, 'T');
  EXPECT_EQ(plot.text_at(8, 1).ch, 'O');  // OUTFLOW down the side
  const Console& again = screen_before_key(plot_wait + 1);
  EXPECT_EQ(fake.keyboard.graphics_screens.at(plot_wait + 1).mode(), GraphicsMode::Text);
  EXPECT_EQ(highlighted_graph(again), 3) << dump(again);
  EXPECT_EQ(text_at(again, 1, 15, 12), "KOVRIL v1.01");
  EXPECT_EQ(again.at(2, 1).ch, 0xDA);
  EXPECT_EQ(text_at(again, 25, 1, 17), "  [ENTER]=Select ");
  EXPECT_EQ(ctx.shell.armed_trap, ErrorTrap::General);
}

TEST_F(GraphMenuTest, PlotErrorsComeBackInTextModeToTheMainMenuWithItemFive) {
  struct Case {
    const char* what;
    RoutingResults results;
    int graph;
  };
  const Case cases[] = {
      {"before any routing run", RoutingResults{}, 1},
      {"after a run of one record", results_of({{0.01f, 3, 1, 2, 100}}), 2},
      {"two records at the same time", results_of({{5, 3, 1, 2, 100}, {5, 4, 1, 2, 100}}), 4},
      {"a scale value of 0", results_of({{0, 3, 1, 0, 100}, {1, 4, 1, 0, 100}}), 3},
  };
  for (const Case& c : cases) {
    FakePlatform platform;
    Program run_program_on(platform.platform);
    Program& p = run_program_on;
    p.actions.graph_menu = [](Program& q) { run_graph_menu(q.ctx, q.routing.results); };
    p.routing.results = c.results;
    platform.keyboard.watch(platform.graphics);
    platform.press({enter, down, down, down, down, enter});
    for (int i = 1; i < c.graph; ++i) platform.press({down});
    platform.press({enter, space, esc});
    run_scripted(p);
    const std::size_t box_wait = first_graph_wait + static_cast<std::size_t>(c.graph);
    const Console& box = platform.keyboard.screens.at(box_wait);
    EXPECT_EQ(platform.keyboard.graphics_screens.at(box_wait).mode(), GraphicsMode::Text) << c.what;
    EXPECT_EQ(text_at(box, 21, 3, 40), "E R R O R : A run-time error [code: 11 ]") << c.what << "\n" << dump(box);
    EXPECT_EQ(box.at(2, 1).ch, 0xDA) << c.what;  // the frame drawn anew
    EXPECT_EQ(text_at(box, 1, 15, 12), "KOVRIL v1.01") << c.what;
    EXPECT_EQ(platform.speaker.tones.size(), 1u) << c.what;
    const Console& menu = platform.keyboard.screens.at(box_wait + 1);
    EXPECT_EQ(highlighted_item(menu), 5) << c.what << "\n" << dump(menu);
    EXPECT_EQ(p.ctx.shell.armed_trap, ErrorTrap::Graphics) << c.what;  // until a form arms General
  }
}

}  // namespace
}  // namespace kovril::test
