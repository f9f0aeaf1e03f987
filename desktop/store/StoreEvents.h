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
    // A tile took a new name (its Alias); the lists and desk items that show it follow.
    void TileRenamed(int tileId, const std::string& name);
};
