#pragma once
// TStoreEvents: what the store tells the views, in the store's own words.
// The store announces a change once it is made; each view listens for what it
// shows and refills itself. Listeners run on the window's thread, inside the
// store procedure that announced, and must not throw.

#include <QObject>

#include <string>
#include <vector>

// Where a change was made: in this copy, or in another running copy on the
// same tables whose changes this copy takes in at its next activation. The
// views follow some of another copy's changes differently (a tree keeps the
// old name of an NE renamed elsewhere).
enum class TChangeOrigin { ThisCopy, OtherCopy };

// What the views and desk items of this copy show, collected before another
// copy's changes are taken in: only these are compared with the tables.
struct TShownIds {
    std::vector<int> NEs;
    std::vector<int> Tiles;
};

class TStoreEvents : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    // A line was written to the activity log ("[hh:nn:ss] " and the message).
    void LogLineWritten(const std::string& line);
    // A message to show alone in the status bar for a while.
    void StatusMessage(const std::string& message);
    // A note to show in the status bar until the next status text replaces it.
    void StatusNote(const std::string& message);
    // A tile took a new name (its Alias, or its caption as the tile lists
    // show it); the lists and desk items that show it follow.
    void TileRenamed(int tileId, const std::string& name, TChangeOrigin origin = TChangeOrigin::ThisCopy);
    // Tiles were retired or deleted by another copy: the desk items of them go.
    void TilesRemoved(const std::vector<int>& tileIds, TChangeOrigin origin);

    // An NE was created below parentId (a cabinet at level 0, parent 0).
    void NECreated(int id, int parentId, int level, const std::string& name);
    // A cabinet was created and added to the cabinet list (CabinetNames, CabinetIds).
    void CabinetCreated(int id, const std::string& name);
    // An NE took a new name.
    void NERenamed(int id, const std::string& name, TChangeOrigin origin = TChangeOrigin::ThisCopy);
    // NEs left the cabinets: deleted with their tiles, or taken out of the
    // cabinet view (level -1). Parents come before their children.
    void NEsRemoved(const std::vector<int>& ids, TChangeOrigin origin = TChangeOrigin::ThisCopy);
    // An NE was deleted alone: its children now hang below parentId and
    // every NE below it is a level higher.
    void NELiftedOut(int id, int parentId);
    // A deletion of NEs has ended, committed or not (TDesktop::LongDeletions).
    void LongDeletionEnded();
    // The NE "My Bench" was made anew; the bench's tile items belong in it.
    void MyBenchCreated(int id);
    // Tiles moved into or out of an NE, or were made, renamed or retired in it.
    void TilesOfNEChanged(int neId, TChangeOrigin origin = TChangeOrigin::ThisCopy);
    // Before another copy's changes are taken in: every view and desk-item
    // list adds the NEs and tiles it shows.
    void ShownIdsWanted(TShownIds& shown);
    // The saved cabinet configurations (rows of CabConfig) changed.
    void CabinetConfigurationsChanged();
};
