// The predevelopment and postdevelopment land-use tables, typed through the
// program's own screens.

#include <gtest/gtest.h>

#include <cstring>

#include "drainage/drainage_screens.h"

namespace kovril::test::drainage {
namespace {

const char* const pre_title = "P R E D E V E L O P M E N T   R U N O F F   C O E F F I C I E N T S";
const char* const post_title = "P O S T D E V E L O P M E N T   R U N O F F   C O E F F I C I E N T S";

bool shows_title(const Console& screen, const char* title) {
  return text_at(screen, 6, 4, static_cast<int>(std::strlen(title))) == title;
}

using RunoffTablesTest = DrainageScreenTest;

TEST_F(RunoffTablesTest, ANewTableShowsOnlyItsEntryRowAndAcceptDoesNothing) {
  open_runoff_tables();
  const std::size_t fresh = next_key();
  press({space});
  const std::size_t after_accept = next_key();
  press({esc});
  const std::size_t post = next_key();
  run();

  const Console& table = screen_before_key(fresh);
  EXPECT_TRUE(shows_title(table, pre_title)) << dump(table);
  EXPECT_TRUE(colours_are(table, 6, 4, 67, 15, 0));
  EXPECT_EQ(text_at(table, 8, 4, 57), "Description                              Area (ac)      c");
  EXPECT_EQ(text_at(table, 9, 4, 59),
            std::string(11, '\xC4') + std::string(30, ' ') + std::string(9, '\xC4') + "    " + std::string(5, '\xC4'));
  EXPECT_TRUE(colours_are(table, 8, 4, 59, 7, 0));
  EXPECT_TRUE(colours_are(table, 9, 4, 59, 7, 0));
  for (int row = 10; row <= 23; ++row) EXPECT_EQ(text_at(table, row, 4, 76), std::string(76, ' ')) << row;
  EXPECT_EQ(marker_row(table), 10);
  EXPECT_EQ(table.at(10, 3), (Cell{0x10, 15, 0}));

  EXPECT_TRUE(same_cells(screen_before_key(after_accept), table)) << dump(screen_before_key(after_accept));
  EXPECT_TRUE(shows_title(screen_before_key(post), post_title)) << dump(screen_before_key(post));
  EXPECT_EQ(ctx.inputs.pre_areas.row_count, 1);
  EXPECT_EQ(ctx.inputs.drainage_area, "");
}

TEST_F(RunoffTablesTest, TypingPositiveAreaAndCoefficientIntoTheEntryRowAddsARow) {
  open_runoff_tables();
  type_table_row("Grass", "10", ".3");
  const std::size_t after_row = next_key();
  press({esc, esc});
  run();

  const AreaRow& row = ctx.inputs.pre_areas.row(1);
  EXPECT_EQ(ctx.inputs.pre_areas.row_count, 2);
  EXPECT_EQ(row.description, padded("Grass"));
  EXPECT_EQ(row.area, "       10");
  EXPECT_EQ(row.c, "   .3");
  const Console& screen = screen_before_key(after_row);
  EXPECT_EQ(marker_row(screen), 11) << dump(screen);
  EXPECT_EQ(text_at(screen, 10, 4, 59), padded("Grass") + " " + "       10" + "    " + "   .3");
  EXPECT_TRUE(colours_are(screen, 10, 4, 40, 15, 0));
  EXPECT_TRUE(colours_are(screen, 10, 45, 9, 15, 0));
  EXPECT_TRUE(colours_are(screen, 10, 58, 5, 15, 0));
  EXPECT_EQ(text_at(screen, 11, 4, 60), std::string(60, ' '));
}

struct EntryCase {
  const char* area;
  const char* c;
};
void PrintTo(const EntryCase& c, std::ostream* os) { *os << "area \"" << c.area << "\", c \"" << c.c << "\""; }

class EntryRowTest : public DrainageScreenTest, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(EntryRowTest, AnAreaOrCoefficientThatIsNotPositiveLeavesTheEntryRow) {
  open_runoff_tables();
  type_table_row("Grass", GetParam().area, GetParam().c);
  const std::size_t after_row = next_key();
  press({esc, esc});
  run();
  EXPECT_EQ(ctx.inputs.pre_areas.row_count, 1);
  EXPECT_EQ(marker_row(screen_before_key(after_row)), 10) << dump(screen_before_key(after_row));
}

INSTANTIATE_TEST_SUITE_P(RunoffTablesTest, EntryRowTest,
                         ::testing::Values(EntryCase{"10", "0"}, EntryCase{"abc", ".3"}, EntryCase{"10", ""},
                                           EntryCase{"", ".3"}, EntryCase{"-10", ".3"}, EntryCase{"10", "-.3"}),
                         [](const auto& test) { return "case" + std::to_string(test.index); });

TEST_F(RunoffTablesTest, NumberCellsAreStoredTrimmedAndRightAligned) {
  open_runoff_tables();
  type_table_row("Woods", "  2.5 ", ".3");
  press({esc, esc});
  run();
  EXPECT_EQ(ctx.inputs.pre_areas.row(1).area, "      2.5");
  EXPECT_EQ(ctx.inputs.pre_areas.row(1).c, "   .3");
  EXPECT_EQ(ctx.inputs.pre_areas.row(1).description, padded("Woods"));
}

TEST_F(RunoffTablesTest, AcceptShowsTheTotalsAndStoresThemIntoTheProject) {
  open_runoff_tables();
  type_table_row("Meadow", "10", ".3");
  type_table_row("Paving", "30", ".9");
  const auto [totals, post] = accept_and_run({space});

  const Console& screen = screen_before_key(totals);
  EXPECT_EQ(text_at(screen, 23, 6, 60), "TOTAL AREA =  40.00 ACRES; AVERAGE RUNOFF COEFFICIENT = 0.75") << dump(screen);
  EXPECT_TRUE(colours_are(screen, 23, 6, 12, 7, 0));
  EXPECT_TRUE(colours_are(screen, 23, 18, 7, 15, 0));
  EXPECT_TRUE(colours_are(screen, 23, 25, 36, 7, 0));
  EXPECT_TRUE(colours_are(screen, 23, 61, 5, 15, 0));
  EXPECT_EQ(text_at(screen, 25, 1, 30), "  Press any key to continue...");
  EXPECT_EQ(ctx.inputs.drainage_area, "40");
  EXPECT_EQ(ctx.inputs.pre_runoff_coefficient, ".75");
  EXPECT_EQ(ctx.inputs.post_runoff_coefficient, "");
  EXPECT_EQ(program.drainage.pre_totals.total_area, 40);
  EXPECT_EQ(program.drainage.pre_totals.average_coefficient, 0.75f);
  EXPECT_TRUE(shows_title(screen_before_key(post), post_title)) << dump(screen_before_key(post));
}

TEST_F(RunoffTablesTest, ThePostdevelopmentTableSetsOnlyItsCoefficient) {
  ctx.inputs.drainage_area = "40";
  open_runoff_tables();
  press({esc});
  type_table_row("Roofs", "5", ".9");
  type_table_row("Lawn", "15", ".3");
  press({space, space, esc});
  run();
  EXPECT_EQ(ctx.inputs.post_runoff_coefficient, ".45");
  EXPECT_EQ(ctx.inputs.drainage_area, "40");
  EXPECT_EQ(ctx.inputs.pre_runoff_coefficient, "");
  EXPECT_EQ(program.drainage.post_totals.total_area, 20);
}

TEST_F(RunoffTablesTest, TheEntryRowIsShownAndCountsInTheTotals) {
  AreaTable& pre = ctx.inputs.pre_areas;
  pre.row_count = 2;
  pre.row(1) = AreaRow{padded("Grass"), "       10", "   .3"};
  pre.row(2) = AreaRow{padded("Entry"), "       30", "    0"};  // no c: not a filled row
  open_runoff_tables();
  const std::size_t table = next_key();
  const std::size_t totals = accept_and_run({space}).first;
  EXPECT_EQ(text_at(screen_before_key(table), 11, 4, 59), padded("Entry") + " " + "       30" + "    " + "    0")
      << dump(screen_before_key(table));
  EXPECT_EQ(text_at(screen_before_key(totals), 23, 6, 60),
            "TOTAL AREA =  40.00 ACRES; AVERAGE RUNOFF COEFFICIENT = 0.08")
      << dump(screen_before_key(totals));
  EXPECT_EQ(ctx.inputs.drainage_area, "40");
  EXPECT_EQ(ctx.inputs.pre_runoff_coefficient, ".075");
}

TEST_F(RunoffTablesTest, ElevenRowsFillTheTable) {
  open_runoff_tables();
  for (int k = 1; k <= 12; ++k) type_table_row("Row " + std::to_string(k), std::to_string(k), k < 12 ? ".5" : ".8");
  const std::size_t full = next_key();
  const std::size_t totals = accept_and_run({space}).first;
  EXPECT_EQ(ctx.inputs.pre_areas.row_count, 12);
  const Console& screen = screen_before_key(full);
  EXPECT_EQ(marker_row(screen), 21) << dump(screen);
  EXPECT_EQ(text_at(screen, 21, 4, 59), padded("Row 12") + " " + "       12" + "    " + "   .8");
  EXPECT_EQ(ctx.inputs.pre_areas.row(12).area, "       12");
  // The twelfth row, never a filled row, still counts: (66 x .5 + 12 x .8) / 78.
  EXPECT_EQ(text_at(screen_before_key(totals), 23, 6, 60),
            "TOTAL AREA =  78.00 ACRES; AVERAGE RUNOFF COEFFICIENT = 0.55")
      << dump(screen_before_key(totals));
  EXPECT_EQ(ctx.inputs.drainage_area, "78");
}

TEST_F(RunoffTablesTest, EditingARowAboveTheEntryRowAddsNoRow) {
  open_runoff_tables();
  type_table_row("Grass", "10", ".3");
  press({up});
  type_table_row("Woods", "20", ".2");
  press({esc, esc});
  run();
  EXPECT_EQ(ctx.inputs.pre_areas.row_count, 2);
  EXPECT_EQ(ctx.inputs.pre_areas.row(1).description, padded("Woods"));
  EXPECT_EQ(ctx.inputs.pre_areas.row(1).area, "       20");
}

TEST_F(RunoffTablesTest, EscOnThePredevelopmentTableChangesNothingAndOpensThePostdevelopmentTable) {
  AreaTable& pre = ctx.inputs.pre_areas;
  pre.row_count = 2;
  pre.row(1) = AreaRow{padded("Grass"), "       10", "   .3"};
  ctx.inputs.drainage_area = "7";
  ctx.inputs.pre_runoff_coefficient = ".5";
  program.drainage.pre_totals = AreaTotals{7, 0.5f};
  open_runoff_tables();
  const std::size_t pre_table = next_key();
  press({esc});
  const std::size_t post = next_key();
  press({esc, esc});
  run();

  EXPECT_EQ(text_at(screen_before_key(pre_table), 10, 4, 59), padded("Grass") + " " + "       10" + "    " + "   .3");
  const Console& screen = screen_before_key(post);
  EXPECT_TRUE(shows_title(screen, post_title)) << dump(screen);
  EXPECT_EQ(text_at(screen, 10, 4, 60), std::string(60, ' '));
  EXPECT_EQ(marker_row(screen), 10);
  EXPECT_EQ(text_at(screen, 25, 1, 9), "  [SPACE]");
  EXPECT_EQ(ctx.inputs.drainage_area, "7");
  EXPECT_EQ(ctx.inputs.pre_runoff_coefficient, ".5");
  EXPECT_EQ(program.drainage.pre_totals.total_area, 7);
  EXPECT_EQ(program.drainage.pre_totals.average_coefficient, 0.5f);
  EXPECT_EQ(pre.row_count, 2);
}

TEST_F(RunoffTablesTest, AcceptWithEveryAreaClearedDividesByZeroAndBringsTheTableBack) {
  open_runoff_tables();
  type_table_row("Grass", "10", ".3");
  // Row 10 again: its area cleared, the other cells kept.
  press({up, enter, enter, del, del, enter, enter});
  const auto [error_box, reopened] = accept_and_run({space});

  const Console& box = screen_before_key(error_box);
  EXPECT_EQ(text_at(box, 21, 3, 67), "E R R O R : A run-time error [code: 11 ] has occured in KOVRIL.EXE.")
      << dump(box);
  EXPECT_EQ(ctx.inputs.pre_areas.row(1).area, std::string(9, ' '));
  EXPECT_EQ(ctx.inputs.drainage_area, "");
  ASSERT_EQ(fake.speaker.tones.size(), 1u);

  const Console& table = screen_before_key(reopened);
  EXPECT_TRUE(shows_title(table, pre_title)) << dump(table);
  EXPECT_EQ(marker_row(table), 10);
  EXPECT_EQ(text_at(table, 10, 4, 59), padded("Grass") + " " + std::string(9, ' ') + "    " + "   .3");
  EXPECT_EQ(ctx.shell.screen_id, ScreenId::RunoffTables);
}

}  // namespace
}  // namespace kovril::test::drainage
