#pragma once
// What the checks of every core share: a project's number read as a
// single, and the points of a curve or a basin table looked at in order.
// Each adds its findings to `out`.

#include <span>
#include <string>

#include "project/findings.h"

namespace kovril {

// The single `text` reads as; one beyond the single range is an error
// ("NAME '1E99' is beyond the range of the program's numbers") and reads as 0.
float checked_value(const std::string& name, const std::string& text, Findings& out);

// Keys (points from [1]) that must rise, each above the one before (a lookup
// needs them rising), and values that must not be negative: the first fault
// of each kind, once.
void check_points(const std::string& file, const char* key_name, std::span<const float> keys, const char* value_name,
                  std::span<const float> values, int count, Findings& out);

// A curve whose values must keep one direction as its keys rise: rising
// (a discharge with the stage) or, `falls`, falling (an intensity with the
// duration). The first point that turns the other way, once.
void check_direction(const std::string& file, const char* value_name, std::span<const float> values,
                     const char* key_name, std::span<const float> keys, int count, bool falls, const char* why,
                     Findings& out);

}  // namespace kovril
