// The folders of a batch run: resolved through their links as
// std::filesystem resolves them, and locked, side by side or one after the
// other, with the temporary files a stopped run left removed.

#include <gtest/gtest.h>
#include <sys/file.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "batch/output_folder.h"
#include "batch/stop_signals.h"
#include "output/project_places.h"
#include "platform/files.h"
#include "support/captured_stream.h"
#include "support/work_folder.h"

namespace kovril::test {
namespace {

namespace fs = std::filesystem;

class FolderKeysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    work.enter();
    fs::create_directories("site/ponds/east");
    fs::create_directories("elsewhere/west");
    fs::create_directory_symlink(fs::absolute("elsewhere"), "site/linked");
    fs::create_directory_symlink(fs::absolute("elsewhere/west"), "site/ponds/last");
  }
  void TearDown() override { work.leave(); }
  WorkFolder work;
};

// Each folder as weakly_canonical gives it, asked children first and parents
// first, so that the parents the keys keep serve their children either way.
TEST_F(FolderKeysTest, FoldersResolveAsTheSystemResolvesThem) {
  const std::vector<std::string> folders = {
      "site/ponds/east", "site/ponds",     "site",           "",        ".",
      "site/linked",     "site/linked/west", "site/ponds/last", "site/ponds/east/..", "site/ponds/../ponds/east",
      "site/none/deeper", "site/ponds/east/", fs::absolute("site/ponds/east").string(), "/"};
  for (const bool reversed : {false, true}) {
    FolderKeys keys;
    std::vector<std::string> order = folders;
    if (reversed) std::reverse(order.begin(), order.end());
    for (const std::string& name : order) {
      SCOPED_TRACE(name + (reversed ? " (reversed)" : ""));
      const std::optional<std::string> resolved = keys.canonical(name);
      ASSERT_TRUE(resolved.has_value());
      EXPECT_EQ(*resolved, fs::weakly_canonical(fs::absolute(name.empty() ? "." : name)).string());
    }
  }
  FolderKeys keys;
  EXPECT_EQ(keys.key("site/linked/west/REPORT.TXT"), keys.key("elsewhere/WEST/report.txt"));
  EXPECT_EQ(keys.key("site/ponds/last/A.CSV"), keys.key("site/linked/west/a.csv"));
}

// Five folders, temporary files left in the second and the fifth: locked
// side by side they are all held, and the removals are told in the
// folders' order; with one of them held by another run the locks are taken
// one after the other, waiting for it, and say so.
TEST_F(FolderKeysTest, FoldersLockSideBySideOrOneAfterAnotherWhenOneIsHeld) {
  std::vector<std::string> folders;
  for (int k = 1; k <= 5; ++k) {
    folders.push_back(fs::absolute("batch/F" + std::to_string(k)).string());
    fs::create_directories(folders.back());
  }
  const auto leave_temporaries = [&] {
    write_bytes(folders[1] + "/" + temporary_prefix + "abcdef", "left");
    write_bytes(folders[4] + "/" + temporary_prefix + "ghijkl", "left");
    write_bytes(folders[4] + "/" + temporary_prefix + "mnopqr", "left");
  };
  const std::string removed = "kovril-batch: removed 1 temporary file that a stopped run left in " + folders[1] +
                              "\nkovril-batch: removed 2 temporary files that a stopped run left in " + folders[4] +
                              "\n";
  const StopSignals signals;
  // The lock of another run: a descriptor of the folder's own.
  const auto held_elsewhere = [](const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    return ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? fd : -1;
  };
  {
    leave_temporaries();
    Captured err;
    FolderLocks locks;
    ASSERT_TRUE(locks.lock(folders, signals, err.file(), 4));
    EXPECT_EQ(locks.count(), 5u);
    EXPECT_EQ(err.text(), removed);
    for (const std::string& folder : folders) {
      EXPECT_EQ(held_elsewhere(folder), -1) << folder << " not locked";
      for (const fs::directory_entry& entry : fs::directory_iterator(folder)) ADD_FAILURE() << entry.path() << " left";
    }
  }
  leave_temporaries();
  const int other = held_elsewhere(folders[2]);
  ASSERT_GE(other, 0);
  std::jthread ending([other] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ::close(other);
  });
  Captured err;
  FolderLocks locks;
  ASSERT_TRUE(locks.lock(folders, signals, err.file(), 4));
  EXPECT_EQ(locks.count(), 5u);
  EXPECT_EQ(err.text(), "kovril-batch: removed 1 temporary file that a stopped run left in " + folders[1] +
                            "\nkovril-batch: another run is writing into " + folders[2] +
                            "; waiting for it to end\nkovril-batch: removed 2 temporary files that a stopped run "
                            "left in " +
                            folders[4] + "\n");
  for (const std::string& folder : folders) EXPECT_EQ(held_elsewhere(folder), -1) << folder << " not locked";
}

// The folders locked, one after another or side by side, hand the run's
// names their entries with the temporary files gone: a name is found in
// another case from them, a file made after the lock is not looked for on
// the disk, and a temporary file removed is no longer among them. The
// second folder holds more entries than one read of the folder gives.
TEST_F(FolderKeysTest, LockedFoldersGiveTheirEntriesToTheRunsNames) {
  const std::string filler(40, 'x');
  for (const unsigned threads : {1u, 4u}) {
    SCOPED_TRACE(threads);
    std::vector<std::string> folders;
    for (int k = 1; k <= 2; ++k) {
      folders.push_back(fs::absolute("listed" + std::to_string(threads) + "/F" + std::to_string(k)).string());
      fs::create_directories(folders.back());
      write_bytes(folders.back() + "/Report.TXT", "kept");
      write_bytes(folders.back() + "/" + temporary_prefix + "abcdef", "left");
    }
    for (int k = 0; k < 300; ++k) {
      write_bytes(folders[1] + "/many-" + std::to_string(k) + filler + ".txt", "");
      if (k % 100 == 0) write_bytes(folders[1] + "/" + temporary_prefix + "left" + std::to_string(k / 100) + "x", "");
    }
    const StopSignals signals;
    Captured err;
    FolderNames names;
    FolderLocks locks;
    ASSERT_TRUE(locks.lock(folders, signals, err.file(), threads, &names));
    EXPECT_EQ(err.text(), "kovril-batch: removed 1 temporary file that a stopped run left in " + folders[0] +
                              "\nkovril-batch: removed 4 temporary files that a stopped run left in " + folders[1] +
                              "\n");
    for (const std::string& folder : folders) {
      write_bytes(folder + "/Late.txt", "made after the lock");
      EXPECT_EQ(names.resolve(folder + "/REPORT.TXT"), folder + "/Report.TXT");
      EXPECT_EQ(names.resolve(folder + "/LATE.TXT"), folder + "/LATE.TXT");
      EXPECT_EQ(names.resolve(folder + "/.KOVRIL-BATCH-ABCDEF"), folder + "/.KOVRIL-BATCH-ABCDEF");
    }
    for (int k = 0; k < 300; k += 37)
      EXPECT_EQ(names.resolve(folders[1] + "/MANY-" + std::to_string(k) + filler + ".TXT"),
                folders[1] + "/many-" + std::to_string(k) + filler + ".txt");
  }
}

}  // namespace
}  // namespace kovril::test
