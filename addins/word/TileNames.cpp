/*
 * Builds time-stamped tile names and makes them unique. UniqueTileName numbers a base name until a
 * caller's test finds it free. TileNameMaker adds its own memory of the names it gave out within
 * the current stamp.
 */
#include "addins/word/TileNames.h"

#include <cstdio>

namespace addins::word {

std::string TileName(const std::tm& t)
{
    // Hour 0 becomes 12 (AM), 12 stays 12 (PM), and 13 becomes 1 (PM).
    const int hour12 = t.tm_hour % 12 == 0 ? 12 : t.tm_hour % 12;
    char name[40];
    // tm_year 102 gives 2002, which prints as "02". With in-range fields the name has 19
    // characters, well inside the buffer.
    std::snprintf(name, sizeof name, "Pexo_%02d%02d%02d%02d%02d%02d%s", (t.tm_year + 1900) % 100, t.tm_mon + 1,
                  t.tm_mday, hour12, t.tm_min, t.tm_sec, t.tm_hour < 12 ? "AM" : "PM");
    return name;
}

std::string UniqueTileName(const std::string& base, const std::function<bool(const std::string&)>& inUse)
{
    if (!inUse(base))
        return base;
    // The loop ends only when inUse rejects a candidate; the numbering starts at _2.
    for (int n = 2;; ++n) {
        std::string candidate = base + "_" + std::to_string(n);
        if (!inUse(candidate))
            return candidate;
    }
}

std::string TileNameMaker::Make(const std::string& stamp, const std::function<bool(const std::string&)>& inUse)
{
    // The set is emptied when the stamp changes, so it holds only the current stamp's names. Two
    // calls with the same stamp and nothing on disk give the stamp and then stamp_2.
    if (stamp != lastStamp_) {
        lastStamp_ = stamp;
        madeThisStamp_.clear();
    }
    std::string name =
        UniqueTileName(stamp, [&](const std::string& n) { return madeThisStamp_.count(n) > 0 || inUse(n); });
    madeThisStamp_.insert(name);
    return name;
}

std::tm LocalNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills the local struct instead of shared static storage.
    localtime_r(&now, &local);
    return local;
}

}  // namespace addins::word
