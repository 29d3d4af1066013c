#include "batch/command_output.h"

#include "batch/output_folder.h"
#include "platform/files.h"

namespace kovril {

int write_command_outputs(const std::vector<ProductFile>& files, const std::vector<std::string>& summary,
                          const std::string& out_folder, std::FILE* out, std::FILE* err) {
  if (!make_output_folder(out_folder, err)) return 2;
  std::vector<std::string> written;
  try {
    write_product_files(files, written);
  } catch (const FileError& error) {
    std::fprintf(err, "kovril-batch: %s\n", error.what());
    return 1;
  }
  for (const std::string& line : summary) std::fprintf(out, "%s\n", line.c_str());
  std::string list;
  for (const std::string& path : written) list += (list.empty() ? "" : ", ") + path;
  std::fprintf(out, "  written: %s\n", list.c_str());
  return 0;
}

}  // namespace kovril
