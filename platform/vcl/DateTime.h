#pragma once
// The original's date-time values: days since 30 December 1899 as a double,
// the fraction being the local time of day. One conversion each way.

#include <ctime>
#include <string>
#include <string_view>

namespace platform::vcl {

using TDateTime = double;

// Now, in local time.
TDateTime Now();
// Local calendar time to a date-time value and back (seconds resolution, plus milliseconds).
TDateTime EncodeDateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                         int millisecond = 0);
struct DateTimeParts {
    int year, month, day, hour, minute, second, millisecond;
};
DateTimeParts DecodeDateTime(TDateTime value);
// time_t (UTC seconds) to the local date-time value and back.
TDateTime FromTimeT(std::time_t t);
std::time_t ToTimeT(TDateTime value);
// Formats with the original's pattern letters: yyyy, yy, mm, dd, hh, nn, ss, zzz
// (other characters are copied), e.g. "yyyy-mm-dd hh:nn:ss".
std::string FormatDateTime(const std::string& pattern, TDateTime value);
// The same, added to the end of `out` (lists reuse one buffer).
void AppendDateTime(std::string& out, std::string_view pattern, TDateTime value);

}  // namespace platform::vcl
