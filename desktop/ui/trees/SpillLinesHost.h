#pragma once
// What the tile grids and NE procedures need of the spill view's five lines:
// which NE a line shows, refilling and emptying a line, and new NE names in
// its titles. The spill view installs itself in TDeskViews::SpillLines.

#include <string>

class TSpillLinesHost {
public:
    virtual ~TSpillLinesHost() = default;
    // The NE line 1..5 shows (its title's Tag; 0 for an empty line).
    virtual int SpillLineNE(int line) const = 0;
    // Whether line 1..5's thumbnail grid is the current one.
    virtual bool IsCurrentSpillLine(int line) const = 0;
    // Shows an NE on line 1..5 (bulk: while a saved configuration loads).
    virtual void FillSpillLine(int neId, int line, bool bulk) = 0;
    // Empties line 1..5.
    virtual void ClearSpillLine(int line) = 0;
    // The new name of an NE in every line title and SpillNEName that shows it.
    virtual void SetNETitles(int neId, const std::string& name) = 0;
};
