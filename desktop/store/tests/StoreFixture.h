#pragma once
// A store in a temp folder: a session whose aliases live under the folder's
// "Data/Tables", the program's context (TDesktop) of its own with the temp
// folder as its start folder, its data module opened with a recorder of what
// it announces, and helpers to add rows. Nothing is shared between two
// fixtures, so no state leaks from one test to the next.

#include <QColor>
#include <QRect>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "desktop/store/DataModule_Cabinets.h"
#include "desktop/store/Desktop.h"
#include "platform/db/Session.h"
#include "tests/support/TestSupport.h"

// What the data module announced.
class RecordingCabDataHost {
public:
    void Listen(TCab_Data& data)
    {
        QObject::connect(&data, &TCab_Data::RecordChanged, &data, [this](int kind) {
            tags.push_back(kind);
            if (onBroadcast)
                onBroadcast();
        });
        QObject::connect(&data, &TCab_Data::NETablesOpened, &data, [this] { ++addressCacheFills; });
    }

    std::vector<int> tags;  // the kinds of the changed records
    int addressCacheFills = 0;
    std::function<void()> onBroadcast;
};

class TDeskItemModel;
struct TDeskItem;

// Adds the desk item to a page's items with a picture of its size in one
// colour and saves it; returns its row.
int AddSavedDeskItem(TDesktop& desk, TDeskItemModel& items, const TDeskItem& item, QColor colour = Qt::gray);
// The same for an NE item in `bounds`.
int AddSavedDeskItem(TDesktop& desk, TDeskItemModel& items, QRect bounds);
// The bounds the store holds for a desk item.
QRect StoredDeskItemBounds(TDesktop& desk, int deskId);

// Adds a live NE row to the data module's NE table and returns its id.
int AddNERow(TCab_Data& data, const std::string& name, int level, int parent, bool locked = false);

// A chain of `count` NEs below `cabinet`, each the child of the one before
// (ids from 1000001 on), written straight into the store's file in one
// transaction: a tree deep and large enough that deleting it lets events run.
// False when a statement fails.
bool AddNEChain(TCab_Data& data, int cabinet, int count);

// For its lifetime the store refuses to delete the NE of that id, failing
// the deletion with SQLite's error `message` (a trigger of the data module's
// own connection raises it), whichever way the NE is deleted.
class RefuseNEDeletion {
public:
    RefuseNEDeletion(TCab_Data& data, int id, const std::string& message);
    ~RefuseNEDeletion();
    RefuseNEDeletion(const RefuseNEDeletion&) = delete;
    RefuseNEDeletion& operator=(const RefuseNEDeletion&) = delete;

private:
    TCab_Data& data_;
};

class StoreFixture {
public:
    // Opens the whole store in `root` (a fresh temp folder when empty).
    explicit StoreFixture(const std::string& root = {});
    ~StoreFixture();

    const std::string& Root() const { return root_; }
    TDesktop& Desk() { return *desk_; }
    TCab_Data& Data() { return desk_->Data(); }
    RecordingCabDataHost& Host() { return host_; }

    // Adds a live NE row and returns its id.
    int AddNE(const std::string& name, int level, int parent, bool locked = false);
    // Adds a posted tile of an NE and returns its id.
    int AddTile(int neId, const std::string& name, double stopTime = 0, int order = 1, int fileType = 1);
    // Adds a form field row to F_Book of a form record.
    void AddBookField(int formId, double stopTime, const std::string& content);

private:
    std::unique_ptr<kelvo::test::TempDir> temp_;
    std::string root_;
    platform::db::TSession session_;
    RecordingCabDataHost host_;
    std::unique_ptr<TDesktop> desk_;
};

// What is wrong with the store of an install root, read without repairing
// anything: "integrity ..." for a file whose PRAGMA integrity_check fails,
// and the broken links between NEs, tiles, form records and live form
// fields (a tile without its form record or NE, a form record without its
// tile, a live form field without its form record, a cascade note left).
// Empty when the store is whole. The store must have no form record left by
// a cancelled tile.
std::vector<std::string> StoreFaults(const std::string& root);
