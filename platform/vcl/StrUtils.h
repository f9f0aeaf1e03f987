#pragma once
// Small text helpers with the original's rules.

#include <string>
#include <string_view>
#include <vector>

namespace platform::vcl {

// Removes blanks and control characters (every byte up to " ") at both ends.
std::string Trim(std::string_view text);
std::string TrimLeft(std::string_view text);
std::string TrimRight(std::string_view text);

// The arguments joined by single blanks: a program that took its parameters
// as one raw command line reads them back this way when a shell split them.
std::string JoinWithBlanks(const std::vector<std::string>& parts);

}  // namespace platform::vcl
