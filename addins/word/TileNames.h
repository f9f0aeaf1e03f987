#pragma once
// Names of the tiles the Word add-in makes: "Pexo_" and the local time as
// "yymmddhhmmss" on the 12-hour clock followed by "AM" or "PM". The name is
// the bookmark in the document and the link file's base name. The Visio
// add-on makes its names from its own stamp with the same rules.

#include <ctime>
#include <functional>
#include <set>
#include <string>

namespace addins::word {

// The name for a local time: 14:05:09 on 3 February 2002 gives "Pexo_020203020509PM".
std::string TileName(const std::tm& localTime);

// `base` when it is not in use, else the first of base + "_2", base + "_3", …
// that is not, so that two tiles made within one second never share a
// bookmark or a link file.
std::string UniqueTileName(const std::string& base, const std::function<bool(const std::string&)>& inUse);

// The current local time.
std::tm LocalNow();

// Hands out tile names made of a time stamp: the stamp, or the first free
// numbered form of it when the stamp is in use or was handed out before
// within the same stamp (a link file already taken in no longer shows that
// its name was used).
class TileNameMaker {
public:
    std::string Make(const std::string& stamp, const std::function<bool(const std::string&)>& inUse);

private:
    std::string lastStamp_;
    std::set<std::string> madeThisStamp_;
};

}  // namespace addins::word
