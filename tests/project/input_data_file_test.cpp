#include "project/input_data_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "platform/run_time_error.h"
#include "support/fake_platform.h"

namespace kovril {
namespace {

using test::right_aligned;

std::string crlf(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  EXPECT_EQ(start, text.size()) << "text after the last CR LF";
  return lines;
}

// The file of a project right after start-up.
std::vector<std::string> startup_lines() {
  std::vector<std::string> lines = {" 1 ", " 1 ", std::string(40, ' ')};
  lines.insert(lines.end(), 11, "");
  lines.push_back(" 0 ");
  lines.insert(lines.end(), 11, "");
  lines.insert(lines.end(), {" 1 ", " 1 "});
  return lines;
}

// Line indexes (from 0) in a file whose tables are empty.
constexpr std::size_t report_file_line = 3;
constexpr std::size_t drainage_area_line = 4;
constexpr std::size_t curve_count_line = 14;
constexpr std::size_t interval_line = 26;
constexpr std::size_t display_line = 27;

std::string field(std::string text, std::size_t width = 40) {
  text.resize(std::max(width, text.size()), ' ');
  return text;
}

// A project as the screens leave it (AsEdited: every value blank-filled to
// its field, text typed into the entry rows) and as loading its file gives it
// back (AsLoaded: values without the blanks at their ends, entry rows blank).
enum class Form { AsEdited, AsLoaded };

ProjectInputs project(Form form) {
  const auto value = [form](const std::string& text) {
    return form == Form::AsEdited ? field(text) : text.substr(text.find_first_not_of(' '));
  };
  ProjectInputs in;
  in.job_description = field("West Ridge, \"Phase 2\" basin");
  in.pre_areas.row_count = 4;
  const char* const pre[3][3] = {{"\"Lawn\", sandy soil", "2.75", ".35"},
                                 {"  roofs, paved", "1.5", ".95"},
                                 {"Woods \"A\"", "12", ".2"}};
  for (int k = 1; k <= 3; ++k) {
    AreaRow& row = in.pre_areas.row(k);
    row.description = field(pre[k - 1][0]);
    row.area = right_aligned(pre[k - 1][1], 9);
    row.c = right_aligned(pre[k - 1][2], 5);
  }
  in.post_areas.row_count = 12;
  for (int k = 1; k <= 11; ++k) {
    AreaRow& row = in.post_areas.row(k);
    row.description = field("Lot " + std::to_string(k) + ", block \"B\"");
    row.area = right_aligned(std::to_string(k) + ".25", 9);
    row.c = right_aligned("." + std::to_string(k + 10), 5);
  }
  if (form == Form::AsEdited) {
    in.pre_areas.row(4) = {field("half typed"), right_aligned("3", 9), ""};
    in.post_areas.row(12) = {field("never saved"), right_aligned("9", 9), right_aligned(".5", 5)};
  }
  in.report_file = value("DRAIN, \"WEST\".RPT");
  in.drainage_area = value("1,5");
  in.overland_length = value("  250");
  in.overland_slope = value("2.5 \"MIN\"");
  in.channel_length = value("1200");
  in.channel_slope = value(".015");
  in.channel_width = value("4");
  in.channel_depth = value("1.5");
  in.mannings_n = value(".035");
  in.pre_runoff_coefficient = value(".41");
  in.post_runoff_coefficient = value(".62");
  for (int slot = 1; slot <= 6; ++slot) in.id_curve_file(slot) = value("CURVES\\YEAR" + std::to_string(slot) + ".IDF");
  in.hydrograph_file = value("INFLOW.HYD");
  in.time_of_concentration = value("18.5");
  in.max_release_rate = value("12.5");
  in.stage_storage_file = value("BASIN.STO");
  in.stage_discharge_file = value("BASIN, 2.DIS");
  in.id_curve_file_count = 6;
  in.printout_interval = 5;
  in.graphics_display = 3;
  in.max_release_rate_value = 12.5f;
  return in;
}

// Every field by name, rows beyond the row counts included.
std::vector<std::pair<std::string, std::string>> fields(const ProjectInputs& in) {
  const auto number = [](float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(v));
    return std::string(text);
  };
  std::vector<std::pair<std::string, std::string>> out = {
      {"job_description", in.job_description},
      {"report_file", in.report_file},
      {"drainage_area", in.drainage_area},
      {"overland_length", in.overland_length},
      {"overland_slope", in.overland_slope},
      {"channel_length", in.channel_length},
      {"channel_slope", in.channel_slope},
      {"channel_width", in.channel_width},
      {"channel_depth", in.channel_depth},
      {"mannings_n", in.mannings_n},
      {"pre_runoff_coefficient", in.pre_runoff_coefficient},
      {"post_runoff_coefficient", in.post_runoff_coefficient},
      {"hydrograph_file", in.hydrograph_file},
      {"time_of_concentration", in.time_of_concentration},
      {"max_release_rate", in.max_release_rate},
      {"stage_storage_file", in.stage_storage_file},
      {"stage_discharge_file", in.stage_discharge_file},
      {"id_curve_file_count", number(in.id_curve_file_count)},
      {"printout_interval", number(in.printout_interval)},
      {"graphics_display", number(in.graphics_display)},
      {"max_release_rate_value", number(in.max_release_rate_value)},
  };
  for (std::size_t i = 0; i < in.id_curve_files.size(); ++i)
    out.emplace_back("id_curve_files[" + std::to_string(i) + "]", in.id_curve_files[i]);
  for (const auto& [name, table] : {std::pair{"pre", &in.pre_areas}, std::pair{"post", &in.post_areas}}) {
    out.emplace_back(std::string(name) + ".row_count", std::to_string(table->row_count));
    for (int k = 1; k <= max_area_rows; ++k) {
      const std::string row = std::string(name) + ".row(" + std::to_string(k) + ").";
      out.emplace_back(row + "description", table->row(k).description);
      out.emplace_back(row + "area", table->row(k).area);
      out.emplace_back(row + "c", table->row(k).c);
    }
  }
  return out;
}

void expect_same(const ProjectInputs& actual, const ProjectInputs& expected) {
  const auto a = fields(actual), e = fields(expected);
  ASSERT_EQ(a.size(), e.size());
  for (std::size_t i = 0; i < a.size(); ++i)
    EXPECT_EQ("[" + a[i].second + "]", "[" + e[i].second + "]") << a[i].first;
}

ProjectInputs read(std::string bytes, const ProjectInputs& current) {
  TextInput file(std::move(bytes));
  return read_input_data(file, current);
}

bool reported_as_corrupted(ErrorCode code) {
  // The file trap names these codes; every other one says the file is corrupted.
  for (ErrorCode named : {ErrorCode::FileNotFound, ErrorCode::DeviceIoError, ErrorCode::PermissionDenied,
                          ErrorCode::DiskNotReady, ErrorCode::DiskMediaError, ErrorCode::PathFileAccessError,
                          ErrorCode::PathNotFound})
    if (code == named) return false;
  return true;
}

TEST(InputDataFileTest, SavingTheStartUpInputsWritesTheTwentyEightLines) {
  const std::string text = input_data_text(ProjectInputs{});
  EXPECT_EQ(text, crlf(startup_lines()));
  EXPECT_EQ(lines_of(text).size(), 28u);
}

TEST(InputDataFileTest, TheStartUpFileGivesTheStartUpInputsBack) {
  // Read over a filled project: every item is replaced, and every table row
  // from row_count 1 on is blanked.
  expect_same(read(crlf(startup_lines()), project(Form::AsEdited)), ProjectInputs{});
}

TEST(InputDataFileTest, AFilledProjectComesBackExactlyButForTheBlanksAtTheEndsOfValues) {
  const std::string text = input_data_text(project(Form::AsEdited));
  const std::vector<std::string> lines = lines_of(text);
  ASSERT_EQ(lines.size(), 28u + 9u + 33u);
  EXPECT_EQ(lines[0], " 4 ");
  EXPECT_EQ(lines[1], field("\"Lawn\", sandy soil"));
  EXPECT_EQ(lines[2], "     2.75");
  EXPECT_EQ(lines[3], "  .35");
  EXPECT_EQ(lines[10], " 12 ");
  EXPECT_EQ(lines[44], field("West Ridge, \"Phase 2\" basin"));
  EXPECT_EQ(lines[45], field("DRAIN, \"WEST\".RPT"));
  EXPECT_EQ(lines[56], " 6 ");
  EXPECT_EQ(lines[68], " 5 ");
  EXPECT_EQ(lines[69], " 3 ");

  expect_same(read(text, ProjectInputs{}), project(Form::AsLoaded));
  // Loaded over itself, the entry rows that were never saved become blank.
  expect_same(read(text, project(Form::AsEdited)), project(Form::AsLoaded));
}

TEST(InputDataFileTest, AValueLineBeginningWithADoubleQuoteGivesTheTextUpToTheNextOne) {
  struct Case {
    std::string line, value;
  };
  const Case cases[] = {
      {"\"ABC.RPT\"", "ABC.RPT"},
      {"   \"A, B\" and more, after", "A, B"},
      {"\"UNCLOSED, STILL", "UNCLOSED, STILL"},
      {"\"\"", ""},
      {"\"  X  \"", "  X  "},
      {"A \"B\" C   ", "A \"B\" C"},
      {"  1,5  ", "1,5"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines = startup_lines();
    lines[report_file_line] = c.line;
    lines[drainage_area_line] = "7";
    const ProjectInputs in = read(crlf(lines), ProjectInputs{});
    EXPECT_EQ(in.report_file, c.value) << c.line;
    EXPECT_EQ(in.drainage_area, "7") << c.line;
  }
}

TEST(InputDataFileTest, FilesWithOtherLineEndsOrAnEndMarkerLoad) {
  const std::string text = input_data_text(project(Form::AsEdited));
  std::string lf, cr;
  for (char ch : text) {
    if (ch != '\r') lf += ch;
    if (ch != '\n') cr += ch;
  }
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"lone LF", lf},
      {"lone CR", cr},
      {"Ctrl-Z after the last line", text + "\x1A"},
      {"Ctrl-Z, then whatever the old disk held", text + "\x1A\r\nGARBAGE\r\n"},
      {"LF lines and Ctrl-Z", lf + "\x1A"},
      {"no line end after the last line", text.substr(0, text.size() - 2)},
      {"Ctrl-Z right after the last number", text.substr(0, text.size() - 2) + "\x1A"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    expect_same(read(c.bytes, ProjectInputs{}), project(Form::AsLoaded));
  }
}

TEST(InputDataFileTest, EveryFileThatEndsBeforeItemThirtyIsCorrupted) {
  const std::vector<std::string> lines = lines_of(input_data_text(project(Form::AsEdited)));
  for (std::size_t kept = 0; kept < lines.size(); ++kept) {
    const std::string text = crlf(std::vector<std::string>(lines.begin(), lines.begin() + kept));
    try {
      read(text, ProjectInputs{});
      ADD_FAILURE() << "read with only " << kept << " lines";
    } catch (const RunTimeError& error) {
      EXPECT_EQ(error.code(), ErrorCode::InputPastEnd) << kept << " lines";
    }
  }
  // Ended by Ctrl-Z just before the last line.
  std::string marked = crlf(std::vector<std::string>(lines.begin(), lines.end() - 1)) + "\x1A" + lines.back();
  EXPECT_THROW(read(marked, ProjectInputs{}), RunTimeError);
}

TEST(InputDataFileTest, ValuesTheWriterNeverWritesMakeTheFileCorrupted) {
  struct Case {
    const char* what;
    std::size_t line;  // in the start-up file
    std::string text;
  };
  const std::string long_value(41, 'X');
  const Case cases[] = {
      {"pre row count 0", 0, " 0 "},
      {"pre row count 13", 0, " 13 "},
      {"pre row count -1", 0, "-1 "},
      {"pre row count 1.5", 0, " 1.5 "},
      {"pre row count of letters", 0, "ONE"},
      {"post row count 13", 1, " 13 "},
      {"post row count 0", 1, " 0 "},
      {"curve count 7", curve_count_line, " 7 "},
      {"curve count -1", curve_count_line, "-1 "},
      {"curve count 2.5", curve_count_line, " 2.5 "},
      {"display 0", display_line, " 0 "},
      {"display 4", display_line, " 4 "},
      {"display 1.5", display_line, " 1.5 "},
      {"interval 0", interval_line, " 0 "},
      {"interval -5", interval_line, "-5 "},
      {"interval 2.5", interval_line, " 2.5 "},
      {"interval beyond single range", interval_line, "1E99"},
      {"job description of 41", 2, std::string(41, 'J')},
      {"report file of 41", report_file_line, long_value},
      {"quoted report file of 41", report_file_line, "\"" + long_value + "\""},
      {"curve file of 41", curve_count_line + 1, long_value},
      {"stage discharge file of 41", 25, long_value},
      {"max release rate beyond single range", 23, "1E99"},
  };
  const ProjectInputs current = project(Form::AsEdited);
  for (const Case& c : cases) {
    std::vector<std::string> lines = startup_lines();
    lines.at(c.line) = c.text;
    try {
      read(crlf(lines), current);
      ADD_FAILURE() << c.what << " was loaded";
    } catch (const RunTimeError& error) {
      EXPECT_TRUE(reported_as_corrupted(error.code())) << c.what << ": code " << error.number();
    }
  }
  expect_same(current, project(Form::AsEdited));
}

TEST(InputDataFileTest, ACorruptedFileSaysWhichLineAndWhy) {
  struct Case {
    std::size_t line;  // in the start-up file
    std::string text;
    const char* error;
  };
  const Case cases[] = {
      {0, " 13 ", "PROJECT.DAT: line 1: row count '13' is not a whole number from 1 to 12"},
      // A file that is no project: no more of its first line than names it,
      // and no byte the terminal would act on.
      {0, "This is my shopping list: eggs, milk, bread",
       "PROJECT.DAT: line 1: row count 'This is my shopping list...' is not a whole number from 1 to 12"},
      {0, "\x1b[2J", "PROJECT.DAT: line 1: row count '\\x1b[2J' is not a whole number from 1 to 12"},
      {2, std::string(41, 'J'), "PROJECT.DAT: line 3: 41 characters where the field holds 40"},
      {curve_count_line, " 2.5 ", "PROJECT.DAT: line 15: curve file count '2.5' is not a whole number from 0 to 6"},
      {interval_line, "1E99", "PROJECT.DAT: line 27: '1E99' is too large a number"},
      {23, "1E99", "PROJECT.DAT: '1E99' is too large a number"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines = startup_lines();
    lines.at(c.line) = c.text;
    try {
      TextInput file(crlf(lines), "PROJECT.DAT");
      read_input_data(file, ProjectInputs{});
      ADD_FAILURE() << c.error << ": loaded";
    } catch (const FileError& error) {
      EXPECT_STREQ(error.what(), c.error);
    }
  }
  try {
    const std::vector<std::string> lines = startup_lines();
    TextInput file(crlf(std::vector<std::string>(lines.begin(), lines.begin() + 10)), "PROJECT.DAT");
    read_input_data(file, ProjectInputs{});
    ADD_FAILURE() << "a file of 10 lines loaded";
  } catch (const FileError& error) {
    EXPECT_STREQ(error.what(), "PROJECT.DAT: line 10: the file ends where a line was expected");
  }
}

TEST(InputDataFileTest, TableLinesLongerThanTheirFieldMakeTheFileCorrupted) {
  struct Case {
    const char* what;
    std::size_t line;  // in the file of the filled project
    std::string text;
  };
  const Case cases[] = {
      {"description of 41", 1, std::string(41, 'D')},
      {"area of 10", 2, "      2.75"},
      {"c of 6", 3, "   .35"},
      {"post description of 41", 11, std::string(41, 'D')},
  };
  const std::vector<std::string> lines = lines_of(input_data_text(project(Form::AsEdited)));
  for (const Case& c : cases) {
    std::vector<std::string> changed = lines;
    changed.at(c.line) = c.text;
    EXPECT_THROW(read(crlf(changed), ProjectInputs{}), RunTimeError) << c.what;
  }
}

TEST(InputDataFileTest, ValuesAtTheEdgesOfTheirRangesLoad) {
  struct Case {
    const char* what;
    std::size_t line;
    std::string text;
    std::string report_file;  // what item 6 holds afterwards
  };
  const Case cases[] = {
      {"curve count 6", curve_count_line, " 6 ", ""},
      {"display 3", display_line, " 3 ", ""},
      {"interval 999", interval_line, " 999 ", ""},
      {"value of 40 with blanks after", report_file_line, field(std::string(40, 'R'), 60), std::string(40, 'R')},
      {"value of 40 with blanks before", report_file_line, "   " + std::string(40, 'R'), std::string(40, 'R')},
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines = startup_lines();
    lines.at(c.line) = c.text;
    try {
      EXPECT_EQ(read(crlf(lines), ProjectInputs{}).report_file, c.report_file) << c.what;
    } catch (const RunTimeError& error) {
      ADD_FAILURE() << c.what << ": code " << error.number();
    }
  }
}

TEST(InputDataFileTest, RowsFromTheNewRowCountOnAreBlankAfterALoad) {
  std::vector<std::string> lines = startup_lines();
  lines[1] = " 2 ";
  lines.insert(lines.begin() + 2, {field("Only row"), "      1.5", "  .45"});
  const ProjectInputs before = project(Form::AsEdited);
  const ProjectInputs in = read(crlf(lines), before);
  ASSERT_EQ(in.post_areas.row_count, 2);
  EXPECT_EQ(in.post_areas.row(1).description, field("Only row"));
  EXPECT_EQ(in.post_areas.row(1).area, "      1.5");
  for (int k = 2; k <= max_area_rows; ++k) {
    EXPECT_EQ(in.post_areas.row(k).description, "") << k;
    EXPECT_EQ(in.post_areas.row(k).area, "") << k;
    EXPECT_EQ(in.post_areas.row(k).c, "") << k;
  }
  for (int k = 1; k <= max_area_rows; ++k) EXPECT_EQ(in.pre_areas.row(k).description, "") << k;
}

}  // namespace
}  // namespace kovril
