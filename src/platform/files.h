#pragma once
// Files with the system's failures mapped to the DOS error numbers. Both kinds
// close themselves when they go out of scope, so a run-time error that unwinds
// an operation closes every file it had open.

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/run_time_error.h"
#include "platform/sharded_map.h"

namespace kovril {

ErrorCode error_code_for_errno(int err);

// The forms upper-case every file name, and project files name their files
// in capitals whatever the case on disk. A name is therefore found whatever
// the case of its letters: each part of the path that does
// not exist as written is matched against its folder's entries without
// regard to case. A name that matches nothing is left as written.
std::string resolve_file_name(const std::string& name);

// The entries of the folders a run writes into, each folder read once, so
// that a run of many files does not read a folder again for each new name:
// resolve() gives what resolve_file_name gives while only this run adds to
// the folders (a batch run holds them locked). Shared by threads.
class FolderNames {
 public:
  // resolve_file_name(path), its folder resolved and listed once. Given
  // `absent`, it is set to whether the listing holds the name in no case at
  // all: nothing is there while only this run adds to the folder.
  std::string resolve(const std::string& path, bool* absent = nullptr);
  // The file `path` (a name resolve gave) is now in its folder.
  void added(const std::string& path);
  // The entries of `folder`, a folder the caller has just opened by that
  // name and read: resolve() neither reads it nor looks for it again.
  void listed(const std::string& folder, const std::vector<std::string>& entries);
  // Forgets every folder, freed on `threads` threads; none may use this meanwhile.
  void clear(unsigned threads) {
    resolved_.clear(threads);
    folders_.clear(threads);
  }

 private:
  struct Listing {
    std::unordered_set<std::string> exact;
    std::unordered_map<std::string, std::string> lowest;  // lower case -> the first entry in name order
    bool read = false;  // false for a folder that could not be read, which holds nothing we know of
    void add(const std::string& name);
  };

  ShardedMap<std::string> resolved_;  // a folder as named -> as resolve_file_name finds it
  ShardedMap<Listing> folders_;       // by the folder resolved
};

// Writes `bytes` as the whole new content of the file `name` so that a
// failure leaves the old file as it was (OutputFile::create and close).
void replace_file(const std::string& name, std::string_view bytes);

// Files made in memory in place of the disk, by name: a batch run makes its
// report and its inflow hydrograph file here, and writes nothing until the
// project has run.
class MemoryFiles {
 public:
  // The bytes of the file `name` made here, or null.
  const std::string* find(const std::string& name) const;
  void put(const std::string& name, std::string bytes) { files_[name] = std::move(bytes); }

 private:
  std::map<std::string, std::string> files_;
};

class SyncGroup;

// One file of a set written together.
struct NewFile {
  std::string path;
  std::string bytes;
};

// How a set of files treats a symbolic link at one of its paths: the file it
// names is replaced (the link stays), or the link itself is replaced by the
// file.
enum class LinkRule { follow, replace };

// How a set of files is written: where names are looked up, and what is
// synced.
struct SetWriting {
  FolderNames* names = nullptr;  // null: each name resolved on its own
  bool sync = true;              // false: nothing synced (scratch results a crash may lose)
  // Given, the folders renamed into are added here for the caller to sync
  // (sync_folder) after the last set it writes there, instead of by this set.
  std::vector<std::string>* folders_to_sync = nullptr;
  // Given, the files are synced by one sync of their file system shared with
  // other sets written meanwhile (sync_group.h), where it is sound.
  SyncGroup* group = nullptr;
};

// A set of files written to their temporary names, not yet in place
// (stage_files): committed once the sync they wait for has returned, or
// removed. A set that goes without either removes its temporary files.
class StagedFiles {
 public:
  StagedFiles() = default;
  StagedFiles(StagedFiles&& other) noexcept;
  StagedFiles& operator=(StagedFiles&& other) noexcept;
  ~StagedFiles();

  // The file systems whose sync (SetWriting::group) the set waits for; none
  // when each file was synced by itself or nothing is synced.
  const std::set<dev_t>& devices() const { return devices_; }
  // The files as they were named, in order.
  std::vector<std::string> paths() const;

  // With `sync_error` 0, renames the files into place, with signals held,
  // then writes those written directly, and gives the folders renamed into.
  // Otherwise, or when a rename fails, removes the temporary files and
  // throws the FileError naming the file (the first, for a failed sync).
  std::set<std::string> commit(int sync_error = 0);

  struct File {
    std::string named;      // as the caller named it
    std::string path;       // the file replaced or made
    std::string temporary;  // empty for a device, written directly
    std::string bytes;      // kept only for a file written directly
    bool direct = false;
    bool absent = false;    // nothing was at `path` when it was staged
  };

 private:
  friend StagedFiles stage_files(const std::vector<NewFile>& files, LinkRule links, const SetWriting& how);
  void remove_temporaries() noexcept;

  std::vector<File> files_;
  std::set<dev_t> devices_;
  FolderNames* names_ = nullptr;
};

// The first half of replace_files: every file written to its temporary name
// and synced by itself, or left to the group's sync of its file system
// (`how`); a failure removes the temporary files and is a FileError naming
// the file.
StagedFiles stage_files(const std::vector<NewFile>& files, LinkRule links, const SetWriting& how = {});

// Writes a set of files so that each folder holds all of them or none: every
// file goes to a temporary name in its own folder (`temporary_prefix`
// followed by six characters), is synced (by itself or by the group's sync
// of its file system, `how`), and only when all are written are
// they renamed over the old files, with signals held; then each folder is
// synced once (or left to the caller, `how`). A failure before the renames removes the temporary files and
// leaves every old file as it was; it is a FileError naming the file. A
// replaced file keeps its permissions, owner and group, as OutputFile's do;
// a name that is not a regular file (a device) is written directly, after
// the others are in place, when links are followed, and replaced otherwise.
void replace_files(const std::vector<NewFile>& files, LinkRule links, const SetWriting& how = {});

// Calls `each(name)` for every entry of the folder open as `fd`, read from
// where its descriptor stands (the start, for one just opened). True when
// the folder was read to its end, false when reading it failed part way.
bool read_entries(int fd, const std::function<void(const char* name)>& each);

// The folder's entries (renames into it) on the disk; a FileError naming
// the folder when the system refuses.
void sync_folder(const std::string& folder);
// The same for many folders: one syncfs() of each file system the group
// syncs as a whole, an fsync() of each other folder; a FileError for each
// folder not synced.
std::vector<FileError> sync_folders(const std::vector<std::string>& folders, SyncGroup& group);
inline constexpr const char* temporary_prefix = ".kovril-batch-";

// For a handler of a signal that ends the program: removes the temporary
// files of the OutputFiles still open. Only async-signal-safe calls.
void remove_temporary_files() noexcept;

// A file opened for reading; its bytes are read at opening.
class InputFile {
 public:
  // The largest file a reader of the program's own files takes; the largest
  // of them that makes sense is a few kilobytes.
  static constexpr std::size_t input_size_limit = 1 << 20;
  // For the files the program wrote itself (a report to print).
  static constexpr std::size_t any_size = static_cast<std::size_t>(-1);

  // Opened without waiting for a writer (a FIFO would wait for ever), and
  // only a regular file: a folder or anything else is refused (75). A file
  // larger than `size_limit` is refused as corrupted (62) before it is read.
  // Both refusals are FileErrors that say why.
  static InputFile open(const std::string& name, std::size_t size_limit = input_size_limit);

  bool at_end() const { return pos_ >= bytes_.size(); }
  // The next byte, or -1 at the end.
  int peek() const { return at_end() ? -1 : static_cast<unsigned char>(bytes_[pos_]); }
  int get() { return at_end() ? -1 : static_cast<unsigned char>(bytes_[pos_++]); }
  // The bytes not read yet.
  std::string rest() const { return bytes_.substr(pos_); }
  std::string take_rest() && { return std::move(bytes_).substr(pos_); }

 private:
  explicit InputFile(std::string bytes) : bytes_(std::move(bytes)) {}
  std::string bytes_;
  std::size_t pos_ = 0;
};

// A file opened for writing, created anew or added to at its end. Until it
// is closed the bytes go to a temporary file in the same folder (one added
// to starts as a copy of the old file), which then takes the file's place,
// so that the old file stays whole until the new one is: a failing write,
// flush or close removes the temporary file and leaves the old file as it
// was. Closing by going out of scope (a run stopped by another error) puts
// what was written in place as close() does. A replaced file keeps its
// permissions, owner and group; a file the user may not write, or whose
// owner or group could not be kept, is refused (70). A name that is not a
// regular file (a device) is written directly; under a symbolic link the
// file it names is replaced.
class OutputFile {
 public:
  // With `memory`, the file is made there rather than on the disk.
  static OutputFile create(const std::string& name, MemoryFiles* memory = nullptr);
  static OutputFile append(const std::string& name, MemoryFiles* memory = nullptr);

  OutputFile() = default;  // no file open

  OutputFile(OutputFile&& other) noexcept;
  OutputFile& operator=(OutputFile&& other) noexcept;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile();

  void write(std::string_view bytes);
  void write_line(std::string_view text);  // lines end in CR LF
  // Writes what is buffered to the disk and puts the file in place,
  // reporting a failure.
  void close();

 private:
  static OutputFile open_with(const std::string& name, bool append, MemoryFiles* memory);
  bool is_open() const { return fd_ >= 0 || memory_ != nullptr; }
  void flush();
  void finish();
  void finish_quietly() noexcept;
  void discard() noexcept;
  void remove_temporary() noexcept;

  int fd_ = -1;
  MemoryFiles* memory_ = nullptr;  // where a file made in memory goes at its close
  std::string buffer_;
  std::string path_;            // the file written or replaced
  std::string temporary_path_;  // empty for a device, written directly
  int temporary_ = -1;          // the name's slot in the signal handler's list
  bool failed_ = false;         // a write failed: nothing may take the file's place
};

}  // namespace kovril
