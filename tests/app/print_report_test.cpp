// "   Print Report Output File    ": the report file to the printer, with a
// recording printer and with the real spooler printer running a stand-in `lp`.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include "app/program_fixture.h"

namespace kovril::test {
namespace {

namespace fs = std::filesystem;

// Two report pages with their form feed, code page 437 line characters and
// CR LF line ends.
std::string report_fixture() { return read_bytes(fixture_path("files_report.txt")); }

// Forwards to the recording printer of the fake platform and keeps the screen
// and the count of presents as they stood when the job was handed over.
class WatchingPrinter final : public Printer {
 public:
  explicit WatchingPrinter(FakePlatform& fake) : fake_(fake) {}
  PrintOutcome print(std::string_view bytes, const std::string& title) override {
    screen.emplace(fake_.console);
    presents_before = fake_.display.presents;
    return fake_.printer.print(bytes, title);
  }
  std::optional<Console> screen;
  int presents_before = -1;

 private:
  FakePlatform& fake_;
};

// One run of the program; the printer is the watching one unless a test
// hands in another.
struct Session {
  explicit Session(Printer* other = nullptr) : printer(other ? *other : watching) {}
  FakePlatform fake;
  WatchingPrinter watching{fake};
  Printer& printer;
  Platform platform = fake.with(printer);
  Program program{platform};
  Context& ctx = program.ctx;

  void run() { run_scripted(program); }
  std::size_t next_key() const { return fake.keyboard.remaining(); }
  const Console& screen_before_key(std::size_t i) const { return fake.keyboard.screens.at(i); }
  // From the disclaimer to item 6 and ENTER; returns the index of the key
  // after it.
  std::size_t choose_print() {
    fake.press({enter, down, down, down, down, down, enter});
    return next_key();
  }
  void report_exists(const std::string& stored_name) {
    ctx.inputs.report_file = stored_name;
    ctx.shell.report_written = 1;
  }
};

// What `lp` says when no printer is set up.
const std::string no_destination = "lp: Error - no default destination available.";

class PrintReportTest : public ::testing::Test {
 protected:
  void SetUp() override { folder.enter(); }
  void TearDown() override { folder.leave(); }
  WorkFolder folder;
};

TEST_F(PrintReportTest, NothingIsOfferedBeforeAReport) {
  struct Case {
    const char* what;
    int entered;  // the item entered before, 0 for none
    int highlight_after;
  };
  const Case cases[] = {{"right after start-up", 0, 1}, {"after item 3", 3, 3}};
  write_bytes("REPORT.TXT", report_fixture());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Session s;
    s.ctx.inputs.report_file = padded("REPORT.TXT");
    s.program.actions.input_screens[2] = [](Program& p) { p.ctx.shell.screen_id = ScreenId::InflowHydrographForm; };
    s.fake.press({enter});
    if (c.entered) s.fake.press({down, down, enter, down, down, down, enter});
    else s.fake.press({down, down, down, down, down, enter});
    const std::size_t after = s.next_key();
    s.fake.press({esc});
    s.run();
    const Console& menu = s.screen_before_key(after);
    EXPECT_EQ(highlighted_item(menu), c.highlight_after) << dump(menu);
    EXPECT_EQ(text_at(menu, 25, 1, 17), "  [ENTER]=Select ");
    EXPECT_TRUE(s.fake.printer.jobs.empty());
    EXPECT_EQ(s.fake.display.presents, 0);
  }
}

TEST_F(PrintReportTest, ThePrinterGetsTheReportBytesAndOneFormFeed) {
  const std::string report = report_fixture();
  write_bytes("REPORT.TXT", report);
  Session s;
  s.report_exists(padded("REPORT.TXT"));
  const std::size_t after = s.choose_print();
  s.fake.press({esc});
  s.run();

  ASSERT_EQ(s.fake.printer.jobs.size(), 1u);
  EXPECT_EQ(s.fake.printer.jobs[0].bytes, report + "\f");
  EXPECT_EQ(s.fake.printer.jobs[0].title, "REPORT.TXT");

  // What stood on the screen while the printer had the job.
  ASSERT_TRUE(s.watching.screen.has_value());
  const Console& status = *s.watching.screen;
  EXPECT_EQ(text_at(status, 25, 1, 11), "  Printing ") << dump(status);
  EXPECT_TRUE(colours_are(status, 25, 1, 11, 0, 6));
  EXPECT_EQ(text_at(status, 25, 12, 40), padded("REPORT.TXT"));
  EXPECT_TRUE(colours_are(status, 25, 12, 40, 15, 6));
  EXPECT_EQ(text_at(status, 25, 52, 29), " -- Please wait..." + std::string(11, ' '));
  EXPECT_TRUE(colours_are(status, 25, 52, 29, 0, 6));
  EXPECT_EQ(status.scroll_top(), 1);
  EXPECT_EQ(status.scroll_bottom(), 25);
  EXPECT_EQ(status.cursor_row(), 1);
  EXPECT_EQ(status.cursor_column(), 1);
  EXPECT_EQ(s.watching.presents_before, 1);  // shown before the wait for the spooler

  EXPECT_EQ(highlighted_item(s.screen_before_key(after)), 6) << dump(s.screen_before_key(after));
  EXPECT_EQ(s.ctx.shell.screen_id, ScreenId::Printing);
  EXPECT_TRUE(s.fake.speaker.tones.empty());
}

TEST_F(PrintReportTest, AReportNamedInOtherLettersIsFound) {
  write_bytes("Report.Txt", "one line\r\n");
  Session s;
  s.report_exists(padded("REPORT.TXT"));
  s.choose_print();
  s.fake.press({esc});
  s.run();
  ASSERT_EQ(s.fake.printer.jobs.size(), 1u);
  EXPECT_EQ(s.fake.printer.jobs[0].bytes, "one line\r\n\f");
}

TEST_F(PrintReportTest, AFailedPrintShowsTheSpoolerErrorsAndIsReportedThroughTheGeneralTrap) {
  struct Case {
    const char* what;
    PrintOutcome outcome;
    const char* code;
  };
  const Case cases[] = {
      {"the spooler ends with an error",
       {true, false, no_destination + "\r\nsecond line\n"},
       "[code: 25 ]"},
      {"the spooler cannot be started", {false, false, ""}, "[code: 68 ]"},
  };
  write_bytes("REPORT.TXT", report_fixture());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Session s;
    s.fake.printer.outcome = c.outcome;
    s.report_exists(padded("REPORT.TXT"));
    const std::size_t box_key = s.choose_print();
    s.fake.press({space, esc});
    s.run();
    const Console& box = s.screen_before_key(box_key);
    EXPECT_EQ(text_at(box, 21, 3, 29), "E R R O R : A run-time error ") << dump(box);
    EXPECT_EQ(text_at(box, 21, 32, 11), c.code);
    EXPECT_TRUE(colours_are(box, 21, 32, 11, 15, 4));
    EXPECT_EQ(text_at(box, 22, 15, 33), "Check all input/output file data.");
    if (!c.outcome.error_output.empty()) {
      EXPECT_EQ(text_at(box, 3, 2, 78), padded(no_destination, 78));
      EXPECT_EQ(text_at(box, 4, 2, 78), padded("second line", 78));
      EXPECT_TRUE(colours_are(box, 3, 2, 78, 7, 0));
    }
    EXPECT_EQ(s.fake.speaker.tones.size(), 1u);
    EXPECT_EQ(highlighted_item(s.screen_before_key(box_key + 1)), 6) << dump(s.screen_before_key(box_key + 1));
    EXPECT_EQ(s.fake.printer.jobs.size(), 1u);
  }
}

// A file error leaves the file trap armed; a later print failure is still
// the printer's, not the file's.
TEST_F(PrintReportTest, AFailureAfterAFailedLoadIsStillReportedAsThePrinters) {
  write_bytes("REPORT.TXT", report_fixture());
  Session s;
  s.fake.printer.outcome = {true, false, "lp: printer on fire\n"};
  s.report_exists(padded("REPORT.TXT"));
  s.fake.press({enter, Key::character('L')});
  s.fake.type("missing.inp");
  s.fake.press({enter, space, down, down, down, down, down, enter});
  const std::size_t box_key = s.next_key();
  s.fake.press({space, esc});
  s.run();
  const Console& box = s.screen_before_key(box_key);
  EXPECT_EQ(text_at(box, 21, 3, 40), "E R R O R : A run-time error [code: 25 ]") << dump(box);
}

// A stand-in for the spooler command, first on PATH: it keeps its arguments,
// one a line, and its standard input in files beside its folder.
class StandInSpoolerTest : public PrintReportTest {
 protected:
  void SetUp() override {
    PrintReportTest::SetUp();
    ::alarm(30);  // a print that never ends ends the test program
    fs::create_directory(folder.path() / "bin");
    const char* path = std::getenv("PATH");
    old_path_ = path ? std::optional<std::string>(path) : std::nullopt;
    const std::string new_path = (folder.path() / "bin").string() + (path ? ":" + std::string(path) : "");
    ::setenv("PATH", new_path.c_str(), 1);
  }
  void TearDown() override {
    ::alarm(0);
    if (old_path_) ::setenv("PATH", old_path_->c_str(), 1);
    else ::unsetenv("PATH");
    PrintReportTest::TearDown();
  }
  // `body` runs after the arguments are kept; it reads the job or not.
  void install_lp(const std::string& body) {
    const fs::path lp = folder.path() / "bin" / "lp";
    write_bytes(lp,
               "#!/bin/sh\n"
               "here=$(dirname \"$0\")/..\n"
               "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$here/args\"\n" +
                   body);
    ::chmod(lp.c_str(), 0755);
  }
  std::string args() const { return read_bytes(folder.path() / "args"); }
  std::string job() const { return read_bytes(folder.path() / "job"); }

  std::optional<std::string> old_path_;
};

const char* const keeps_the_job =
    "cat > \"$here/job\"\n"
    "echo 'request id is KOVRIL-1 (1 file(s))'\n";

TEST_F(StandInSpoolerTest, GetsTheBytesUnchangedAsOneRawJobWithItsTitle) {
  install_lp(keeps_the_job);
  std::string bytes = report_fixture();
  for (int c = 0; c < 256; ++c) bytes.push_back(static_cast<char>(c));
  bytes += "\f";
  struct sigaction before {};
  ::sigaction(SIGPIPE, nullptr, &before);

  const PrintOutcome outcome = SpoolerPrinter().print(bytes, "REPORT.TXT");
  EXPECT_TRUE(outcome.started);
  EXPECT_TRUE(outcome.succeeded);
  EXPECT_EQ(outcome.error_output, "");  // its standard output is not kept
  EXPECT_EQ(job(), bytes);
  EXPECT_EQ(args(), "-s\n-o\nraw\n-t\nREPORT.TXT\n");
  struct sigaction after {};
  ::sigaction(SIGPIPE, nullptr, &after);
  EXPECT_EQ(after.sa_handler, before.sa_handler);
}

TEST_F(StandInSpoolerTest, TheTitleIsOneArgumentThatNoShellReads) {
  install_lp(keeps_the_job);
  const std::string title = "MY REPORT;touch pwned $(touch pwned2) `touch pwned3` '\" *.TXT";
  const PrintOutcome outcome = SpoolerPrinter().print("x\f", title);
  EXPECT_TRUE(outcome.succeeded);
  EXPECT_EQ(args(), "-s\n-o\nraw\n-t\n" + title + "\n");
  for (const char* name : {"pwned", "pwned2", "pwned3"}) EXPECT_FALSE(fs::exists(name)) << name;
}

TEST_F(StandInSpoolerTest, AnErrorExitIsAFailureWithItsErrorOutput) {
  install_lp(
      "cat > \"$here/job\"\n"
      "echo '" + no_destination + "' >&2\n"
      "exit 1\n");
  const PrintOutcome outcome = SpoolerPrinter().print("page\f", "REPORT.TXT");
  EXPECT_TRUE(outcome.started);
  EXPECT_FALSE(outcome.succeeded);
  EXPECT_EQ(outcome.error_output, no_destination + "\n");
}

TEST_F(StandInSpoolerTest, ASpoolerThatStopsReadingDoesNotStopTheProgram) {
  install_lp("echo 'lp: refused' >&2\nexit 2\n");
  const std::string big(4 << 20, 'R');  // far more than a pipe holds
  const PrintOutcome outcome = SpoolerPrinter().print(big, "BIG.RPT");
  EXPECT_TRUE(outcome.started);
  EXPECT_FALSE(outcome.succeeded);
  EXPECT_EQ(outcome.error_output, "lp: refused\n");
}

TEST_F(StandInSpoolerTest, ErrorOutputBeforeTheJobIsReadDoesNotBlockEitherSide) {
  install_lp(
      "head -c 300000 /dev/zero | tr '\\0' e >&2\n"
      "cat > \"$here/job\"\n");
  const std::string big(1 << 20, 'J');
  const PrintOutcome outcome = SpoolerPrinter().print(big, "BIG.RPT");
  EXPECT_TRUE(outcome.succeeded);
  EXPECT_EQ(outcome.error_output, std::string(300000, 'e'));
  EXPECT_EQ(job(), big);
}

TEST_F(StandInSpoolerTest, ASpoolerThatClosesItsErrorOutputFirstStillGetsTheWholeJob) {
  install_lp(
      "exec 2>&-\n"
      "sleep 0.2\n"
      "cat > \"$here/job\"\n");
  const std::string big(1 << 20, 'J');
  const PrintOutcome outcome = SpoolerPrinter().print(big, "BIG.RPT");
  EXPECT_TRUE(outcome.succeeded);
  EXPECT_EQ(job().size(), big.size());
}

TEST_F(StandInSpoolerTest, ACommandThatCannotBeStartedIsNotStarted) {
  const PrintOutcome outcome = SpoolerPrinter("kovril-no-such-spooler").print("x\f", "REPORT.TXT");
  EXPECT_FALSE(outcome.started);
  EXPECT_FALSE(outcome.succeeded);
}

// The whole program printing the report through `spooler`, which fails:
// the box of error 25 under the spooler's error line, then the menu on the
// print item.
void expect_failed_print(Printer& spooler, const std::string& error_line) {
  Session s(&spooler);
  s.report_exists(padded("REPORT.TXT"));
  const std::size_t box_key = s.choose_print();
  s.fake.press({space, esc});
  s.run();
  const Console& box = s.screen_before_key(box_key);
  EXPECT_EQ(text_at(box, 3, 2, 78), padded(error_line, 78)) << dump(box);
  EXPECT_EQ(text_at(box, 21, 3, 40), "E R R O R : A run-time error [code: 25 ]");
  EXPECT_EQ(highlighted_item(s.screen_before_key(box_key + 1)), 6);
}

TEST_F(StandInSpoolerTest, TheProgramPrintsThroughTheSpoolerAndReportsItsFailure) {
  const std::string report = report_fixture();
  write_bytes("REPORT.TXT", report);
  {
    install_lp(keeps_the_job);
    SpoolerPrinter spooler;
    Session s(&spooler);
    s.report_exists(padded("REPORT.TXT"));
    const std::size_t after = s.choose_print();
    s.fake.press({esc});
    s.run();
    EXPECT_EQ(job(), report + "\f");
    EXPECT_EQ(args(), "-s\n-o\nraw\n-t\nREPORT.TXT\n");
    EXPECT_EQ(highlighted_item(s.screen_before_key(after)), 6);
    EXPECT_TRUE(s.fake.speaker.tones.empty());
  }
  {
    install_lp(
        "cat > /dev/null\n"
        "echo '" + no_destination + "' >&2\n"
        "exit 1\n");
    SpoolerPrinter spooler;
    expect_failed_print(spooler, no_destination);
  }
}

// The terminal's input as the spooler printer sees it: a pipe the test
// types into.
struct TypedKeys {
  TypedKeys() { EXPECT_EQ(::pipe2(fds, O_CLOEXEC), 0); }
  ~TypedKeys() {
    ::close(fds[0]);
    ::close(fds[1]);
  }
  void type(std::string_view bytes) { EXPECT_EQ(::write(fds[1], bytes.data(), bytes.size()), ssize_t(bytes.size())); }
  int fd() const { return fds[0]; }
  // What is still waiting to be read.
  std::string waiting() const {
    std::string out;
    pollfd ready{fds[0], POLLIN, 0};
    char chunk[256];
    while (::poll(&ready, 1, 0) > 0) {
      const ssize_t n = ::read(fds[0], chunk, sizeof chunk);
      if (n <= 0) break;
      out.append(chunk, static_cast<std::size_t>(n));
    }
    return out;
  }
  int fds[2] = {-1, -1};
};

// Whether process `pid` is gone (or a zombie waiting for its parent).
bool gone(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(stat, line)) return true;
  const auto close = line.rfind(')');
  return close != std::string::npos && line.substr(close + 2, 1) == "Z";
}

pid_t pid_in(const fs::path& file) {
  std::ifstream in(file);
  pid_t pid = 0;
  in >> pid;
  return pid;
}

// Waits up to two seconds for the process to go.
bool goes(pid_t pid) {
  for (int i = 0; i < 200 && !gone(pid); ++i) ::usleep(10000);
  return gone(pid);
}

// A spooler that never ends, or whose child keeps its error output, gives
// the user back the program: the print is over when the spooler process
// ends, and ESC ends the spooler and whatever it started.
TEST_F(StandInSpoolerTest, ASpoolerThatDoesNotEndIsEndedByEscWithItsGroup) {
  install_lp(
      "echo 'lp: waiting for the printer' >&2\n"
      "sleep 1000 & echo $! > \"$here/child\"\n"
      "exec sleep 1000\n");
  struct Case {
    const char* what;
    std::string typed;  // all at once, while the spooler runs
  };
  const Case cases[] = {{"ESC alone", "\x1B"}, {"ESC after other keys and an arrow", "\r\x1B[Ax\x1B"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TypedKeys keys;
    std::thread typist([&] {
      ::usleep(200000);
      keys.type(c.typed);
    });
    const auto start = std::chrono::steady_clock::now();
    const PrintOutcome outcome = SpoolerPrinter("lp", keys.fd()).print(std::string(1 << 20, 'J'), "REPORT.TXT");
    typist.join();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    EXPECT_TRUE(outcome.started);
    EXPECT_FALSE(outcome.succeeded);
    EXPECT_EQ(outcome.error_output, "lp: waiting for the printer\n");
    EXPECT_TRUE(goes(pid_in(folder.path() / "child"))) << "the spooler's child is still running";
    EXPECT_EQ(keys.waiting(), "");  // the keys typed meanwhile are dropped
  }
}

TEST_F(StandInSpoolerTest, KeysOtherThanEscAreDroppedAndTheSpoolerFinishes) {
  install_lp("sleep 0.3\ncat > \"$here/job\"\n");
  TypedKeys keys;
  keys.type("\r\r\x1B[B\x1BOP");  // ENTER twice, Down and F1
  const PrintOutcome outcome = SpoolerPrinter("lp", keys.fd()).print("page\f", "REPORT.TXT");
  EXPECT_TRUE(outcome.succeeded);
  EXPECT_EQ(job(), "page\f");
  EXPECT_EQ(keys.waiting(), "");
}

TEST_F(StandInSpoolerTest, ASpoolerThatLeavesAChildHoldingItsErrorOutputIsDoneWhenItEnds) {
  install_lp(
      "cat > \"$here/job\"\n"
      "echo 'request id is KOVRIL-2' >&2\n"
      "sleep 1000 & echo $! > \"$here/child\"\n"
      "exit 0\n");
  const auto start = std::chrono::steady_clock::now();
  const PrintOutcome outcome = SpoolerPrinter().print("page\f", "REPORT.TXT");
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_TRUE(outcome.succeeded);
  EXPECT_EQ(outcome.error_output, "request id is KOVRIL-2\n");
  EXPECT_EQ(job(), "page\f");
  ::kill(pid_in(folder.path() / "child"), SIGKILL);
}

// With SIGCHLD ignored the system reaps the spooler itself, so its end
// cannot be learnt: not a print that succeeded.
TEST_F(StandInSpoolerTest, ASpoolerWhoseEndCannotBeWaitedForHasFailed) {
  install_lp(keeps_the_job);
  struct sigaction ignore {}, before {};
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGCHLD, &ignore, &before);
  const PrintOutcome outcome = SpoolerPrinter().print("page\f", "REPORT.TXT");
  ::sigaction(SIGCHLD, &before, nullptr);
  EXPECT_TRUE(outcome.started);
  EXPECT_FALSE(outcome.succeeded);
}

// The whole program: ESC on the printing status line brings back the menu
// through the error box of a failed print.
TEST_F(StandInSpoolerTest, EscWhilePrintingReportsTheFailedPrint) {
  write_bytes("REPORT.TXT", report_fixture());
  install_lp("echo 'lp: stuck' >&2\nexec sleep 1000\n");
  TypedKeys keys;
  keys.type("\x1B");
  SpoolerPrinter spooler("lp", keys.fd());
  expect_failed_print(spooler, "lp: stuck");
}

}  // namespace
}  // namespace kovril::test
