#pragma once
// TStoreEvents: what the store tells the views, in the store's own words.
// The store announces a change once it is made; each view listens for what it
// shows and refills itself. Listeners run on the window's thread, inside the
// store procedure that announced, and must not throw.

#include <QObject>

#include <string>
#include <vector>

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
    // A tile took a new name (its Alias); the lists and desk items that show it follow.
    void TileRenamed(int tileId, const std::string& name);

    // An NE was created below parentId (a cabinet at level 0, parent 0).
    void NECreated(int id, int parentId, int level, const std::string& name);
    // A cabinet was created and added to the cabinet list (CabGrid, CabinetNames, CabinetIds).
    void CabinetCreated(int id, const std::string& name);
    // An NE took a new name.
    void NERenamed(int id, const std::string& name);
    // NEs left the cabinets: deleted with their tiles, or taken out of the
    // cabinet view (level -1). Parents come before their children.
    void NEsRemoved(const std::vector<int>& ids);
    // An NE was deleted alone: its children now hang below parentId and
    // every NE below it is a level higher.
    void NELiftedOut(int id, int parentId);
    // The NE "My Bench" was made anew; the bench's tile items belong in it.
    void MyBenchCreated(int id);
    // Tiles moved into or out of an NE.
    void TilesOfNEChanged(int neId);
    // The saved cabinet configurations (rows of CabConfig) changed.
    void CabinetConfigurationsChanged();
};
