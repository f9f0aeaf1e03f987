#pragma once
// A store in a temp folder with the window's side of it built as the window
// builds it, without the window: the shared TDeskViews, the real cabinet view
// (the cabinet tree, the twelve configuration trees, the tabs and the tile
// list) and the real spill view (the five line trees), each following the
// store's events itself; a desktop page's and the bench's items that follow
// the store's events as the window's do; and the recording dialog service,
// which also answers the question about an NE's children.

#include <QAction>
#include <QStackedWidget>

#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "desktop/components/KelvoTreeView.h"
#include "desktop/store/DeskItemModel.h"
#include "desktop/store/MediaPreviewQueue.h"
#include "desktop/store/tests/StoreFixture.h"
#include "desktop/ui/drag/DragService.h"
#include "desktop/ui/trees/DeskViews.h"
#include "desktop/ui/views/CabinetPage.h"
#include "desktop/ui/views/SpillPage.h"
#include "platform/vcl/Dialogs.h"

class TreesFixture {
public:
    TreesFixture();
    ~TreesFixture();

    TCab_Data& Data() { return store.Data(); }
    TDesktop& Desk() { return store.Desk(); }
    TDeskViews& Views() { return *deskViews_; }
    views::TCabinetPage& Cabinets() { return *cabinets; }
    views::TSpillPage& Spill() { return *spill; }
    // The tree of an index of the NE tree table (0 to 17).
    desktop::components::TKelvoTreeView& Tree(int index);

    // Adds a live NE and returns its id.
    int AddNE(const std::string& name, int level, int parent, bool locked = false)
    {
        return store.AddNE(name, level, parent, locked);
    }
    // Changes one field of the current row of an NE.
    void SetNEField(int id, const std::string& field, const platform::db::TValue& value);
    // The current row of an NE as "name|level|parent|locked"; "" when there is none.
    std::string NERow(int id);
    // Counts the rows of a table whose integer field equals the value.
    int CountRows(platform::db::TTable& table, const std::string& field, int value);

    // The captions of the cabinet view's tabs, in order.
    std::vector<std::string> Tabs();
    // Shows the cabinet view as the notebook's page, or another page.
    void ShowCabinetView(bool shown);
    // The NE of the cabinet view's tile list and the tree it was filled from, as the tile list shows them.
    std::pair<int, int> CabinetTileList();
    // Chooses an item of the NE menu on a tree, as after a right-click on it.
    void TriggerOn(QAction* item, desktop::components::TKelvoTreeView& tree);
    // Appends an item to a page's model; returns its row.
    static int AddItem(TDeskItemModel& items, int kind, const std::string& location, const std::string& caption);

    // The nodes of a tree as "Root(Child(Grandchild),Child)"; "" when empty.
    static std::string Dump(desktop::components::TKelvoTreeView& tree);
    // The caption of a tree's selected node ("" when none).
    static std::string SelectedText(desktop::components::TKelvoTreeView& tree);

    StoreFixture store;
    platform::vcl::RecordingDialogs dialogs;
    // The answers to the question about an NE's children (TDependants), in
    // order, given by its radio buttons and OK; none left cancels. Counted as asked.
    std::deque<int> dependantsAnswers;
    int dependantsAsked = 0;
    TDeskItemModel deskItems{5};
    TDeskItemModel benchItems{BenchPageId};
    // The item rows that changed (the commands change captions only), in order: (bench, row).
    std::vector<std::pair<bool, int>> captionChanges;
    // The NEs renamed (the store's NERenamed), in order.
    std::vector<std::pair<int, std::string>> renamedNEs;
    // The views the cabinet view asked the frame to show.
    std::vector<ViewId> switchedTo;
    // The NEs the tile lists were filled with (TDeskViews::TileListFilled), in order.
    std::vector<int> tileListFills;

private:
    std::unique_ptr<TDeskViews> deskViews_;
    TDragService drags;
    std::unique_ptr<TMediaPreviewQueue> previews;
    std::unique_ptr<QStackedWidget> notebook;
    views::TCabinetPage* cabinets = nullptr;  // owned by the notebook
    views::TSpillPage* spill = nullptr;       // owned by the notebook
    QWidget* otherPage = nullptr;
};
