/*
 * Converts between calendar dates and times and a double counting days from the 1899-12-30 epoch,
 * with the fraction as the time of day, and formats such values. EncodeDateTime and DecodeDateTime
 * do the arithmetic through two day-count helpers that shift to a March-based year. FromTimeT,
 * ToTimeT and Now go through the C library's local-time calls. AppendDateTime decodes once and
 * writes each pattern token from those parts.
 */
#include "platform/vcl/DateTime.h"

#include <chrono>
#include <cmath>
#include <cstdio>

namespace platform::vcl {
namespace {

// Days from 30 December 1899 to a civil date (proleptic Gregorian).
long DaysFromCivil(int y, unsigned m, unsigned d)
{
    // The year is counted from March, so the leap day falls last; January and February belong to
    // the year before. Trace of the Unix epoch: y=1969, era=4, yoe=369, doy=306, doe=135080,
    // days1970=0, result 25569.
    y -= m <= 2;
    // Floor division, so years before 0 still land in the era below.
    const long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Day of the March-based year: March is month 0, February month 11.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const long days1970 = era * 146097 + static_cast<long>(doe) - 719468;
    return days1970 + 25569;  // 1899-12-30 .. 1970-01-01
}

void CivilFromDays(long z, int& y, int& m, int& d)
{
    // Back from the 1899 epoch to 1970, then to a count starting at 0000-03-01.
    z -= 25569;
    z += 719468;
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Subtracting the leap days so far before dividing by 365 gives the year within the 400-year
    // era.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long yy = static_cast<long>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // January and February of a March-based year fall in the next civil year.
    y = static_cast<int>(yy + (m <= 2));
}

}  // namespace

TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second, int millisecond)
{
    const double days = static_cast<double>(DaysFromCivil(year, static_cast<unsigned>(month),
                                                          static_cast<unsigned>(day)));
    // Milliseconds of the day over the 86400000 in a day; 12:00 gives 0.5.
    const double fraction = (hour * 3600000.0 + minute * 60000.0 + second * 1000.0 + millisecond) / 86400000.0;
    return days + fraction;
}

DateTimeParts DecodeDateTime(TDateTime value)
{
    DateTimeParts p{};
    // Work in whole milliseconds so that a value that is a hair below the
    // next second does not print one second short.
    long long ms = std::llround(value * 86400000.0);
    // The division cuts toward zero, so a negative value leaves a negative rest; -0.25 gives
    // days=0, rest=-21600000, corrected below to day -1 at 18:00.
    long days = static_cast<long>(ms / 86400000);
    long long rest = ms % 86400000;
    if (rest < 0) {
        rest += 86400000;
        days -= 1;
    }
    CivilFromDays(days, p.year, p.month, p.day);
    p.hour = static_cast<int>(rest / 3600000);
    p.minute = static_cast<int>(rest / 60000 % 60);
    p.second = static_cast<int>(rest / 1000 % 60);
    p.millisecond = static_cast<int>(rest % 1000);
    return p;
}

TDateTime FromTimeT(std::time_t t)
{
    std::tm local{};
    // POSIX call that fills the fields in the local time zone.
    localtime_r(&t, &local);
    return EncodeDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                          local.tm_sec);
}

std::time_t ToTimeT(TDateTime value)
{
    const DateTimeParts p = DecodeDateTime(value);
    std::tm local{};
    local.tm_year = p.year - 1900;
    local.tm_mon = p.month - 1;
    local.tm_mday = p.day;
    local.tm_hour = p.hour;
    local.tm_min = p.minute;
    local.tm_sec = p.second;
    // -1 lets mktime decide whether daylight saving applies; milliseconds are dropped.
    local.tm_isdst = -1;
    return std::mktime(&local);
}

TDateTime Now()
{
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    // The milliseconds within the current second, added to the whole seconds that time_t carries.
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    return FromTimeT(t) + static_cast<double>(ms) / 86400000.0;
}

std::string FormatDateTime(const std::string& pattern, TDateTime value)
{
    std::string out;
    AppendDateTime(out, pattern, value);
    return out;
}

void AppendDateTime(std::string& out, std::string_view pattern, TDateTime value)
{
    const DateTimeParts p = DecodeDateTime(value);
    // A number with leading zeros up to `width` digits ("%0*d"); lists of
    // dates format thousands of these, so no printf.
    const auto digits = [&out](int number, int width) {
        // The minus sign counts toward the width, so -5 at width 2 gives "-5".
        if (number < 0) {
            out += '-';
            number = -number;
            --width;
        }
        char buf[12];
        int n = 0;
        // do-while so that zero still writes one digit.
        do {
            buf[n++] = static_cast<char>('0' + number % 10);
            number /= 10;
        } while (number > 0);
        // Digits are collected lowest first in buf, padded with zeros, then copied out in reverse.
        for (; n < width; --width)
            out += '0';
        while (n > 0)
            out += buf[--n];
    };
    // Longer tokens are tried first, so "yyyy" is not read as two "yy"; "mm" is always the month,
    // minutes being "nn". A leftover single letter, as in "yyy", is copied as it stands.
    for (size_t i = 0; i < pattern.size();) {
        auto starts = [&](std::string_view token) { return pattern.substr(i, token.size()) == token; };
        if (starts("yyyy")) {
            digits(p.year, 4);
            i += 4;
        } else if (starts("yy")) {
            digits(p.year % 100, 2);
            i += 2;
        } else if (starts("mm")) {
            digits(p.month, 2);
            i += 2;
        } else if (starts("dd")) {
            digits(p.day, 2);
            i += 2;
        } else if (starts("hh")) {
            digits(p.hour, 2);
            i += 2;
        } else if (starts("nn")) {
            digits(p.minute, 2);
            i += 2;
        } else if (starts("ss")) {
            digits(p.second, 2);
            i += 2;
        } else if (starts("zzz")) {
            digits(p.millisecond, 3);
            i += 3;
        } else {
            out += pattern[i];
            i += 1;
        }
    }
}

}  // namespace platform::vcl
