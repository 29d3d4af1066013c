// The S and L keys of the main menu, through the whole program, on real files
// in a folder of the test's own.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <utility>

#include "app/program_fixture.h"
#include "app/screens.h"
#include "support/file_size_limit.h"
#include "project/input_data_file.h"

namespace kovril::test {
namespace {

namespace fs = std::filesystem;

constexpr Key key_s = Key::character('S');
constexpr Key key_l = Key::character('L');

// Every entry of the current folder (dot files too: the temporary file of a
// save begins with a dot), with the bytes of each regular file.
std::map<std::string, std::string> folder_contents() {
  std::map<std::string, std::string> contents;
  for (const fs::directory_entry& entry : fs::directory_iterator("."))
    contents[entry.path().filename().string()] =
        entry.is_regular_file() ? read_bytes(entry.path().string()) : std::string("<not a file>");
  return contents;
}

// A project unlike the start-up one, with text in the entry row of a table
// (never saved) and a release rate whose copy must follow the text.
ProjectInputs some_project() {
  ProjectInputs in;
  in.job_description = padded("Mill Creek, \"north\" basin");
  in.report_file = "MILL.RPT";
  in.drainage_area = "12.5";
  in.max_release_rate = "7.25";
  in.max_release_rate_value = 7.25f;
  in.id_curve_file_count = 1;
  in.id_curve_file(1) = "YEAR10.IDF";
  in.printout_interval = 2;
  in.graphics_display = 2;
  in.pre_areas.row_count = 2;
  in.pre_areas.row(1) = {padded("Meadow"), "      8.5", "  .25"};
  in.pre_areas.row(2) = {padded("entry row, typed"), "      1.0", ""};
  return in;
}

// What a test compares of the inputs in memory: every item the file holds,
// and what the file does not hold.
struct Snapshot {
  std::string file_text;
  std::string entry_row;
  float release_rate_value;
  bool operator==(const Snapshot&) const = default;
};
Snapshot snapshot(const ProjectInputs& in) {
  return {input_data_text(in), in.pre_areas.row(in.pre_areas.row_count).description, in.max_release_rate_value};
}
std::ostream& operator<<(std::ostream& out, const Snapshot& s) {
  return out << s.file_text << "[entry row " << s.entry_row << "] [value " << s.release_rate_value << "]";
}

// Each test runs in a new empty folder.
class InputFileTest : public ProgramInFolderTest {
 protected:
  // Answers the prompt of `menu_key` with `typed` and `last`; returns the
  // index of the first key after it, whose screen is what followed.
  std::size_t prompt(Key menu_key, std::string_view typed, Key last = enter) {
    fake.press({menu_key});
    fake.type(typed);
    fake.press({last});
    return next_key();
  }

  // Past the disclaimer, S and L each answered with ESC, ESC to leave, and
  // the run; the indexes of the keys read on the two prompts.
  std::pair<std::size_t, std::size_t> escape_both_prompts() {
    fake.press({enter});
    const std::size_t save_prompt = next_key() + 1;
    prompt(key_s, "", esc);
    const std::size_t load_prompt = next_key() + 1;
    prompt(key_l, "", esc);
    fake.press({esc});
    run();
    return {save_prompt, load_prompt};
  }

  // An input screen that stands for the user editing the project.
  void edit_on_item_1(std::function<void(ProjectInputs&)> edit) {
    program.actions.input_screens[0] = [edit](Program& p) {
      p.ctx.shell.screen_id = ScreenId::RunoffTables;
      edit(p.ctx.inputs);
    };
  }
};

void expect_prompt(const Console& s, const char* label, const std::string& offered) {
  EXPECT_EQ(text_at(s, 21, 2, 78), "\xDA" + std::string(32, '\xC4') + label + std::string(32, '\xC4') + "\xBF")
      << dump(s);
  EXPECT_EQ(text_at(s, 22, 2, 24), "\xB3 Enter Input Filename: ");
  EXPECT_EQ(text_at(s, 22, 26, 52), padded(offered, 52));
  EXPECT_EQ(text_at(s, 22, 78, 2), " \xB3");
  EXPECT_EQ(text_at(s, 23, 2, 78), "\xC0" + std::string(76, '\xC4') + "\xD9");
  for (int row = 21; row <= 23; row += 2) EXPECT_TRUE(colours_are(s, row, 2, 78, 0, 7)) << row;
  EXPECT_TRUE(colours_are(s, 22, 2, 24, 0, 7));
  EXPECT_TRUE(colours_are(s, 22, 26, 52, 15, 0));
  EXPECT_TRUE(colours_are(s, 22, 78, 2, 0, 7));
  EXPECT_TRUE(s.cursor_visible());
  EXPECT_EQ(s.cursor_row(), 22);
  EXPECT_EQ(s.cursor_column(), 26);
}

TEST_F(InputFileTest, ThePromptBoxOfEachKey) {
  const auto [save_prompt, load_prompt] = escape_both_prompts();
  expect_prompt(screen_before_key(save_prompt), "[SAVE INPUT]", "");
  expect_prompt(screen_before_key(load_prompt), "[LOAD INPUT]", "");
}

TEST_F(InputFileTest, SaveWritesTheFileAndOffersItsNameAgainInUpperCase) {
  ctx.inputs = some_project();
  edit_on_item_1([](ProjectInputs& in) { in.job_description = padded("edited after the first save"); });
  fake.press({enter, down, down});
  const std::size_t after_save = prompt(key_s, "proj.inp");
  fake.press({enter});  // item 1: the edit
  const std::size_t second_prompt = next_key() + 1;
  const std::size_t after_second_save = prompt(key_s, "");
  fake.press({esc});
  run();

  EXPECT_EQ(highlighted_item(screen_before_key(after_save)), 1) << dump(screen_before_key(after_save));
  expect_prompt(screen_before_key(second_prompt), "[SAVE INPUT]", "PROJ.INP");
  EXPECT_EQ(highlighted_item(screen_before_key(after_second_save)), 1);
  const auto files = folder_contents();
  ASSERT_EQ(files.size(), 1u) << "left in the folder: " << files.begin()->first;
  ASSERT_EQ(files.count("PROJ.INP"), 1u);
  EXPECT_EQ(files.at("PROJ.INP"), input_data_text(ctx.inputs));
  EXPECT_NE(files.at("PROJ.INP").find("edited after the first save"), std::string::npos);
  EXPECT_EQ(ctx.shell.screen_id, ScreenId::RunoffTables);
  EXPECT_EQ(ctx.shell.armed_trap, ErrorTrap::General);
}

TEST_F(InputFileTest, LoadBringsBackWhatWasSaved) {
  const ProjectInputs saved = some_project();
  ctx.inputs = saved;
  edit_on_item_1([](ProjectInputs& in) {
    in = ProjectInputs{};
    in.report_file = "OTHER.RPT";
    in.max_release_rate_value = 99;
    in.pre_areas.row_count = 3;
  });
  fake.press({enter});
  prompt(key_s, "proj.inp");
  fake.press({enter, down, down});  // item 1 changes everything; the highlight goes to item 3
  const std::size_t load_prompt = next_key() + 1;
  const std::size_t after_load = prompt(key_l, "");
  fake.press({esc});
  run();

  expect_prompt(screen_before_key(load_prompt), "[LOAD INPUT]", "PROJ.INP");
  EXPECT_EQ(highlighted_item(screen_before_key(after_load)), 1) << dump(screen_before_key(after_load));
  EXPECT_EQ(input_data_text(ctx.inputs), input_data_text(saved));
  EXPECT_EQ(ctx.inputs.max_release_rate_value, 7.25f);
  EXPECT_EQ(ctx.inputs.pre_areas.row_count, 2);
  // The entry row was not saved: it is blank after the load.
  EXPECT_EQ(ctx.inputs.pre_areas.row(2).description, "");
  EXPECT_EQ(ctx.shell.screen_id, ScreenId::RunoffTables);
  EXPECT_EQ(ctx.shell.armed_trap, ErrorTrap::General);
}

TEST_F(InputFileTest, NamesAreFoundWhateverTheCaseOfTheirLettersOnDisk) {
  write_bytes("Proj.Inp", input_data_text(some_project()));
  ::chmod("Proj.Inp", 0640);
  fake.press({enter});
  prompt(key_l, "proj.inp");
  fake.press({enter});  // item 1, whose screen changes the report file name
  edit_on_item_1([](ProjectInputs& in) { in.report_file = "CHANGED.RPT"; });
  prompt(key_s, "");
  fake.press({esc});
  run();

  EXPECT_EQ(ctx.inputs.drainage_area, "12.5");
  const auto files = folder_contents();
  ASSERT_EQ(files.size(), 1u) << files.rbegin()->first;
  ASSERT_EQ(files.count("Proj.Inp"), 1u);
  EXPECT_EQ(files.at("Proj.Inp"), input_data_text(ctx.inputs));
  EXPECT_NE(files.at("Proj.Inp").find("CHANGED.RPT"), std::string::npos);
  // The replaced file keeps its permissions.
  struct stat st {};
  ASSERT_EQ(::stat("Proj.Inp", &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST_F(InputFileTest, ASaveIntoAFolderNamedInOtherLettersGoesIntoIt) {
  fs::create_directory("data");
  fake.press({enter});
  prompt(key_s, "data/new.inp");
  fake.press({esc});
  run();
  EXPECT_EQ(folder_contents(), (std::map<std::string, std::string>{{"data", "<not a file>"}}));
  EXPECT_EQ(read_bytes("data/NEW.INP"), input_data_text(ctx.inputs));
}

TEST_F(InputFileTest, SavingUnderALinkedNameReplacesTheFileTheLinkNames) {
  fs::create_directory("shared");
  write_bytes("shared/PROJ.INP", "old\r\n");
  fs::create_symlink("shared/PROJ.INP", "PROJ.INP");
  fake.press({enter});
  prompt(key_s, "proj.inp");
  fake.press({esc});
  run();
  EXPECT_TRUE(fs::is_symlink("PROJ.INP"));
  EXPECT_EQ(read_bytes("shared/PROJ.INP"), input_data_text(ctx.inputs));
  EXPECT_EQ(fs::directory_iterator("shared")->path().filename(), "PROJ.INP");
}

TEST_F(InputFileTest, ANewFileGetsThePermissionsTheUmaskAllows) {
  const mode_t old_mask = ::umask(022);
  fake.press({enter});
  prompt(key_s, "new.inp");
  fake.press({esc});
  run();
  ::umask(old_mask);
  struct stat st {};
  ASSERT_EQ(::stat("NEW.INP", &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0644u);
}

struct CancelCase {
  const char* name;
  Key menu_key;
  std::string typed;
  Key last;
};

void PrintTo(const CancelCase& c, std::ostream* out) { *out << c.name; }

class CancelledPromptTest : public InputFileTest, public ::testing::WithParamInterface<CancelCase> {};

TEST_P(CancelledPromptTest, WritesAndReadsNothingAndKeepsTheHighlight) {
  const CancelCase& c = GetParam();
  write_bytes("OLD.INP", "an old file, not an input data file\r\n");
  ctx.inputs = some_project();
  const Snapshot before = snapshot(ctx.inputs);
  fake.press({enter, down, down});
  const std::size_t after = prompt(c.menu_key, c.typed, c.last);
  fake.press({esc});
  run();

  EXPECT_EQ(highlighted_item(screen_before_key(after)), 3) << dump(screen_before_key(after));
  EXPECT_EQ(ctx.shell.screen_id, ScreenId::InflowHydrographForm);
  EXPECT_EQ(snapshot(ctx.inputs), before);
  EXPECT_EQ(folder_contents(), (std::map<std::string, std::string>{{"OLD.INP", "an old file, not an input data file\r\n"}}));
  EXPECT_TRUE(fake.speaker.tones.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Keys, CancelledPromptTest,
    ::testing::Values(CancelCase{"SaveEsc", key_s, "", esc}, CancelCase{"SaveEscAfterAName", key_s, "old.inp", esc},
                      CancelCase{"SaveBlankName", key_s, "", enter}, CancelCase{"SaveBlanks", key_s, "    ", enter},
                      CancelCase{"LoadEsc", key_l, "old.inp", esc}, CancelCase{"LoadBlanks", key_l, "   ", enter}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(InputFileTest, EscAtThePromptKeepsTheNameOfferedLastAndItsFile) {
  write_bytes("PROJ.INP", "kept\r\n");
  ctx.shell.input_file_name = "PROJ.INP";
  const std::size_t load_prompt = escape_both_prompts().second;
  expect_prompt(screen_before_key(load_prompt), "[LOAD INPUT]", "PROJ.INP");
  EXPECT_EQ(read_bytes("PROJ.INP"), "kept\r\n");
}

struct FailureCase {
  const char* name;
  Key menu_key;
  std::string typed;
  std::map<std::string, std::string> files;  // the folder before the operation
  std::vector<BoxRun> row21, row22;  // from column 15
  std::function<void(Program&)> arrange = [](Program&) {};  // more set-up
};

void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }

class FailedOperationTest : public InputFileTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(FailedOperationTest, IsReportedUnderTheFileNameAndChangesNothing) {
  const FailureCase& c = GetParam();
  for (const auto& [name, bytes] : c.files) write_bytes(name, bytes);
  c.arrange(program);
  const auto folder_before = folder_contents();
  ctx.inputs = some_project();
  const Snapshot before = snapshot(ctx.inputs);
  rlimit size_limit_before{};
  ::getrlimit(RLIMIT_FSIZE, &size_limit_before);
  fake.press({enter, down, down});
  const std::size_t error_box = prompt(c.menu_key, c.typed);
  fake.press({space, esc});
  run();

  const Console& box = screen_before_key(error_box);
  EXPECT_EQ(text_at(box, 21, 3, 12), "E R R O R : ") << dump(box);
  EXPECT_TRUE(colours_are(box, 21, 3, 12, 0, 4));
  expect_box_runs(box, 21, 15, c.row21);
  expect_box_runs(box, 22, 15, c.row22);
  EXPECT_EQ(fake.speaker.tones.size(), 1u);
  EXPECT_EQ(highlighted_item(screen_before_key(error_box + 1)), 3) << dump(screen_before_key(error_box + 1));
  EXPECT_EQ(snapshot(ctx.inputs), before);
  EXPECT_EQ(folder_contents(), folder_before);
  rlimit size_limit_after{};
  ::getrlimit(RLIMIT_FSIZE, &size_limit_after);
  EXPECT_EQ(size_limit_after.rlim_cur, size_limit_before.rlim_cur);
}

std::vector<BoxRun> cannot_access(const std::string& name) {
  return {{"Cannot access ", 7}, {name, 15}, {".", 7}};
}
std::vector<BoxRun> check_for_bad_data() { return {{"Check for bad data or blank lines at end of file.", 7}}; }

// A whole input data file of another project, changed by `edit`.
std::string other_project_file(const std::function<void(std::string&)>& edit = [](std::string&) {}) {
  ProjectInputs other;
  other.report_file = "OTHER.RPT";
  other.drainage_area = "3";
  other.graphics_display = 3;
  std::string text = input_data_text(other);
  edit(text);
  return text;
}

std::function<void(Program&)> make_folder(const char* name) {
  return [name](Program&) { fs::create_directory(name); };
}

const std::string old_file = "the old file, kept byte for byte\r\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, FailedOperationTest,
    ::testing::Values(
        FailureCase{"LoadOfAMissingFile", key_l, "missing.inp", {{"PROJ.INP", old_file}},
                    {{"MISSING.INP", 15}, {" not found!", 7}},
                    {{"Check input filename for typing errors.", 7}}},
        FailureCase{"LoadOfAFileThatEndsEarly", key_l, "short.inp",
                    {{"SHORT.INP", other_project_file([](std::string& text) { text.resize(text.size() - 5); })}},
                    {{"SHORT.INP", 15}, {" appears to be corrupted!", 7}}, check_for_bad_data()},
        FailureCase{"LoadOfADisplayOutOfRange", key_l, "bad.inp",
                    {{"BAD.INP", other_project_file([](std::string& text) { text.replace(text.size() - 5, 5, " 4 \r\n"); })}},
                    {{"BAD.INP", 15}, {" appears to be corrupted!", 7}}, check_for_bad_data()},
        FailureCase{"LoadOfARowCountOutOfRange", key_l, "bad.inp",
                    {{"BAD.INP", other_project_file([](std::string& text) { text.replace(0, 3, " 13 "); })}},
                    {{"BAD.INP", 15}, {" appears to be corrupted!", 7}}, check_for_bad_data()},
        FailureCase{"LoadOfAFolder", key_l, "sub", {}, {{"Path/File access error!", 7}}, cannot_access("SUB"),
                    make_folder("SUB")},
        FailureCase{"LoadOfAFifo", key_l, "fifo.inp", {}, {{"Path/File access error!", 7}}, cannot_access("FIFO.INP"),
                    [](Program&) { ::mkfifo("FIFO.INP", 0600); }},
        FailureCase{"LoadOfADevice", key_l, "/dev/zero", {}, {{"Path/File access error!", 7}},
                    cannot_access("/DEV/ZERO")},
        FailureCase{"LoadOfAFileFarTooLarge", key_l, "large.inp",
                    {{"LARGE.INP", other_project_file() + std::string(InputFile::input_size_limit, ' ')}},
                    {{"LARGE.INP", 15}, {" appears to be corrupted!", 7}}, check_for_bad_data()},
        FailureCase{"SaveIntoAMissingFolder", key_s, "nodir/proj.inp", {{"PROJ.INP", old_file}},
                    {{"Path not found!", 7}}, cannot_access("NODIR/PROJ.INP")},
        FailureCase{"SaveThroughARegularFile", key_s, "file.txt/proj.inp", {{"FILE.TXT", old_file}},
                    {{"Path not found!", 7}}, cannot_access("FILE.TXT/PROJ.INP")},
        FailureCase{"SaveOntoAFolder", key_s, "sub", {}, {{"Path/File access error!", 7}}, cannot_access("SUB"),
                    make_folder("SUB")},
        FailureCase{"SaveToAFullDisk", key_s, "/dev/full", {{"PROJ.INP", old_file}}, {{"Disk full!", 7}},
                    cannot_access("/DEV/FULL")},
        FailureCase{"SaveThatFailsHalfWay", key_s, "proj.inp", {{"PROJ.INP", old_file}}, {{"Disk full!", 7}},
                    cannot_access("PROJ.INP"),
                    [](Program& p) {
                      p.actions.save = [](Program& q) {
                        const FileSizeLimit limit(64);
                        save_inputs(q);
                      };
                    }}),
    [](const auto& test) { return std::string(test.param.name); });

// A long name is shortened from the left so that the box's texts end at
// column 78: the box's right border (column 79), the frame and the rows below
// stay whole, on this screen and on the ones after it.
TEST_F(InputFileTest, ALongFileNameInTheErrorBoxLeavesTheBoxAndTheFrameWhole) {
  const std::string long_name = std::string(44, 'L') + ".INP";             // 48 characters
  const std::string long_path = "NODIR/" + std::string(42, 'P') + ".INP";  // 52
  write_bytes("S.INP", "");
  write_bytes(long_name, "");
  fake.press({enter});
  const std::size_t short_box = prompt(key_l, "s.inp");
  fake.press({space});
  const std::size_t long_box = prompt(key_l, long_name);
  fake.press({space});
  const std::size_t path_box = prompt(key_s, long_path);
  fake.press({space, esc});
  run();

  const Console& reference = screen_before_key(short_box);
  struct Case {
    std::size_t box;
    std::string row21, row22;  // columns 15 to 78
  };
  const Case cases[] = {
      {long_box, "..." + long_name.substr(12) + " appears to be corrupted!",
       padded("Check for bad data or blank lines at end of file.", 64)},
      {path_box, padded("Path not found!", 64), "Cannot access ..." + long_path.substr(6) + "."},
  };
  for (const Case& c : cases) {
    const Console& box = screen_before_key(c.box);
    EXPECT_EQ(text_at(box, 21, 15, 64), c.row21) << dump(box);
    EXPECT_EQ(text_at(box, 22, 15, 64), c.row22);
    for (int row = 20; row <= 23; ++row) {
      EXPECT_EQ(text_at(box, row, 79, 1), row == 20 ? "\xBF" : row == 23 ? "\xD9" : "\xB3") << "row " << row;
    }
    for (int row = 1; row <= 25; ++row) {
      for (int column = 1; column <= 80; ++column) {
        const bool text_cell = (row == 21 || row == 22) && column >= 15 && column <= 78;
        if (text_cell) continue;
        EXPECT_EQ(box.at(row, column), reference.at(row, column)) << "row " << row << " column " << column;
      }
    }
    // The menu after the key is drawn on a whole frame.
    const Console& menu = screen_before_key(c.box + 1);
    EXPECT_EQ(highlighted_item(menu), highlighted_item(screen_before_key(short_box + 1))) << dump(menu);
    for (int row = 2; row <= 24; ++row) {
      EXPECT_EQ(menu.at(row, 1), reference.at(row, 1)) << "row " << row;
      EXPECT_EQ(menu.at(row, 80), reference.at(row, 80)) << "row " << row;
    }
  }
}

}  // namespace
}  // namespace kovril::test
