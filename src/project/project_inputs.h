#pragma once
// Every input of the project, as the user typed it. Numbers typed on the
// forms stay texts; a computation reads their text value when it needs it.

#include <array>
#include <string>

namespace kovril {

inline constexpr int max_area_rows = 12;
inline constexpr int max_curve_files = 6;

struct AreaRow {
  std::string description;  // free text, case kept, 40 characters once edited
  std::string area;         // acres, right-aligned in 9 characters
  std::string c;            // runoff coefficient, right-aligned in 5 characters
};

// Rows 1..row_count-1 are the filled rows; row `row_count` is the entry row.
struct AreaTable {
  int row_count = 1;
  std::array<AreaRow, max_area_rows> rows{};  // rows[0] is row 1

  AreaRow& row(int k) { return rows.at(static_cast<std::size_t>(k - 1)); }
  const AreaRow& row(int k) const { return rows.at(static_cast<std::size_t>(k - 1)); }
};

struct ProjectInputs {
  std::string job_description = std::string(40, ' ');
  std::string report_file;
  std::string drainage_area;            // ac
  std::string overland_length;          // ft
  std::string overland_slope;           // %
  std::string channel_length;           // ft
  std::string channel_slope;            // ft/ft
  std::string channel_width;            // ft
  std::string channel_depth;            // ft
  std::string mannings_n;
  std::string pre_runoff_coefficient;
  std::string post_runoff_coefficient;
  std::array<std::string, max_curve_files> id_curve_files{};  // slot 1 is [0]
  std::string hydrograph_file;
  std::string time_of_concentration;    // min
  std::string max_release_rate;         // cfs
  std::string stage_storage_file;
  std::string stage_discharge_file;

  float id_curve_file_count = 0;
  float printout_interval = 1;          // min, a whole number >= 1
  float graphics_display = 1;           // 1 EGA, 2 EGA/MONO, 3 CGA
  float max_release_rate_value = 0;     // the text value of max_release_rate

  AreaTable pre_areas;
  AreaTable post_areas;

  std::string& id_curve_file(int slot) { return id_curve_files.at(static_cast<std::size_t>(slot - 1)); }
  const std::string& id_curve_file(int slot) const { return id_curve_files.at(static_cast<std::size_t>(slot - 1)); }
};

// The fixed texts of the menus and of the display choice; their blanks are
// part of them, so a shorter text overwrites a longer one on the screen.
inline constexpr std::array<const char*, 6> menu_items = {
    "   Runoff Coefficients/Areas   ", "  Time of Concentration/Flows  ",
    " Inflow Hydrograph Input/Files ", " Detention Basin Files/Options ",
    "       Graphic Displays        ", "   Print Report Output File    ",
};
inline constexpr std::array<const char*, 4> graph_names = {
    "   Time/Storage Graph   ",
    "   Time/Inflow Graph    ",
    "   Time/Outflow Graph   ",
    " Inflow & Outflow Graph ",
};
inline constexpr std::array<const char*, 3> display_names = {"EGA     ", "EGA/MONO", "CGA     "};

// The display name of a `graphics_display` choice; a choice outside 1..3 is
// shown as the first.
const char* display_name(float choice);

// Text helpers the forms share.
std::string upper_case(std::string text);  // letters a to z only
std::string trim(std::string_view text);   // blanks off both ends
bool is_blank(std::string_view text);

}  // namespace kovril
