// Files on hostile targets: a FIFO or a device as an input, an input far too
// large, writes that fail half way, a signal while a file is written, and
// files the user may not replace.

#include "platform/files.h"
#include "platform/sync_group.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <set>
#include <thread>

#include "platform/terminal/signal_restore.h"
#include "support/file_size_limit.h"
#include "support/work_folder.h"

namespace kovril::test {
namespace {

namespace fs = std::filesystem;

// Ends the test program should a call under test wait for ever.
class Watchdog {
 public:
  explicit Watchdog(unsigned seconds) { ::alarm(seconds); }
  ~Watchdog() { ::alarm(0); }
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;
};

std::set<std::string> names_in_folder() {
  std::set<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(".")) names.insert(entry.path().filename().string());
  return names;
}

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override { folder.enter(); }
  void TearDown() override { folder.leave(); }
  WorkFolder folder;
};

// The error opening `name` raises, with its reason; fails when it opens.
FileError open_error(const std::string& name) {
  try {
    InputFile::open(name);
  } catch (const FileError& error) {
    return error;
  } catch (const RunTimeError& error) {
    return FileError(error.code(), name, 0, "");
  }
  ADD_FAILURE() << name << " opened";
  return FileError(ErrorCode{}, name, 0, "");
}

TEST_F(FilesTest, AnInputMustBeARegularFileAndIsRefusedAtOnce) {
  ASSERT_EQ(::mkfifo("FIFO.INP", 0600), 0);
  fs::create_directory("SUB");
  const Watchdog watchdog(10);
  for (const char* name : {"FIFO.INP", "/dev/zero", "/dev/null"}) {
    SCOPED_TRACE(name);
    const FileError error = open_error(name);
    EXPECT_EQ(error.code(), ErrorCode::PathFileAccessError);
    EXPECT_EQ(error.reason(), "not a regular file (a device or a FIFO)");
    EXPECT_EQ(error.file(), name);
  }
  EXPECT_EQ(open_error("SUB").code(), ErrorCode::PathFileAccessError);
}

TEST_F(FilesTest, AnInputLargerThanTheLimitIsRefusedAsCorrupted) {
  const std::size_t limit = InputFile::input_size_limit;
  write_bytes("LIMIT.TXT", std::string(limit, '1'));
  EXPECT_EQ(InputFile::open("LIMIT.TXT").rest().size(), limit);
  write_bytes("LARGE.TXT", std::string(limit + 1, '1'));
  const FileError error = open_error("LARGE.TXT");
  EXPECT_EQ(error.code(), ErrorCode::InputPastEnd);
  EXPECT_EQ(error.reason(), "larger than 1048576 bytes, more than any file of its kind");
  // A file the program wrote itself may be larger.
  EXPECT_EQ(InputFile::open("LARGE.TXT", InputFile::any_size).rest().size(), limit + 1);
}

const std::string old_bytes = "the old file, kept byte for byte\r\n";

// How a file is opened for writing in the cases below.
struct Opening {
  const char* what;
  OutputFile (*open)(const std::string&, MemoryFiles*);
  std::string prefix;  // what the new file begins with
};
const Opening openings[] = {{"created", OutputFile::create, ""}, {"added to", OutputFile::append, old_bytes}};

TEST_F(FilesTest, AWriteThatFailsLeavesTheOldFileAndNoTemporaryFile) {
  struct Case {
    const char* what;
    std::size_t written;  // bytes written before close
  };
  // A large write fails in write(), a small one when close() flushes it.
  const Case cases[] = {{"in a write", 100000}, {"at close", 200}};
  for (const Opening& opening : openings) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(opening.what) + ", failing " + c.what);
      write_bytes("REPORT.TXT", old_bytes);
      try {
        const FileSizeLimit limit(128);
        OutputFile file = opening.open("REPORT.TXT", nullptr);
        file.write(std::string(c.written, 'x'));
        file.close();
        ADD_FAILURE() << "the write did not fail";
      } catch (const RunTimeError& error) {
        EXPECT_EQ(error.code(), ErrorCode::DiskFull);
      }
      EXPECT_EQ(read_bytes("REPORT.TXT"), old_bytes);
      EXPECT_EQ(names_in_folder(), std::set<std::string>{"REPORT.TXT"});
    }
  }
}

// A run stopped by another error still leaves what it wrote, as a curve that
// fails leaves the report pages before it.
TEST_F(FilesTest, AFileClosedByUnwindingTakesThePlaceOfTheOldOne) {
  for (const Opening& opening : openings) {
    SCOPED_TRACE(opening.what);
    write_bytes("REPORT.TXT", old_bytes);
    try {
      OutputFile file = opening.open("REPORT.TXT", nullptr);
      file.write("first page\r\n");
      EXPECT_EQ(read_bytes("REPORT.TXT"), old_bytes);  // nothing replaced before the close
      raise_error(ErrorCode::DivisionByZero);
    } catch (const RunTimeError&) {
    }
    EXPECT_EQ(read_bytes("REPORT.TXT"), opening.prefix + "first page\r\n");
    EXPECT_EQ(names_in_folder(), std::set<std::string>{"REPORT.TXT"});
  }
}

// Runs `body` in a child process and returns its wait status; the child
// ends with its own exit or signal, bounded by a watchdog.
int in_child(const std::function<void()>& body) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::alarm(10);
    body();
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return status;
}

TEST_F(FilesTest, ASignalWhileAFileIsWrittenRemovesItsTemporaryFile) {
  for (const int signal_number : {SIGTERM, SIGHUP, SIGINT}) {
    SCOPED_TRACE(signal_number);
    write_bytes("PROJ.INP", old_bytes);
    const int status = in_child([&] {
      signal_restore::save(STDERR_FILENO);
      signal_restore::arm("");
      OutputFile file = OutputFile::create("PROJ.INP");
      file.write(std::string(100000, 'x'));
      if (names_in_folder().size() != 2) ::_exit(3);  // the temporary file beside the old one
      ::raise(signal_number);
      ::_exit(4);
    });
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), signal_number);
    EXPECT_EQ(names_in_folder(), std::set<std::string>{"PROJ.INP"});
    EXPECT_EQ(read_bytes("PROJ.INP"), old_bytes);
  }
}

// The code replace_file raises when run as another user than root (the
// unprivileged user of the system when the test runs as root), 0 when the
// file was replaced.
int replace_as_another_user(const std::string& name) {
  const int status = in_child([&] {
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(100);
    try {
      replace_file(name, "new bytes\r\n");
    } catch (const RunTimeError& error) {
      ::_exit(error.number());
    }
  });
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(FilesTest, AFileTheUserMayNotWriteIsNotReplaced) {
  fs::permissions(".", fs::perms::all);
  write_bytes("PROJ.INP", old_bytes);
  ::chmod("PROJ.INP", 0444);
  if (::geteuid() == 0) {
    ASSERT_EQ(::chown("PROJ.INP", 65534, 65534), 0);  // the other user's own file
  }
  EXPECT_EQ(replace_as_another_user("PROJ.INP"), static_cast<int>(ErrorCode::PermissionDenied));
  EXPECT_EQ(read_bytes("PROJ.INP"), old_bytes);
  EXPECT_EQ(names_in_folder(), std::set<std::string>{"PROJ.INP"});
}

TEST_F(FilesTest, AReplacedFileKeepsItsOwnerOrIsNotReplaced) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a file to another user";
  fs::permissions(".", fs::perms::all);
  write_bytes("OTHERS.INP", old_bytes);
  ASSERT_EQ(::chown("OTHERS.INP", 65534, 65534), 0);
  ::chmod("OTHERS.INP", 0640);
  replace_file("OTHERS.INP", "new bytes\r\n");
  struct stat st {};
  ASSERT_EQ(::stat("OTHERS.INP", &st), 0);
  EXPECT_EQ(st.st_uid, 65534u);
  EXPECT_EQ(st.st_gid, 65534u);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(read_bytes("OTHERS.INP"), "new bytes\r\n");

  // Root's file, which the other user may write but not give away.
  write_bytes("ROOTS.INP", old_bytes);
  ::chmod("ROOTS.INP", 0666);
  EXPECT_EQ(replace_as_another_user("ROOTS.INP"), static_cast<int>(ErrorCode::PermissionDenied));
  EXPECT_EQ(read_bytes("ROOTS.INP"), old_bytes);
  ASSERT_EQ(::stat("ROOTS.INP", &st), 0);
  EXPECT_EQ(st.st_uid, 0u);
  EXPECT_EQ(names_in_folder(), (std::set<std::string>{"OTHERS.INP", "ROOTS.INP"}));
}

// --- Folders listed once ------------------------------------------------------

// A folder read once finds each name as resolve_file_name finds it (as
// written, else the first entry in name order that differs only in case,
// else as written), in a subfolder named in another case and bare; names
// a set puts in place after the listing are found too.
TEST_F(FilesTest, FolderNamesFindWhatResolvingFindsAndWhatTheSetsAdd) {
  fs::create_directory("Sub");
  for (const char* name : {"Sub/report.txt", "Sub/Report.TXT", "Sub/INFLOW.HYD", "site.csv"}) write_bytes(name, "x");
  FolderNames names;
  for (const char* path : {"sub/REPORT.TXT", "Sub/Report.TXT", "Sub/inflow.hyd", "Sub/NEW.TXT", "SITE.CSV", "NEW.CSV",
                           "Sub/.", "missing/A.TXT"})
    EXPECT_EQ(names.resolve(path), resolve_file_name(path)) << path;
  EXPECT_EQ(names.resolve("sub/REPORT.TXT"), "Sub/Report.TXT");
  // Absent: in no case in a folder that was read; a folder that could not
  // be read tells nothing.
  for (const auto& [path, absent] : std::initializer_list<std::pair<const char*, bool>>{
           {"Sub/NEW.TXT", true}, {"sub/report.TXT", false}, {"Sub/INFLOW.HYD", false}, {"missing/A.TXT", false}}) {
    bool found_absent = !absent;
    EXPECT_EQ(names.resolve(path, &found_absent), resolve_file_name(path)) << path;
    EXPECT_EQ(found_absent, absent) << path;
  }

  replace_files({{"Sub/new.txt", "made"}, {"New.csv", "made"}}, LinkRule::replace, SetWriting{&names});
  EXPECT_EQ(names.resolve("Sub/NEW.TXT"), "Sub/new.txt");
  EXPECT_EQ(names.resolve("NEW.CSV"), "New.csv");
  replace_files({{"sub/NEW.TXT", "again"}}, LinkRule::replace, SetWriting{&names});
  EXPECT_EQ(read_bytes("Sub/new.txt"), "again");
  EXPECT_EQ(names_in_folder(), (std::set<std::string>{"Sub", "site.csv", "New.csv"}));
}

// Without syncs, or with the folders left to the caller, a set is written
// as well; the caller is given each folder once.
TEST_F(FilesTest, ASetLeavesItsFoldersToSyncToTheCaller) {
  fs::create_directory("a");
  std::vector<std::string> folders;
  replace_files({{"a/X", "1"}, {"a/Y", "2"}, {"Z", "3"}}, LinkRule::replace, SetWriting{nullptr, true, &folders});
  EXPECT_EQ(std::set<std::string>(folders.begin(), folders.end()), (std::set<std::string>{"a", "."}));
  EXPECT_EQ(folders.size(), 2u);
  for (const std::string& renamed_into : folders) EXPECT_NO_THROW(sync_folder(renamed_into));
  EXPECT_THROW(sync_folder("missing"), FileError);
  folders.clear();
  replace_files({{"a/X", "4"}}, LinkRule::replace, SetWriting{nullptr, false, &folders});
  EXPECT_EQ(read_bytes("a/X"), "4");
  EXPECT_TRUE(folders.empty());
}

// --- A set of files replaced together ----------------------------------------

// A write that fails in the third of four files (the size limit stands for
// a full disk): no file of the set is replaced, no temporary file is left;
// when all can be written, all are.
TEST_F(FilesTest, ASetOfFilesIsReplacedWholeOrNotAtAll) {
  const std::vector<std::string> names = {"R.TXT", "S-flows.csv", "S.pdf", "S.json"};
  for (const std::string& name : names) write_bytes(name, old_bytes);
  std::vector<NewFile> files;
  for (const std::string& name : names) files.push_back({name, "new " + name});
  files[2].bytes = std::string(4096, 'p');
  try {
    const FileSizeLimit limit(1024);
    replace_files(files, LinkRule::replace);
    ADD_FAILURE() << "no write failed";
  } catch (const FileError& error) {
    EXPECT_EQ(error.code(), ErrorCode::DiskFull);
    EXPECT_EQ(error.file(), "S.pdf");
  }
  for (const std::string& name : names) EXPECT_EQ(read_bytes(name), old_bytes) << name;
  EXPECT_EQ(names_in_folder(), std::set<std::string>(names.begin(), names.end()));

  replace_files(files, LinkRule::replace);
  for (const NewFile& file : files) EXPECT_EQ(read_bytes(file.path), file.bytes) << file.path;
  EXPECT_EQ(names_in_folder(), std::set<std::string>(names.begin(), names.end()));
}

// Sets written side by side share the syncs of a group: each thread's files
// are whole and in place when its call returns, with no temporary left, and
// no call waits for ever (the watchdog). A file on a file system the group
// does not sync as a whole (tmpfs) is synced by itself and written the same.
TEST_F(FilesTest, SetsFromManyThreadsShareTheGroupsSyncs) {
  const Watchdog watchdog(60);
  SyncGroup group;
  constexpr int threads = 8, rounds = 25;
  for (int t = 0; t < threads; ++t) fs::create_directory("t" + std::to_string(t));
  {
    std::vector<std::jthread> pool;
    for (int t = 0; t < threads; ++t)
      pool.emplace_back([&group, t] {
        const std::string own = "t" + std::to_string(t) + "/";
        for (int r = 0; r < rounds; ++r) {
          const std::string mark = std::to_string(t) + "." + std::to_string(r);
          replace_files({{own + "A", "a" + mark}, {own + "B", std::string(5000, 'b') + mark}}, LinkRule::replace,
                        SetWriting{nullptr, true, nullptr, &group});
          if (read_bytes(own + "A") != "a" + mark || read_bytes(own + "B") != std::string(5000, 'b') + mark)
            ADD_FAILURE() << own << " not in place after round " << r;
        }
      });
  }
  for (int t = 0; t < threads; ++t) {
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator("t" + std::to_string(t)))
      names.insert(entry.path().filename().string());
    EXPECT_EQ(names, (std::set<std::string>{"A", "B"})) << t;
  }

  struct statfs shm {};
  if (::statfs("/dev/shm", &shm) != 0 || shm.f_type != TMPFS_MAGIC) GTEST_SKIP() << "/dev/shm is not a tmpfs";
  const fs::path elsewhere = fs::path("/dev/shm") / ("kovril-group-" + std::to_string(::getpid()));
  fs::create_directory(elsewhere);
  const int fd = ::open((elsewhere / "F").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(fd, 0);
  std::set<dev_t> devices;
  EXPECT_FALSE(group.covers(fd, devices));
  EXPECT_TRUE(devices.empty());
  ::close(fd);
  replace_files({{(elsewhere / "F").string(), "on tmpfs"}, {"t0/A", "here"}}, LinkRule::replace,
                SetWriting{nullptr, true, nullptr, &group});
  EXPECT_EQ(read_bytes((elsewhere / "F").string()), "on tmpfs");
  EXPECT_EQ(read_bytes("t0/A"), "here");
  fs::remove_all(elsewhere);
}

// A link at a path of the set: followed, the file it names is replaced and
// the link stays; replaced, the link gives way to the file and its target
// stays as it was. A new file gets the permissions the umask leaves, a
// replaced one its own.
TEST_F(FilesTest, ASetFollowsOrReplacesTheLinksAtItsPaths) {
  write_bytes("TARGET.TXT", old_bytes);
  ::chmod("TARGET.TXT", 0640);
  fs::create_symlink("TARGET.TXT", "LINK.TXT");
  replace_files({{"LINK.TXT", "followed"}}, LinkRule::follow);
  EXPECT_TRUE(fs::is_symlink("LINK.TXT"));
  EXPECT_EQ(read_bytes("TARGET.TXT"), "followed");
  struct stat st {};
  ASSERT_EQ(::stat("TARGET.TXT", &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  // A plain file, followed as well, keeps its own permissions too.
  write_bytes("PLAIN.TXT", old_bytes);
  ::chmod("PLAIN.TXT", 0600);
  replace_files({{"PLAIN.TXT", "followed"}}, LinkRule::follow);
  ASSERT_EQ(::stat("PLAIN.TXT", &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  EXPECT_EQ(read_bytes("PLAIN.TXT"), "followed");

  const mode_t old_mask = ::umask(027);
  replace_files({{"LINK.TXT", "replaced"}, {"NEW.TXT", "new"}}, LinkRule::replace);
  ::umask(old_mask);
  EXPECT_FALSE(fs::is_symlink("LINK.TXT"));
  EXPECT_EQ(read_bytes("LINK.TXT"), "replaced");
  EXPECT_EQ(read_bytes("TARGET.TXT"), "followed");
  ASSERT_EQ(::stat("NEW.TXT", &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  EXPECT_EQ(names_in_folder(), (std::set<std::string>{"LINK.TXT", "NEW.TXT", "PLAIN.TXT", "TARGET.TXT"}));
}

// A file made in memory: created, added to and replaced there, put in place
// at its close, and nothing of it on the disk.
TEST_F(FilesTest, AFileMadeInMemoryStaysThere) {
  MemoryFiles memory;
  {
    OutputFile file = OutputFile::create("REPORT.TXT", &memory);
    file.write_line("first");
    EXPECT_EQ(memory.find("REPORT.TXT"), nullptr);  // not in place before its close
    file.close();
  }
  OutputFile added = OutputFile::append("REPORT.TXT", &memory);
  added.write("\f");
  added.write_line("second");
  added.close();
  ASSERT_NE(memory.find("REPORT.TXT"), nullptr);
  EXPECT_EQ(*memory.find("REPORT.TXT"), "first\r\n\fsecond\r\n");
  OutputFile::create("REPORT.TXT", &memory).close();
  EXPECT_EQ(*memory.find("REPORT.TXT"), "");
  EXPECT_TRUE(names_in_folder().empty());
}

}  // namespace
}  // namespace kovril::test
