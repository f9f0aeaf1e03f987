#pragma once
// Files and folders dropped from the file manager onto the desktop page or
// the bench become desk items: each is moved or copied into the page's (or
// the bench's) folder, or a shortcut to it is made there, as the drop mode
// says, and an item for the result is stored at its place. A move or copy
// never replaces anything: a name that is taken gives the next free
// "(n)" name. A move or copy that fails says so and turns the rest of the
// drop into shortcuts.

#include <QPoint>

#include <string>
#include <vector>

class TDesktop;
class TDeskItemModel;

// What a drop does with the user's files (the hint window's list order).
enum class TShellDropMode { Move = 0, Shortcut = 1, Copy = 2 };

// The step between dropped items.
inline constexpr int kShellDropStep = 64;
// How many numbered names a move onto a page tries before it fails.
inline constexpr int kShellDropNumberedNames = 50;

struct TShellDropRequest {
    std::vector<std::string> Paths;  // full paths, in the order dropped
    QPoint At;                       // the drop point, in the coordinates the items lie in
    TShellDropMode Mode = TShellDropMode::Shortcut;
    bool Cascade = false;            // several items go diagonally (the desktop only)
    int SnapStep = 0;                // the drop point is snapped to it when above 0
    int RowWidth = 0;                // a row of items wraps before reaching it
    std::string Folder;              // the page's or the bench's folder, with its trailing "/"
    bool ImagePreviews = false;      // dropped pictures show themselves
};

struct TShellDropResult {
    std::vector<int> Rows;  // the new items' rows, in drop order
    TShellDropMode Mode = TShellDropMode::Shortcut;  // the mode the drop ended in
};

// True when any path is a ".bmp", ".jpg" or ".jpeg" file (any case).
bool DropHoldsPicture(const std::vector<std::string>& paths);

// The places of `count` items dropped at `at` (already snapped): diagonally
// 64 pixels apart with cascade, else 64 pixels apart in rows that start again
// 64 pixels lower at at.x() when the next place would reach `rowWidth`.
std::vector<QPoint> ShellDropPositions(QPoint at, int count, bool cascade, int rowWidth);

// What one dropped path became on disk.
struct TDroppedPath {
    std::string Source;
    bool Folder = false;
    int Kind = 1;             // the item's kind: 1 a file or a shortcut, 2 a folder
    std::string Location;     // the path made; "" when nothing was made
    std::string LogLine;      // what was done ("Moving File: plan.txt")
    std::string Failure;      // the message of a move or copy that failed ("" none)
    std::string FailureLog;   // why it failed, for the activity log
};

// The file work of a drop, in drop order: each path moved, copied or linked
// into the request's folder; after a failed move or copy the rest become
// shortcuts (`mode` ends as the mode the drop ended in). Touches the file
// system only, so it may run away from the window's thread. Paths that no
// longer exist are left out.
std::vector<TDroppedPath> PlaceDroppedPaths(const TShellDropRequest& request, TShellDropMode& mode);

// The items of the placed paths in `items` (the desktop page's model or the
// bench's): each failure's message shown and every log line written, each
// item stored in the desk table before it is added to the model (so that it
// is drawn with its desk id) at the place of its path's number, and the
// model's pictures saved.
TShellDropResult StoreDroppedItems(TDesktop& desk, TDeskItemModel& items, const TShellDropRequest& request,
                                   const std::vector<TDroppedPath>& placed, TShellDropMode mode);

// Both at once, on the caller's thread.
TShellDropResult DropShellFiles(TDesktop& desk, TDeskItemModel& items, const TShellDropRequest& request);
