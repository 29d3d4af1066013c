// The navigator and the line editor together, as every form drives them.

#include <gtest/gtest.h>

#include "project/project_inputs.h"
#include "support/fake_platform.h"
#include "ui/form_field.h"
#include "ui/frame.h"
#include "ui/line_editor.h"
#include "ui/navigator.h"

namespace kovril {
namespace {

using namespace test;

// A form of three upper-cased fields on rows 6 to 8, values at column 40.
struct SmallForm {
  std::string fields[3];
  std::vector<Console> while_editing;

  NavResult run(Context& ctx) {
    Console& console = ctx.console();
    for (int i = 0; i < 3; ++i) write_at(console, 6 + i, 40, fields[i], colour::white, colour::black);
    std::int16_t nav_row = 6;
    for (;;) {
      const NavResult nav = navigate_fields(console, ctx.keyboard(), nav_row, 3, 6, 8, colour::white, colour::black);
      if (nav.outcome != NavOutcome::Edit) return nav;
      const int row = nav.row;
      std::string& field = fields[row - 6];
      console.color(colour::black, colour::cyan);
      console.locate(row, 40);
      field = upper_case(edit_text(ctx, 40, 40, field).text);
      write_at(console, row, 40, field, colour::white, colour::black);
      write_at(console, row, 3, " ", colour::white, colour::black);
      nav_row = static_cast<std::int16_t>(row + 1);
    }
  }
};

TEST(SmallFormTest, EditsMoveTheMarkerOnAndStoreTheBuffer) {
  FakePlatform fake;
  Context ctx(fake.platform);
  SmallForm form{{"one", "", "three"}, {}};
  fake.press({down, enter});  // edit row 7
  fake.type("abc");
  fake.press({enter, enter});  // row 8, ESC in the editor keeps its text
  fake.type("zz");
  fake.press({esc, enter, esc, space});  // row 8 again: the marker stays on the last field
  const NavResult last = form.run(ctx);
  EXPECT_EQ(form.fields[0], "one");
  EXPECT_EQ(form.fields[1], "ABC" + std::string(37, ' '));
  EXPECT_EQ(form.fields[2], "THREE" + std::string(35, ' '));
  EXPECT_EQ(last.outcome, NavOutcome::Accept);
  EXPECT_EQ(last.row, 8);
  EXPECT_EQ(fake.console.at(8, 3).ch, 0x10);
  EXPECT_EQ(fake.console.at(7, 3).ch, ' ');
  EXPECT_EQ(text_at(fake.console, 7, 40, 3), "ABC");
  EXPECT_TRUE(colours_are(fake.console, 7, 40, 40, colour::white, colour::black));

  // While row 7 was edited it showed black on cyan with the typed letters.
  const Console& typing = fake.keyboard.screens.at(5);
  EXPECT_EQ(text_at(typing, 7, 40, 3), "abc") << dump(typing);
  EXPECT_TRUE(colours_are(typing, 7, 40, 40, colour::black, colour::cyan));
  EXPECT_TRUE(typing.cursor_visible());
  EXPECT_EQ(typing.cursor_column(), 43);
}

}  // namespace
}  // namespace kovril
