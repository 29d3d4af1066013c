#include <gtest/gtest.h>

#include "app/program_fixture.h"
#include "platform/run_time_error.h"

namespace kovril::test {
namespace {

void expect_error_box(const Console& screen) {
  EXPECT_EQ(text_at(screen, 20, 2, 78), "\xDA" + std::string(76, '\xC4') + "\xBF") << dump(screen);
  EXPECT_EQ(text_at(screen, 23, 2, 78), "\xC0" + std::string(76, '\xC4') + "\xD9");
  for (int row = 20; row <= 23; ++row) {
    EXPECT_EQ(screen.at(row, 2).fg, 0);
    EXPECT_EQ(screen.at(row, 2).bg, 4);
  }
  EXPECT_EQ(screen.row_text(25), "  Press any key to continue..." + std::string(50, ' '));
  EXPECT_TRUE(colours_are(screen, 25, 1, 80, 0, 6));
}

TEST_F(ProgramTest, GeneralTrapReportsTheCodeAndReopensTheForm) {
  int opened = 0;
  program.actions.input_screens[3] = [&](Program& p) {
    p.ctx.shell.screen_id = ScreenId::DetentionBasinForm;
    p.ctx.inputs.stage_storage_file = "BASIN.STO";
    if (++opened == 1) raise_error(ErrorCode::DivisionByZero);
  };
  // disclaimer, three downs, ENTER on item 4, the key in the error box, ESC.
  fake.press({enter, down, down, down, enter, space, esc});
  run();
  const Console& box = screen_before_key(5);
  expect_error_box(box);
  expect_box_runs(box, 21, 3,
                  {{"E R R O R : ", 0},
                   {"A run-time error ", 7},
                   {"[code: 11 ]", 15},
                   {" has occured in KOVRIL.EXE.", 7}});
  expect_box_runs(box, 22, 15, {{"Check all input/output file data.", 7}});
  ASSERT_EQ(fake.speaker.tones.size(), 1u);
  EXPECT_EQ(fake.speaker.tones[0], (RecordingSpeaker::Tone{800, 2}));
  EXPECT_EQ(opened, 2);  // re-opened by the recovery pass
  EXPECT_EQ(ctx.inputs.stage_storage_file, "BASIN.STO");
  EXPECT_EQ(ctx.shell.recovering, 0);
  EXPECT_EQ(highlighted_item(screen_before_key(6)), 4);
}

TEST_F(ProgramTest, CodeFiveIsWrittenWithItsSignPosition) {
  program.actions.input_screens[0] = [first = true](Program& p) mutable {
    p.ctx.shell.screen_id = ScreenId::RunoffTables;
    if (first) {
      first = false;
      raise_error(ErrorCode::InvalidArgument);
    }
  };
  fake.press({enter, enter, space, esc});
  run();
  EXPECT_EQ(text_at(screen_before_key(2), 21, 3, 66),
            "E R R O R : A run-time error [code: 5 ] has occured in KOVRIL.EXE.");
}

TEST_F(ProgramTest, RecoveryReopensTheFormUnderItsKeyBar) {
  bool key_bar_on_reopen = false;
  int opened = 0;
  program.actions.input_screens[1] = [&](Program& p) {
    p.ctx.shell.screen_id = ScreenId::FlowsForm;
    if (++opened == 2)
      key_bar_on_reopen = p.ctx.console().row_text(25).substr(0, 9) == "  [SPACE]" &&
                          p.ctx.shell.armed_trap == ErrorTrap::General;
    if (opened == 1) {
      p.ctx.arm(ErrorTrap::FileAccess);
      raise_error(ErrorCode::FileNotFound);
    }
  };
  fake.press({enter, down, enter, space, esc});
  run();
  EXPECT_EQ(opened, 2);
  EXPECT_TRUE(key_bar_on_reopen);
}

TEST_F(ProgramTest, ErrorsOutsideTheInputScreensBringBackTheMenuOnly) {
  struct Case {
    const char* name;
    int downs;                                 // to the item started
    std::function<void(MenuActions&)> set_up;  // makes that item fail
    int item_after;
  };
  const Case cases[] = {
      {"graph menu", 4,
       [](MenuActions& a) {
         a.graph_menu = [](Program& p) {
           p.ctx.shell.screen_id = ScreenId::GraphMenu;
           p.ctx.arm(ErrorTrap::Graphics);
           raise_error(ErrorCode::DivisionByZero);
         };
       },
       5},
      {"printing", 5,
       [](MenuActions& a) {
         a.print_report = [](Program& p) {
           p.ctx.shell.screen_id = ScreenId::Printing;
           raise_error(ErrorCode::DeviceFault);
         };
       },
       6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakePlatform fake_platform;
    Program prog(fake_platform.platform);
    prog.ctx.shell.report_written = 1;
    c.set_up(prog.actions);
    fake_platform.press({enter});
    for (int i = 0; i < c.downs; ++i) fake_platform.press({down});
    fake_platform.press({enter, space, esc});
    run_scripted(prog);
    const auto& screens = fake_platform.keyboard.screens;
    const Console& box = screens.at(screens.size() - 2);
    expect_error_box(box);
    EXPECT_EQ(highlighted_item(screens.back()), c.item_after) << dump(screens.back());
  }
}

TEST_F(ProgramTest, GraphicsTrapRedrawsTheFrameBeforeTheBox) {
  program.actions.graph_menu = [](Program& p) {
    p.ctx.arm(ErrorTrap::Graphics);
    p.ctx.console().color(0, 0);
    p.ctx.console().clear();  // what a plot leaves behind
    raise_error(ErrorCode::DivisionByZero);
  };
  fake.press({enter, down, down, down, down, enter, space, esc});
  run();
  const Console& box = screen_before_key(6);
  EXPECT_EQ(text_at(box, 1, 15, 12), "KOVRIL v1.01") << dump(box);
  EXPECT_EQ(box.row_text(2).front(), '\xDA');
  expect_box_runs(box, 21, 32, {{"[code: 11 ]", 15}});
}

TEST_F(ProgramTest, SaveErrorKeepsTheHighlightAndTheInputsReadBefore) {
  program.actions.load = [](Program& p) {
    p.ctx.shell.screen_id = ScreenId::FileSaveLoad;
    p.ctx.shell.error_file_name = "PROJECT.INP";
    p.ctx.arm(ErrorTrap::FileAccess);
    p.ctx.inputs.report_file = "READ.RPT";
    raise_error(ErrorCode::InputPastEnd);
  };
  fake.press({enter, down, down, Key::character('l'), space, esc});
  run();
  const Console& box = screen_before_key(4);
  expect_box_runs(box, 21, 3, {{"E R R O R : ", 0}, {"PROJECT.INP", 15}, {" appears to be corrupted!", 7}});
  EXPECT_EQ(highlighted_item(screen_before_key(5)), 3);
  EXPECT_EQ(ctx.inputs.report_file, "READ.RPT");
}

TEST_F(ProgramTest, ErrorBeforeAnyTrapIsArmedIsReportedAsGeneral) {
  program.actions.save = [](Program& p) {
    p.ctx.shell.screen_id = ScreenId::FileSaveLoad;
    raise_error(ErrorCode::OutOfMemory);
  };
  ASSERT_EQ(ctx.shell.armed_trap, ErrorTrap::None);
  fake.press({enter, Key::character('S'), space, esc});
  run();
  expect_box_runs(screen_before_key(2), 21, 15, {{"A run-time error ", 7}, {"[code: 7 ]", 15}});
  EXPECT_EQ(highlighted_item(screen_before_key(3)), 1);
}

TEST(FileAccessTrapTest, MessagesByCode) {
  struct Case {
    ErrorCode code;
    std::vector<BoxRun> row21, row22;  // from column 15
  };
  const std::string n = "C:\\DATA\\BASIN.STO";
  const auto cannot = [&](const char* what) {
    return std::pair{std::vector<BoxRun>{{what, 7}}, std::vector<BoxRun>{{"Cannot access ", 7}, {n, 15}, {".", 7}}};
  };
  std::vector<Case> cases = {
      {ErrorCode::FileNotFound,
       {{n, 15}, {" not found!", 7}},
       {{"Check input filename for typing errors.", 7}}},
      {ErrorCode::InputPastEnd,
       {{n, 15}, {" appears to be corrupted!", 7}},
       {{"Check for bad data or blank lines at end of file.", 7}}},
      {ErrorCode::DivisionByZero,
       {{n, 15}, {" appears to be corrupted!", 7}},
       {{"Check for bad data or blank lines at end of file.", 7}}},
  };
  const std::pair<ErrorCode, const char*> access[] = {
      {ErrorCode::DeviceIoError, "Device I/O error!"},        {ErrorCode::PermissionDenied, "Permission denied!"},
      {ErrorCode::DiskNotReady, "Drive not ready!"},          {ErrorCode::DiskMediaError, "Disk-media error!"},
      {ErrorCode::PathFileAccessError, "Path/File access error!"}, {ErrorCode::PathNotFound, "Path not found!"},
  };
  for (auto [code, what] : access) {
    auto [r21, r22] = cannot(what);
    cases.push_back({code, r21, r22});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.code));
    FakePlatform fake;
    Context ctx(fake.platform);
    ctx.shell.error_file_name = n;
    ctx.arm(ErrorTrap::FileAccess);
    fake.press({enter});
    report_run_time_error(ctx, c.code);
    const Console& box = fake.keyboard.screens.at(0);
    expect_error_box(box);
    expect_box_runs(box, 21, 3, {{"E R R O R : ", 0}});
    expect_box_runs(box, 21, 15, c.row21);
    expect_box_runs(box, 22, 15, c.row22);
    ASSERT_EQ(fake.speaker.tones.size(), 1u);
  }
}

}  // namespace
}  // namespace kovril::test
