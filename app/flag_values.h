#pragma once
// Readers for the values of command-line flags. Each returns the value or throws
// std::invalid_argument with one line naming the flag and the value, such as
//   --frames: "abc" is not a whole number

#include <cstdint>
#include <string>

namespace app::flag_values {

// A whole number within [min, max].
long WholeNumber(const std::string& flag, const std::string& text, long min, long max);
// Any 64-bit unsigned number.
uint64_t Unsigned64(const std::string& flag, const std::string& text);
// Finite seconds within (0, max].
float Seconds(const std::string& flag, const std::string& text, float max);
// "WIDTHxHEIGHT", each a whole number within [1, maxSide].
void Size(const std::string& flag, const std::string& text, int maxSide, int& width, int& height);

}  // namespace app::flag_values
