#pragma once
// A store in a temp folder with the eighteen NE trees of the main window as
// real tree widgets in NETreeTable, a host that records what the cabinet
// procedures ask of the window, a desktop page's and the bench's items that
// follow the store's events as the window's do, and the recording dialog service.

#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "desktop/components/KelvoTreeView.h"
#include "desktop/ui/trees/Cabinets.h"
#include "desktop/store/DeskItemModel.h"
#include "desktop/store/tests/StoreFixture.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/RowGrid.h"

class TNETreesFollower;

class RecordingCabinetsHost : public TCabinetsHost {
public:
    RecordingCabinetsHost()
    {
        for (TDeskItemModel* items : {&deskItems, &benchItems})
            QObject::connect(items, &TDeskItemModel::ItemChanged, items,
                             [this, bench = items == &benchItems](int row) { captionChanges.emplace_back(bench, row); });
    }
    int CabinetTabCount() override { return static_cast<int>(tabs.size()); }
    int CabinetTabIndex() override { return tabIndex; }
    void SetCabinetTabIndex(int index) override { tabIndex = index; }
    void AddCabinetTab(const std::string& caption) override
    {
        tabs.push_back(caption);
        if (tabIndex < 0)
            tabIndex = 0;
    }
    void SetCabinetTabCaption(int index, const std::string& caption) override { tabs.at(index) = caption; }
    void ClearCabinetTabs() override
    {
        tabs.clear();
        tabIndex = -1;
    }
    void SetTileListTitleTag(int tag) override { tileListTitleTag = tag; }
    void SetSpillTitleTag(int line, int tag) override { spillTitleTags.at(line) = tag; }
    void SetButtonUpOneLevelTag(int tag) override { buttonUpOneLevelTag = tag; }
    void ClearCabMemo() override { ++cabMemoClears; }
    void SetTreePopup(desktop::components::TKelvoTreeView* tree, bool popup) override
    {
        tree->setProperty("popup", popup);
    }
    void EnableTreeDropTarget(int treeIndex, bool enabled) override { dropTargets.at(treeIndex) = enabled; }
    int NotebookPage() override { return notebookPage; }
    void SwitchView(int view) override { views.push_back(view); }
    void NETreeClick(desktop::components::TKelvoTreeView* tree) override { treeClicks.push_back(tree); }
    // As the window's own filler, nothing is filled while the tile grids are not ready.
    void FillTileGrid(int neId, int treeIndex) override
    {
        if (tileGridsReady)
            tileGridFills.emplace_back(neId, treeIndex);
    }
    void SetTileGridsReady(bool ready) override { tileGridsReady = ready; }
    int AskDependants() override
    {
        ++dependantsAsked;
        if (dependantsAnswers.empty())
            return 0;
        const int answer = dependantsAnswers.front();
        dependantsAnswers.pop_front();
        return answer;
    }
    void ProcessMessages() override
    {
        if (onProcessMessages)
            onProcessMessages();
    }

    std::vector<std::string> tabs;
    int tabIndex = -1;
    int tileListTitleTag = 0;
    std::array<int, 6> spillTitleTags{};
    int buttonUpOneLevelTag = 0;
    int cabMemoClears = 0;
    std::array<bool, 18> dropTargets{};
    int notebookPage = 0;
    std::vector<int> views;
    std::vector<desktop::components::TKelvoTreeView*> treeClicks;
    bool tileGridsReady = true;
    std::vector<std::pair<int, int>> tileGridFills;  // (NE, tree index)
    // The NEs renamed (the store's NERenamed), in order.
    std::vector<std::pair<int, std::string>> renamedNEs;
    TDeskItemModel deskItems{5};
    TDeskItemModel benchItems{BenchPageId};
    // The item rows that changed (the commands change captions only), in order: (bench, row).
    std::vector<std::pair<bool, int>> captionChanges;
    // Appends an item to a page's model; returns its row.
    static int AddItem(TDeskItemModel& items, int kind, const std::string& location, const std::string& caption)
    {
        TDeskItem item;
        item.Kind = kind;
        item.Location = location;
        item.Bounds = QRect(0, 0, 60, 60);
        item.Caption = caption;
        return items.Append(item, QImage());
    }
    std::deque<int> dependantsAnswers;
    int dependantsAsked = 0;
    std::function<void()> onProcessMessages;
};

class TreesFixture {
public:
    TreesFixture();
    ~TreesFixture();

    TCab_Data& Data() { return store.Data(); }
    TDesktop& Desk() { return store.Desk(); }
    desktop::components::TKelvoTreeView& Tree(int index) { return *trees.at(static_cast<size_t>(index)); }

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

    // The nodes of a tree as "Root(Child(Grandchild),Child)"; "" when empty.
    static std::string Dump(desktop::components::TKelvoTreeView& tree);
    // The caption of a tree's selected node ("" when none).
    static std::string SelectedText(desktop::components::TKelvoTreeView& tree);

    StoreFixture store;
    platform::vcl::RecordingDialogs dialogs;
    RecordingCabinetsHost host;
    std::array<std::unique_ptr<desktop::components::TKelvoTreeView>, 18> trees;
    std::unique_ptr<TNETreesFollower> follower;
};
