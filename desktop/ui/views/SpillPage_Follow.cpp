// TSpillPage: how the view follows the store's events. A change of this copy
// and one taken in from another copy arrive by the same events; they differ
// where the view shows them differently (the origin says which).
#include <QLabel>

#include <algorithm>

#include "desktop/components/KelvoTreeView.h"
#include "desktop/components/StringGrid.h"
#include "desktop/store/Desktop.h"
#include "desktop/ui/trees/DeskViews.h"
#include "desktop/ui/trees/NETrees.h"
#include "desktop/ui/trees/NETreesFollower.h"
#include "desktop/ui/trees/TileGridViews.h"
#include "desktop/ui/views/SpillPage.h"

namespace views {

namespace {

// The characters of the tile list's title when another copy renamed its NE.
constexpr int kSpillTitleLength = 20;

}  // namespace

void TSpillPage::FollowStore()
{
    // A line keeps its NE while its tree is filled ("Show Tree"): the drops,
    // "Show Full Screen" and the save at the close go on seeing it.
    new TNETreesFollower(views_, {1, 2, 3, 4, 5}, this);

    TStoreEvents& events = desk_.Events();
    connect(&events, &TStoreEvents::NERenamed, this, &TSpillPage::ShowRenamedNE);
    connect(&events, &TStoreEvents::NEsRemoved, this,
            [this](const std::vector<int>& ids, TChangeOrigin) { ShowRemovedNEs(ids); });
    connect(&events, &TStoreEvents::NELiftedOut, this, [this](int id, int) { ShowRemovedNEs({id}); });
    connect(&events, &TStoreEvents::TilesOfNEChanged, this, &TSpillPage::ShowTilesOfNE);
    connect(&events, &TStoreEvents::TileRenamed, this, &TSpillPage::ShowRenamedTile);
    connect(&events, &TStoreEvents::ShownIdsWanted, this, [this](TShownIds& shown) {
        if (TileList.NE > 0)
            shown.NEs.push_back(TileList.NE);
        for (const TSpillLineWidgets& line : Lines)
            if (line.NE > 0)
                shown.NEs.push_back(line.NE);
    });
}

void TSpillPage::ShowRenamedNE(int id, const std::string& name, TChangeOrigin origin)
{
    // The lines' titles show the whole name.
    SetNETitles(id, name);
    // Another copy's rename shows the first characters in the tile list's title.
    if (origin == TChangeOrigin::OtherCopy && TileList.NE == id)
        TileList.Show(0, QString::fromStdString(name).left(kSpillTitleLength).toStdString(), name, id);
}

void TSpillPage::ShowRemovedNEs(const std::vector<int>& ids)
{
    auto removed = [&ids](int ne) { return ne > 0 && std::find(ids.begin(), ids.end(), ne) != ids.end(); };
    // A line that shows a removed NE is emptied with its tree. The line whose
    // own tree made the delete is put right by that tree: it then shows the
    // node selected after the delete. Only when the tree's root went too is
    // nothing left to select there, and the line is emptied as well.
    for (int line = 1; line <= 5; ++line) {
        if (!removed(SpillLineNE(line)))
            continue;
        const bool acting = views_.ActingTree == kFirstSpillTree + line - 1;
        if (!acting || removed(Lines[static_cast<size_t>(line - 1)].Tree->NE_Id()))
            ClearSpillLine(line);
    }
}

void TSpillPage::ShowTilesOfNE(int neId, TChangeOrigin origin)
{
    if (neId <= 0)
        return;
    if (origin == TChangeOrigin::ThisCopy) {
        // Every line that shows the NE, and the tile list too when that line is the current one.
        for (int line = 1; line <= 5; ++line) {
            if (SpillLineNE(line) != neId)
                continue;
            FillSpillLine(neId, line, false);
            if (IsCurrentSpillLine(line))
                FillTileGrid(views_, neId, line);
        }
        return;
    }
    // Another copy's change leaves the user where they were: the current line
    // is filled last, so that it stays the current one.
    const TKeepShownTileLists keep(views_);
    const int current = CurrentSpillLine;
    for (int line = 1; line <= 5; ++line)
        if (line != current && SpillLineNE(line) == neId)
            FillSpillLine(neId, line, false);
    if (SpillLineNE(current) == neId)
        FillSpillLine(neId, current, false);
    else if (current >= 1 && current <= 5 && CurrentSpillLine != current)
        SetCurrentSpillGrid(current);
    // The tile list, while it still shows the NE (emptying its line may have closed it).
    if (TileList.NE == neId)
        RefillTileList(views_, neId, TileList.Tree, 1);
}

void TSpillPage::ShowRenamedTile(int tileId, const std::string& name, TChangeOrigin origin)
{
    // The tile list and every line's file and stack lists (whose rows the
    // thumbnails show) take the name where they list the tile.
    const QString id = QString::number(tileId);
    const QString caption = QString::fromStdString(name);
    std::vector<desktop::components::TStringGrid*> lists{SpillGridTiles, SpillGridFileList6};
    for (const TSpillLineWidgets& line : Lines) {
        lists.push_back(line.FileList);
        lists.push_back(line.StackList);
    }
    for (desktop::components::TStringGrid* list : lists)
        if (list)
            for (int row = 1; row < list->RowCount(); ++row)
                if (list->Cells(0, row) == id)
                    list->SetCells(4, row, caption);
    for (const TSpillLineWidgets& line : Lines)
        line.ThumbGrid->Invalidate();
    if (origin == TChangeOrigin::ThisCopy)
        RefillCurrentLine();
}

void TSpillPage::RefillCurrentLine()
{
    const int line = CurrentNETreeIndex(views_);
    if (line >= 1 && line <= 5 && TileList.NE > 0)
        FillSpillLine(TileList.NE, line, false);
}

}  // namespace views
