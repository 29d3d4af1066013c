// The file-system floor under `kovril-batch run --no-sync --jobs N` of many
// projects: for each project folder the calls that a run of
// examples/SITE.DAT cannot do without, and no computation. The folder is
// opened and locked (flock) and listed; its four inputs are opened, read
// and closed; its five products (REPORT.TXT, INFLOW.HYD and the three
// tables, at the sizes the example gives them) are each made under a
// temporary name with O_EXCL, written, closed and renamed over their own
// names. The locks are let go at the end, as the run lets them go.
//
//   kovril_file_floor [-p] JOBS FOLDER...
//
// JOBS threads share the folders as the run's jobs do (each takes the next
// folder not yet taken); with -p, JOBS processes of one thread each take
// every JOBS-th folder, so that no descriptor table or address space is
// shared. Prints the folders a second. scripts/measure_file_floor.sh sets
// the folders up and compares the floor with the runs.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

struct Product {
  const char* name;
  std::size_t size;  // bytes
};
constexpr Product products[] = {
    {"REPORT.TXT", 11318}, {"INFLOW.HYD", 90}, {"SITE-flows.csv", 190}, {"SITE-rational.csv", 1880},
    {"SITE-routing.csv", 3169}};
constexpr const char* inputs[] = {"SITE.DAT", "TEST.IDF", "BASIN.STO", "BASIN.DIS"};

[[noreturn]] void fail(const std::string& what) {
  std::perror(what.c_str());
  std::exit(1);
}

// The lock's descriptor, kept open to the end.
int lock_folder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0) fail(folder);
  DIR* listing = ::opendir(folder.c_str());
  if (listing == nullptr) fail(folder);
  while (::readdir(listing) != nullptr) {
  }
  ::closedir(listing);
  return fd;
}

void read_inputs(const std::string& folder) {
  char buffer[4096];
  for (const char* name : inputs) {
    const std::string path = folder + "/" + name;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) fail(path);
    while (::read(fd, buffer, sizeof buffer) > 0) {
    }
    ::close(fd);
  }
}

void write_products(const std::string& folder, const std::string& bytes) {
  std::string temporaries[std::size(products)];
  for (std::size_t k = 0; k < std::size(products); ++k) {
    std::string path = folder + "/.kovril-floor-XXXXXX";
    const int fd = ::mkostemp(path.data(), O_CLOEXEC);
    if (fd < 0) fail(path);
    if (::write(fd, bytes.data(), products[k].size) != static_cast<ssize_t>(products[k].size)) fail(path);
    ::close(fd);
    temporaries[k] = std::move(path);
  }
  for (std::size_t k = 0; k < std::size(products); ++k) {
    const std::string path = folder + "/" + products[k].name;
    if (::rename(temporaries[k].c_str(), path.c_str()) != 0) fail(path);
  }
}

// One project's calls; the folder's lock is kept in `locks`.
void project(const std::string& folder, const std::string& bytes, std::vector<int>& locks) {
  locks.push_back(lock_folder(folder));
  read_inputs(folder);
  write_products(folder, bytes);
}

void release(const std::vector<int>& locks) {
  for (const int fd : locks) ::close(fd);
}

}  // namespace

int main(int argc, char** argv) {
  int arg = 1;
  const bool processes = argc > 1 && std::strcmp(argv[1], "-p") == 0;
  if (processes) ++arg;
  if (argc - arg < 2) {
    std::fprintf(stderr, "usage: %s [-p] JOBS FOLDER...\n", argv[0]);
    return 2;
  }
  const int jobs = std::atoi(argv[arg++]);
  if (jobs < 1) {
    std::fprintf(stderr, "%s: JOBS must be 1 or more\n", argv[0]);
    return 2;
  }
  const std::vector<std::string> folders(argv + arg, argv + argc);
  std::atomic<std::size_t> next{0};  // the threads' next folder
  const std::string bytes(16384, 'x');  // more than the largest product
  const auto start = std::chrono::steady_clock::now();
  if (processes) {
    for (int j = 0; j < jobs; ++j) {
      const pid_t pid = ::fork();
      if (pid < 0) fail("fork");
      if (pid == 0) {
        // Every JOBS-th folder from the j-th.
        std::vector<int> locks;
        for (std::size_t k = static_cast<std::size_t>(j); k < folders.size(); k += static_cast<std::size_t>(jobs))
          project(folders[k], bytes, locks);
        release(locks);
        std::_Exit(0);
      }
    }
    int status = 0;
    for (int j = 0; j < jobs; ++j) {
      if (::wait(&status) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) fail("a job failed");
    }
  } else {
    std::vector<std::thread> threads;
    // Each thread takes the next folder not yet taken.
    for (int j = 0; j < jobs; ++j)
      threads.emplace_back([&] {
        std::vector<int> locks;
        for (std::size_t k; (k = next++) < folders.size();) project(folders[k], bytes, locks);
        release(locks);
      });
    for (std::thread& thread : threads) thread.join();
  }
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  std::printf("%.0f\n", static_cast<double>(folders.size()) / took.count());
  return 0;
}
