// Sets of files handed on to the commit queue: each file is renamed into
// place only after a sync begun once its bytes were all written has
// returned, and a failed sync fails exactly the sets it was for and every
// later one on that file system.

#include "platform/commit_queue.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/work_folder.h"

namespace kovril::test {
namespace {

namespace fs = std::filesystem;

class CommitQueueTest : public ::testing::Test {
 protected:
  void SetUp() override { folder.enter(); }
  void TearDown() override { folder.leave(); }
  WorkFolder folder;
};

bool is_temporary(const fs::path& path) { return path.filename().string().starts_with(temporary_prefix); }

// Watches the folder `sets` from a stand-in for syncfs(): what each sync
// covers is the temporary files there when it begins, at the sizes they
// have then. A file in place must be one a sync covered, at that size,
// whenever a sync begins or returns.
class SyncWatch {
 public:
  int sync(int) {
    ++calls;
    check("a sync begins");
    std::map<ino_t, off_t> covered;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator("sets")) {
      struct stat st {};
      if (is_temporary(entry.path()) && ::stat(entry.path().c_str(), &st) == 0) covered[st.st_ino] = st.st_size;
    }
    // Long enough for the writers to hand on more sets meanwhile.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    check("a sync returns");
    for (const auto& [inode, size] : covered) synced[inode] = size;
    return 0;
  }

  void check(const char* when) {
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator("sets")) {
      struct stat st {};
      if (is_temporary(entry.path()) || ::stat(entry.path().c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
      const auto at = synced.find(st.st_ino);
      if ((at == synced.end() || at->second != st.st_size) && early.empty())
        early = entry.path().string() + " in place before a sync covered it whole (" + when + ")";
    }
  }

  int calls = 0;
  std::string early;  // the first file found in place too early
  std::map<ino_t, off_t> synced;  // inode -> its size when a sync that has returned began
};

TEST_F(CommitQueueTest, EveryFileIsRenamedAfterTheSyncThatCoversItWhole) {
  SyncWatch watch;
  SyncGroup group({[](int) { return true; }, [&](int fd) { return watch.sync(fd); }});
  constexpr int writers = 4, sets = 30;
  std::vector<std::string> failures;
  std::mutex failures_mutex;
  fs::create_directory("sets");
  {
    CommitQueue queue(group, 8);
    std::vector<std::jthread> pool;
    for (int w = 0; w < writers; ++w)
      pool.emplace_back([&, w] {
        for (int s = 0; s < sets; ++s) {
          const std::string own = "sets/" + std::to_string(w) + "-" + std::to_string(s);
          fs::create_directories(own);
          // Large enough that a sync may begin while the file is written.
          StagedFiles staged = stage_files({{own + "/A", std::string(200000, 'a')}, {own + "/B", own}},
                                           LinkRule::replace, SetWriting{nullptr, true, nullptr, &group});
          queue.hand(std::move(staged), [&](StagedFiles& files, int error) {
            try {
              files.commit(error);
            } catch (const FileError& failure) {
              const std::lock_guard lock(failures_mutex);
              failures.push_back(failure.what());
            }
          });
        }
      });
  }
  EXPECT_TRUE(failures.empty()) << failures.front();
  watch.check("the end");
  EXPECT_EQ(watch.early, "");
  EXPECT_GT(watch.calls, 0);
  int in_place = 0;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator("sets")) {
    EXPECT_FALSE(is_temporary(entry.path())) << entry.path() << " left";
    if (entry.path().filename() == "B") {
      ++in_place;
      EXPECT_EQ(read_bytes(entry.path().string()), entry.path().parent_path().string());
    }
  }
  EXPECT_EQ(in_place, writers * sets);
}

// With no thread of its own the queue syncs a set and ends it with the
// sync's outcome on the thread that hands it on, before hand() returns.
TEST_F(CommitQueueTest, OnTheCallersThreadASetIsSyncedWholeAndEndedBeforeHandReturns) {
  SyncWatch watch;
  SyncGroup group({[](int) { return true; }, [&](int fd) { return watch.sync(fd); }});
  fs::create_directory("sets");
  CommitQueue queue(group, CommitQueue::OnCallersThread{});
  std::thread::id ended_on;
  queue.hand(stage_files({{"sets/A", std::string(200000, 'a')}}, LinkRule::replace,
                         SetWriting{nullptr, true, nullptr, &group}),
             [&](StagedFiles& files, int error) {
               ended_on = std::this_thread::get_id();
               files.commit(error);
             });
  EXPECT_EQ(ended_on, std::this_thread::get_id());
  EXPECT_EQ(watch.calls, 1);
  watch.check("the end");
  EXPECT_EQ(watch.early, "");
  EXPECT_EQ(read_bytes("sets/A"), std::string(200000, 'a'));
}

// A sync that fails (ENOSPC on the second) fails the two sets it was for,
// each naming its first file, with their old files kept and no temporary
// left; a later set on that file system fails without another sync; the
// set synced before is in place.
TEST_F(CommitQueueTest, AFailedSyncFailsTheSetsItCoveredAndEveryLaterOne) {
  std::mutex mutex;
  std::condition_variable changed;
  bool first_may_return = false;
  int calls = 0;
  const auto sync = [&](int) {
    std::unique_lock lock(mutex);
    ++calls;
    changed.notify_all();
    if (calls > 1) return ENOSPC;
    changed.wait(lock, [&] { return first_may_return; });
    return 0;
  };
  SyncGroup group({[](int) { return true; }, sync});
  for (const char* set : {"A", "B", "C", "D"}) {
    fs::create_directory(set);
    write_bytes(std::string(set) + "/X", "old");
  }
  std::map<std::string, std::string> outcome;  // set -> "" (committed) or the failure
  {
    CommitQueue queue(group, 4);
    const auto hand = [&](const std::string& set) {
      queue.hand(stage_files({{set + "/X", "new"}, {set + "/Y", "new"}}, LinkRule::replace,
                             SetWriting{nullptr, true, nullptr, &group}),
                 [&, set](StagedFiles& files, int error) {
                   std::string failure;
                   try {
                     files.commit(error);
                   } catch (const FileError& e) {
                     EXPECT_EQ(e.code(), ErrorCode::DiskFull) << set;
                     failure = e.file();
                   }
                   const std::lock_guard lock(mutex);
                   outcome[set] = failure;
                   changed.notify_all();
                 });
    };
    hand("A");
    {
      // B and C are handed on while A's sync runs: the next sync is theirs.
      std::unique_lock lock(mutex);
      changed.wait(lock, [&] { return calls == 1; });
    }
    hand("B");
    hand("C");
    {
      const std::lock_guard lock(mutex);
      first_may_return = true;
      changed.notify_all();
    }
    {
      std::unique_lock lock(mutex);
      changed.wait(lock, [&] { return outcome.size() == 3; });
    }
    hand("D");
  }
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(outcome, (std::map<std::string, std::string>{{"A", ""}, {"B", "B/X"}, {"C", "C/X"}, {"D", "D/X"}}));
  EXPECT_EQ(read_bytes("A/X"), "new");
  EXPECT_EQ(read_bytes("A/Y"), "new");
  for (const char* set : {"B", "C", "D"}) {
    EXPECT_EQ(read_bytes(std::string(set) + "/X"), "old") << set;
    EXPECT_FALSE(fs::exists(std::string(set) + "/Y")) << set;
  }
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator("."))
    EXPECT_FALSE(is_temporary(entry.path())) << entry.path() << " left";
}

}  // namespace
}  // namespace kovril::test
