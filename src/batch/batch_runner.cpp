#include "batch/batch_runner.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <initializer_list>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>

#include "batch/output_folder.h"
#include "batch/stop_signals.h"
#include "output/product_files.h"
#include "batch/exit_status.h"
#include "batch/project_checks.h"
#include "batch/project_run.h"
#include "batch/run_products.h"
#include "output/run_summary.h"
#include "platform/commit_queue.h"
#include "platform/on_threads.h"
#include "platform/sync_group.h"
#include "project/input_data_file.h"

namespace kovril {

namespace {

// A file as a project names it, with its key (same_file_key).
struct Named {
  std::string path, key;
};

// A project as named, loaded or refused.
struct Loaded {
  ProjectPlaces places;
  std::optional<ProjectInputs> inputs;
  std::string failure;
  std::vector<Named> reads, writes;  // loaded: inputs_of and outputs_of
  std::vector<std::string> folders;  // written into (FolderKeys::folder_of), each once
};

Loaded load(const std::string& project, const std::string& out_folder, OutputChoice choice, FolderKeys& keys) {
  Loaded loaded{places_of(project, out_folder), std::nullopt, "", {}, {}, {}};
  try {
    // The same all-or-nothing reading as the L key.
    loaded.inputs = load_input_data(project, ProjectInputs{});
  } catch (const std::exception& error) {
    loaded.failure = error.what();
  }
  if (!loaded.inputs) return loaded;
  try {
    loaded.failure = refused_output_name(loaded.places, *loaded.inputs, keys);
    if (!loaded.failure.empty()) {
      loaded.inputs.reset();
      return loaded;
    }
    for (std::string& path : inputs_of(loaded.places, *loaded.inputs)) loaded.reads.push_back({path, keys.key(path)});
    std::set<std::string> folders;
    for (std::string& path : outputs_of(loaded.places, *loaded.inputs, choice)) {
      folders.insert(keys.folder_of(path));
      loaded.writes.push_back({path, keys.key(path)});
    }
    loaded.folders.assign(folders.begin(), folders.end());
  } catch (const std::exception& error) {
    // The working folder gone, say: the project is refused, not the run.
    loaded = Loaded{loaded.places, std::nullopt, error.what(), {}, {}, {}};
  }
  return loaded;
}

// A failure of the project file itself is not named twice.
std::string own_failure(const std::string& project, const std::string& failure) {
  const std::string own = project + ": ";
  return failure.starts_with(own) ? failure.substr(own.size()) : failure;
}

// Refuses projects that would write the same file, or a file one of them
// reads, a line for each pair of them; true when there are none.
bool outputs_apart(const std::vector<Loaded>& projects, std::FILE* err) {
  // file key (held by the projects) -> the project that writes it
  std::unordered_map<std::string_view, std::size_t> writer;
  std::size_t writes = 0;
  for (const Loaded& project : projects) writes += project.writes.size();
  writer.reserve(writes);
  // (earlier project, later project) -> the files both would write
  std::map<std::pair<std::size_t, std::size_t>, std::vector<std::string>> clashes;
  for (std::size_t i = 0; i < projects.size(); ++i) {
    for (const auto& [path, key] : projects[i].writes) {
      const auto [at, first] = writer.emplace(key, i);
      if (!first) clashes[{at->second, i}].push_back(path);
    }
  }
  bool apart = clashes.empty();
  for (const auto& [pair, files] : clashes) {
    const std::string more = files.size() > 1 ? " and " + std::to_string(files.size() - 1) + " more" : "";
    const std::string& a = projects[pair.first].places.project;
    const std::string& b = projects[pair.second].places.project;
    if (pair.first == pair.second)
      std::fprintf(err, "kovril-batch: %s would write %s twice\n", a.c_str(), files.front().c_str());
    else
      std::fprintf(err, "kovril-batch: %s and %s would both write %s%s\n", a.c_str(), b.c_str(),
                   files.front().c_str(), more.c_str());
  }
  for (std::size_t i = 0; i < projects.size(); ++i) {
    for (const auto& [path, key] : projects[i].reads) {
      const auto at = writer.find(key);
      if (at == writer.end()) continue;
      std::fprintf(err, "kovril-batch: %s would write %s, which %s reads\n",
                   projects[at->second].places.project.c_str(), path.c_str(), projects[i].places.project.c_str());
      apart = false;
    }
  }
  return apart;
}

// What a run prints: its summary for standard output and its notes,
// findings and failure for standard error, made by the thread that ran it.
struct RunTexts {
  std::string out, err;
  int status = exit_clean;  // exit_not_run when it did not run, else status_of its findings
};

RunTexts texts_of(const ProjectRun& run, bool quiet) {
  RunTexts texts;
  const std::string& project = run.places.project;
  // A line of pieces, each as printf's %s gives it: up to its first NUL.
  const auto line = [](std::string& to, std::initializer_list<std::string_view> pieces) {
    for (const std::string_view piece : pieces) to.append(piece.substr(0, piece.find('\0')));
    to.push_back('\n');
  };
  if (!quiet && !run.failed())
    for (const std::string& summary : summary_lines(run)) line(texts.out, {summary});
  for (const std::string& note : run.notes) line(texts.err, {project, ": ", escaped_controls(note)});
  for (const std::string& kept : run.saved_values) line(texts.err, {project, ": note: ", kept});
  for (const Finding& f : run.findings)
    if (f.text != run.failure)  // the failure itself comes last
      line(texts.err, {project, ": ", finding_line(f)});
  if (run.failed()) line(texts.err, {project, ": error: ", escaped_controls(own_failure(project, run.failure))});
  texts.status = run.failed() ? exit_not_run : status_of(run.findings);
  return texts;
}

// Prints the runs in the order the projects were named, each as soon as the
// ones before it are done, with the progress line below them on a terminal.
// A run's texts are made before the lock is taken, and the run itself stays
// with the thread that made it: printing under the lock is all the jobs
// wait for one another for (freeing a run there, made on another thread's
// heap, held the others up).
class Printer {
 public:
  Printer(std::size_t count, bool quiet, std::FILE* out, std::FILE* err)
      : runs_(count), quiet_(quiet), out_(out), err_(err), progress_(::isatty(::fileno(err)) == 1) {}

  void done(std::size_t index, const ProjectRun& run) {
    RunTexts texts = texts_of(run, quiet_);
    const std::lock_guard lock(mutex_);
    runs_[index] = std::move(texts);
    ++finished_;
    if (progress_) std::fputs("\r\033[K", err_);
    // A run printed is let go, so that a long list holds only those that
    // wait for the ones before them.
    for (; next_ < runs_.size() && runs_[next_]; ++next_) {
      print(*runs_[next_]);
      status_ = worst(status_, runs_[next_]->status);
      runs_[next_].reset();
    }
    if (progress_) {
      std::fprintf(err_, "%zu/%zu projects", finished_, runs_.size());
      if (finished_ == runs_.size()) std::fputs("\n", err_);
    }
    std::fflush(out_);
    std::fflush(err_);
  }

  // Ends the progress line of a run stopped before its end.
  void stopped() {
    const std::lock_guard lock(mutex_);
    if (progress_ && finished_ < runs_.size()) std::fputs("\n", err_);
  }

  std::size_t not_run() const { return runs_.size() - finished_; }

  // 1 when a project did not run, else 3 when a design check of one failed.
  int status() const { return next_ < runs_.size() ? exit_not_run : status_; }

 private:
  void print(const RunTexts& texts) {
    std::fputs(texts.out.c_str(), out_);
    std::fputs(texts.err.c_str(), err_);
    // The summaries of a terminal come out as they are made.
    std::fflush(out_);
  }

  std::mutex mutex_;
  std::vector<std::optional<RunTexts>> runs_;
  std::size_t next_ = 0, finished_ = 0;
  int status_ = exit_clean;  // of the runs printed
  bool quiet_;
  std::FILE* out_;
  std::FILE* err_;
  bool progress_;
};

const char* signal_name(int signal) {
  switch (signal) {
    case SIGINT:
      return "SIGINT";
    case SIGTERM:
      return "SIGTERM";
    default:
      return "SIGHUP";
  }
}

// Each folder the projects write into, with how many write there.
std::map<std::string, std::size_t> writers_of(const std::vector<Loaded>& loaded) {
  std::map<std::string, std::size_t> writers;
  for (const Loaded& project : loaded)
    for (const std::string& folder : project.folders) ++writers[folder];
  return writers;
}

// With {stem} or {dir} in --out, each project's folder, made once the
// projects are known to write apart.
bool make_project_folders(const std::vector<Loaded>& loaded, std::FILE* err) {
  std::set<std::string> made;
  for (const Loaded& project : loaded)
    if (project.inputs && made.insert(project.places.out_folder).second &&
        !make_output_folder(project.places.out_folder, err))
      return false;
  return true;
}

// Projects written and waiting for their sync, at most, for each job: room
// for those the workers finish while one sync runs (on a busy shared disk a
// sync of many projects takes several milliseconds: with 8 jobs, 16 a job
// gave the most projects a second, 4 a third fewer), and a bound, so that a
// slow disk holds the workers back rather than piling up temporary files.
constexpr unsigned commits_waiting_per_job = 16;

ProjectRun failed_run(const Loaded& loaded) {
  ProjectRun run;
  run.places = loaded.places;
  run.failure = loaded.failure;
  return run;
}

}  // namespace

int run_projects(const std::vector<std::string>& projects, const BatchOptions& options, Clock& clock,
                 std::FILE* out, std::FILE* err) {
  const bool folder_a_project = out_folder_varies(options.out_folder);
  if (!folder_a_project && !make_output_folder(options.out_folder, err)) return exit_usage;
  const auto wanted = static_cast<unsigned>(std::min<std::size_t>(std::max(options.jobs, 1u), projects.size()));
  // Loaded side by side as well: the project files are read and their
  // folders resolved before anything runs.
  FolderKeys keys;
  std::vector<Loaded> loaded(projects.size());
  on_threads(projects.size(), wanted, [&](std::size_t i) { loaded[i] = load(projects[i], options.out_folder, options.choice, keys); });
  if (!outputs_apart(loaded, err)) return exit_usage;
  if (folder_a_project && !make_project_folders(loaded, err)) return exit_usage;
  const std::map<std::string, std::size_t> writers = writers_of(loaded);

  const StopSignals signals;
  const auto stopped = [&](std::size_t not_run) {
    const int signal = signals.received();
    std::fprintf(err, "kovril-batch: stopped by %s: %zu of %zu projects not run\n", signal_name(signal), not_run,
                 loaded.size());
    return 128 + signal;
  };
  // The folders' entries are read once, as they are locked; each folder is
  // synced after the last project that writes there.
  FolderNames names;
  FolderLocks locks;
  std::vector<std::string> folders;
  for (const auto& [folder, count] : writers) folders.push_back(folder);
  if (!locks.lock(folders, signals, err, wanted, &names)) return stopped(loaded.size());
  const unsigned threads = jobs_within_file_limit(wanted, locks.count(), err);

  // A worker that has written a project's files to their temporary names
  // hands the rest on to the commit queue and starts its next project: the
  // queue's thread syncs every project handed on since its last sync at
  // once, and only then renames their files into place. The folders' syncs
  // after their last project join the same syncs.
  SyncGroup group;
  FolderSyncs syncs(writers, &group);
  const RunSettings settings{options.out_folder, options.choice, clock, options.sync, &names, false, &group};
  Printer printer(loaded.size(), options.quiet, out, err);
  std::mutex sync_failures_mutex;
  std::vector<std::string> sync_failures;
  const auto ended = [&](std::size_t i, ProjectRun run) {
    std::vector<std::string> renamed;
    for (const std::string& folder : run.folders_to_sync) renamed.push_back(keys.canonical(folder).value_or(folder));
    std::vector<std::string> failures = syncs.ended(loaded[i].folders, renamed);
    printer.done(i, run);
    // What the project was loaded with goes with it, freed here rather than
    // all at the end on one thread.
    loaded[i] = Loaded{};
    if (failures.empty()) return;
    const std::lock_guard lock(sync_failures_mutex);
    sync_failures.insert(sync_failures.end(), failures.begin(), failures.end());
  };
  std::atomic<std::size_t> next{0};
  std::optional<CommitQueue> queue;
  const auto work = [&] {
    // After a signal no project starts; those running end, and those
    // handed on are committed.
    for (std::size_t i; signals.received() == 0 && (i = next++) < loaded.size();) {
      const Loaded& project = loaded[i];
      if (!project.inputs) {
        ended(i, failed_run(project));
        continue;
      }
      StagedFiles staged;
      ProjectRun run = stage_project(project.places, *project.inputs, settings, staged);
      // Files synced by themselves (tmpfs, NFS) or not at all are in place
      // at once.
      if (staged.devices().empty()) {
        commit_project(run, staged, settings, 0);
        ended(i, std::move(run));
        continue;
      }
      queue->hand(std::move(staged), [&, i, run = std::move(run)](StagedFiles& files, int sync_error) mutable {
        commit_project(run, files, settings, sync_error);
        ended(i, std::move(run));
      });
    }
  };
  if (loaded.size() == 1 || (threads == 1 && !options.sync)) {
    // One project: nothing to do side by side, and starting threads would
    // cost more than its sync. One job with no syncs to wait for: no
    // thread would overlap anything. This thread runs them and takes the
    // signals, and the process stays single-threaded, which makes each of
    // its opens, closes, reads and writes and each malloc cheaper (the
    // kernel's and the C library's locks and shared counts are skipped).
    const StopSignals::CallsResumed resumed;
    queue.emplace(group, CommitQueue::OnCallersThread{});
    work();
  } else {
    std::vector<std::jthread> pool;
    {
      const StopSignals::HeldForNewThreads held;
      queue.emplace(group, commits_waiting_per_job * threads);
      for (unsigned t = 0; t < threads; ++t) pool.emplace_back(work);
    }
    pool.clear();  // joins; this thread takes the signals meanwhile
  }
  queue->finish();
  for (std::string& failure : syncs.stopped()) sync_failures.push_back(std::move(failure));
  // The folders let go and their listings freed side by side: on one
  // thread, a thousand folders take milliseconds.
  locks.unlock(threads);
  names.clear(threads);
  for (const std::string& failure : sync_failures) std::fprintf(err, "kovril-batch: %s\n", failure.c_str());
  if (signals.received() != 0) {
    printer.stopped();
    return stopped(printer.not_run());
  }
  return sync_failures.empty() ? printer.status() : exit_not_run;
}

int check_projects(const std::vector<std::string>& projects, bool quiet, std::FILE* out) {
  int status = exit_clean;
  for (const std::string& project : projects) {
    FolderKeys keys;
    const Loaded loaded = load(project, "", {}, keys);
    if (!loaded.inputs) {
      std::fprintf(out, "%s: error: %s\n", project.c_str(), escaped_controls(own_failure(project, loaded.failure)).c_str());
      status = worst(status, exit_not_run);
      continue;
    }
    const Findings findings = check_project(loaded.places, *loaded.inputs);
    for (const Finding& f : findings) std::fprintf(out, "%s: %s\n", project.c_str(), finding_line(f).c_str());
    if (findings.empty() && !quiet) std::fprintf(out, "%s: no findings\n", project.c_str());
    status = worst(status, status_of(findings));
  }
  return status;
}

}  // namespace kovril
