#pragma once
// The time distribution of a design storm: the cumulative fraction of its
// depth fallen by each hour, from 0 at the start to 1 at its end. The NRCS
// 24-hour distributions are built in; a user's table and a NOAA Atlas 14
// temporal distribution are read from their CSV text.

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kovril::hydrology {

// A fault in a text the core reads: its line (from 1; 0 for the whole text)
// and the reason.
class SourceError : public std::runtime_error {
 public:
  SourceError(int line, const std::string& reason);
  int line() const { return line_; }
  const std::string& reason() const { return reason_; }

 private:
  int line_;
  std::string reason_;
};

struct RainfallDistribution {
  std::string name;               // "Type II", or what the file was
  std::vector<double> hours;      // rising from 0
  std::vector<double> fractions;  // of the storm's depth, never falling, from 0 to 1

  double duration() const { return hours.back(); }  // h
  // The fraction fallen by `hour`, linear between the table's points: 0
  // before the start and 1 after the end.
  double fraction_at(double hour) const;
};

// The NRCS 24-hour distribution of `type` ("I", "IA", "II" or "III"), or
// nothing for another name.
std::optional<RainfallDistribution> nrcs_distribution(std::string_view type);

// A user's table: a row of hour and cumulative fraction per line, an
// optional header line first; hours rising from 0, fractions from 0 to 1
// never falling. Throws SourceError.
RainfallDistribution parse_distribution_csv(std::string_view text, const std::string& name);

// A NOAA Atlas 14 temporal distribution file: blocks headed by the
// quartile ("FIRST-QUARTILE CASES" ... "FOURTH-QUARTILE CASES"), each a
// header row "hours,90%,80%,...,10%" and rows of the hour and the
// cumulative percent of the total depth at each probability of occurrence.
// Takes quartile 1 to 4 and the column of `probability` percent. Throws
// SourceError.
RainfallDistribution parse_atlas14_temporal(std::string_view text, int quartile, int probability,
                                            const std::string& name);

// The cells of one CSV line, blanks off their ends (no quoting: the files
// read here hold none).
std::vector<std::string> csv_cells(std::string_view line);

// The lines of a text, without their line ends (LF or CR LF).
std::vector<std::string_view> text_lines(std::string_view text);

// A whole cell as a finite number, or nothing.
std::optional<double> cell_number(std::string_view cell);

}  // namespace kovril::hydrology
