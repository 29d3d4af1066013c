// Reading the program's text files: whole lines, and numbers separated by
// commas, blanks and line ends.

#include "project/text_input.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <variant>
#include <vector>

#include "project/project_inputs.h"

namespace kovril {
namespace {

// One read: a line, a number, or a read of either that must fail with
// InputPastEnd (62).
struct Line {
  std::string text;
};
struct Number {
  double value;
};
struct PastEnd {
  bool line = false;  // read_line, else read_number
};
// A read_number that refuses the file as corrupted (62), at a line and for
// a reason.
struct Refused {
  int line;
  std::string reason;
};
using Read = std::variant<Line, Number, PastEnd, Refused>;

struct Case {
  const char* name;
  std::string bytes;
  std::vector<Read> reads;
  bool at_end_after;  // at_end() once the reads are done
};

std::string shown(const std::string& bytes) {
  std::string out;
  for (unsigned char c : bytes) {
    if (c == '\r')
      out += "\\r";
    else if (c == '\n')
      out += "\\n";
    else if (c < 32)
      out += "\\x" + std::to_string(c);
    else
      out += static_cast<char>(c);
  }
  return out;
}

void run(const Case& c) {
  SCOPED_TRACE(std::string(c.name) + ": \"" + shown(c.bytes) + "\"");
  TextInput input(c.bytes);
  for (std::size_t i = 0; i < c.reads.size(); ++i) {
    SCOPED_TRACE("read " + std::to_string(i));
    const Read& read = c.reads[i];
    if (const auto* line = std::get_if<Line>(&read)) {
      EXPECT_EQ(input.read_line(), line->text);
    } else if (const auto* number = std::get_if<Number>(&read)) {
      EXPECT_EQ(input.read_number(), number->value);
    } else if (const auto* refused = std::get_if<Refused>(&read)) {
      try {
        input.read_number();
        ADD_FAILURE() << "the number was read";
      } catch (const FileError& e) {
        EXPECT_EQ(e.code(), ErrorCode::InputPastEnd);
        EXPECT_EQ(e.line(), refused->line);
        EXPECT_EQ(e.reason(), refused->reason);
      }
    } else {
      try {
        if (std::get<PastEnd>(read).line) {
          input.read_line();
        } else {
          input.read_number();
        }
        ADD_FAILURE() << "read past the end did not fail";
      } catch (const RunTimeError& e) {
        EXPECT_EQ(e.code(), ErrorCode::InputPastEnd);
      }
    }
  }
  EXPECT_EQ(input.at_end(), c.at_end_after);
}

TEST(TextInputTest, ReadLine) {
  const Case cases[] = {
      {"CR LF", "TEST\r\nNEXT\r\n", {Line{"TEST"}, Line{"NEXT"}}, true},
      {"lone LF", "TEST\nNEXT\n", {Line{"TEST"}, Line{"NEXT"}}, true},
      {"lone CR", "TEST\rNEXT\r", {Line{"TEST"}, Line{"NEXT"}}, true},
      {"LF CR is two line ends", "A\n\rB", {Line{"A"}, Line{""}, Line{"B"}}, true},
      {"empty line", "A\r\n\r\nB\r\n", {Line{"A"}, Line{""}, Line{"B"}}, true},
      {"commas, quotes and blanks are part of the line", "  5, \"7.2\" x  \r\n", {Line{"  5, \"7.2\" x  "}}, true},
      {"last line without a line end", "TEST\r\nEND", {Line{"TEST"}, Line{"END"}}, true},
      {"a Ctrl-Z as the last byte ends the file", "TEST\r\n\x1A", {Line{"TEST"}}, true},
      {"Ctrl-Z directly after the text", "TEST\x1A", {Line{"TEST"}}, true},
      {"only a Ctrl-Z", "\x1A", {}, true},
      {"a Ctrl-Z before the end is a character",
       "TE\x1AST\r\n\x1A"
       "4, 8\r\n",
       {Line{"TE\x1AST"}, Line{"\x1A"
                               "4, 8"}},
       true},
      {"only the last of two", "TEST\x1A\x1A", {Line{"TEST\x1A"}}, true},
  };
  for (const Case& c : cases) run(c);
}

TEST(TextInputTest, ReadNumber) {
  const Case cases[] = {
      {"comma and blank", "4, 8\r\n", {Number{4}, Number{8}}, true},
      {"blank", "4 8", {Number{4}, Number{8}}, true},
      {"comma", "4,8", {Number{4}, Number{8}}, true},
      {"blanks around the comma", "4  ,  8", {Number{4}, Number{8}}, true},
      {"line ends", "4\r\n8\r\n", {Number{4}, Number{8}}, true},
      {"lone LF", "4, 8\n16, 4\n", {Number{4}, Number{8}, Number{16}, Number{4}}, true},
      {"lone CR", "4, 8\r16, 4\r", {Number{4}, Number{8}, Number{16}, Number{4}}, true},
      {"number, blanks, CR LF", "4   \r\n", {Number{4}}, true},
      {"pairs, blanks before their line ends",
       "4, 8  \r\n16, 4 \r\n",
       {Number{4}, Number{8}, Number{16}, Number{4}},
       true},
      {"decimals", "5, 7.25\r\n.5, -2\r\n", {Number{5}, Number{7.25}, Number{.5}, Number{-2}}, true},
      {"blank lines and blanks before a number are skipped", "\r\n\r\n   4\r\n", {Number{4}}, true},
      {"Ctrl-Z after the last line end", "4, 8\r\n\x1A", {Number{4}, Number{8}}, true},
      {"Ctrl-Z after the last number", "4, 8\x1A", {Number{4}, Number{8}}, true},
      {"nothing to read", "", {PastEnd{}}, true},
      {"past the end", "4, 8\r\n", {Number{4}, Number{8}, PastEnd{}}, true},
      {"a blank line after the last number", "4, 8\r\n\r\n", {Number{4}, Number{8}}, false},
      {"the blank line read as a number", "4, 8\r\n\r\n", {Number{4}, Number{8}, PastEnd{}}, true},
      {"blanks with no line end are left", "4, 8   ", {Number{4}, Number{8}}, false},
      {"and the next read finds the end", "4, 8   ", {Number{4}, Number{8}, PastEnd{}}, true},
      {"a number's text value", "1E2, +.5, 2.D-1, -7.\r\n", {Number{100}, Number{.5}, Number{.2}, Number{-7}}, true},
  };
  for (const Case& c : cases) run(c);
}

// A number's text must be wholly a decimal number; a word, a number with
// something after it, or nothing between two commas makes the file
// corrupted at that line.
TEST(TextInputTest, ANumberIsWhollyANumber) {
  const Case cases[] = {
      {"a word", "10, five\r\n", {Number{10}, Refused{1, "'five' is not a number"}}, false},
      {"on a later line", "1, 2\r\n3, 4x\r\n", {Number{1}, Number{2}, Number{3}, Refused{2, "'4x' is not a number"}}, false},
      {"nothing between two commas", "1,,2", {Number{1}, Refused{1, "a number is missing before the comma"}}, false},
      {"a Ctrl-Z inside the file, shown escaped", "4, 8\x1A\r\n", {Number{4}, Refused{1, "'8\\x1a' is not a number"}}, false},
  };
  for (const Case& c : cases) run(c);
  for (const char* text : {".", "-", "+", "1..2", "--1", "1E", "1E+", "&H1F", "1.5.", "E5", "5%", "1e5e5"})
    run({text, text, {Refused{1, "'" + std::string(text) + "' is not a number"}}, true});
}

TEST(TextInputTest, ALineThenNumbers) {
  const Case cases[] = {
      {"curve file", "TEST\r\n4, 8\r\n8, 6\r\n", {Line{"TEST"}, Number{4}, Number{8}, Number{8}, Number{6}}, true},
      {"description with a comma", "5 YEAR, CITY\r\n5, 7.2\r\n", {Line{"5 YEAR, CITY"}, Number{5}, Number{7.2}}, true},
      {"description only", "TEST\r\n", {Line{"TEST"}, PastEnd{true}}, true},
      {"empty file", "", {PastEnd{true}}, true},
      {"a line after the last number", "4, 8\r\n", {Number{4}, Number{8}, PastEnd{true}}, true},
  };
  for (const Case& c : cases) run(c);
}

// The line of the next byte, asked before each read as the readers of the
// project file do, over every kind of line end; then the line of a read
// past the end, which lies before the last one asked, and the next again.
TEST(TextInputTest, LineNumbersAsTheReadsGoOn) {
  TextInput input(std::string("A\r\nB\nC\rD\n\rE\r\n7, 8\r\n"), "LINES.DAT");
  for (int line = 1; line <= 6; ++line) {
    EXPECT_EQ(input.line_number(), line);
    input.read_line();
  }
  EXPECT_EQ(input.line_number(), 7);
  EXPECT_EQ(input.read_number(), 7);
  EXPECT_EQ(input.line_number(), 7);
  EXPECT_EQ(input.read_number(), 8);
  EXPECT_EQ(input.line_number(), 8);
  try {
    input.read_number();
    ADD_FAILURE() << "read past the end did not fail";
  } catch (const FileError& e) {
    EXPECT_EQ(e.line(), 7);  // the line of the last byte
  }
  EXPECT_EQ(input.line_number(), 8);
}

TEST(TextInputTest, OpensAFileByItsNameWhateverTheCase) {
  const std::string stem = "kovril_text_input_" + std::to_string(::getpid());
  const std::string name = ::testing::TempDir() + stem + ".txt";
  {
    OutputFile file = OutputFile::create(name);
    file.write("TEST\r\n4, 8\r\n");
    file.close();
  }
  const std::string upper = ::testing::TempDir() + upper_case(stem) + ".TXT";
  TextInput input = TextInput::open(upper);
  EXPECT_EQ(input.read_line(), "TEST");
  EXPECT_EQ(input.read_number(), 4);
  EXPECT_EQ(input.read_number(), 8);
  EXPECT_TRUE(input.at_end());
  std::remove(name.c_str());

  try {
    TextInput::open(::testing::TempDir() + "kovril_no_such_file.txt");
    ADD_FAILURE() << "a missing file opened";
  } catch (const RunTimeError& e) {
    EXPECT_EQ(e.code(), ErrorCode::FileNotFound);
  }
}

}  // namespace
}  // namespace kovril
