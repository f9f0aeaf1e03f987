#include "desktop/ui/DragDispatcher.h"

#include <QLabel>
#include <QMouseEvent>

#include "desktop/components/KelvoDeskImage.h"
#include "desktop/components/KelvoTreeView.h"
#include "desktop/components/StringGrid.h"
#include "desktop/store/ActivityLog.h"
#include "desktop/store/Bench.h"
#include "desktop/store/DeskCopies.h"
#include "desktop/store/DeskItemModel.h"
#include "desktop/store/DeskPageItems.h"
#include "desktop/store/Desktop.h"
#include "desktop/ui/views/BenchView.h"
#include "desktop/ui/drag/NETreeDrag.h"
#include "desktop/ui/frame/FrameControls.h"
#include "desktop/ui/trees/NETrees.h"
#include "desktop/ui/trees/TileGridViews.h"
#include "desktop/ui/views/DeskPageView.h"
#include "desktop/ui/views/DesktopPage.h"
#include "platform/vcl/Dialogs.h"

using desktop::components::TKelvoDeskImage;
using desktop::components::TKelvoTreeView;
using desktop::components::TStringGrid;

namespace {

// The point `at` of `from` in the coordinates of `to`.
QPoint MapPoint(QWidget* from, QWidget* to, QPoint at)
{
    if (!from || !to || from == to)
        return at;
    return to->mapFromGlobal(from->mapToGlobal(at));
}

// The animation frames of a running drag and of the idle hint.
constexpr int kDragFrame = 59;
constexpr int kIdleFirst = 0;
constexpr int kIdleLast = 4;

// The offset of each item of a bench walk dropped on the desktop, by its row.
constexpr int kWalkStep = 5;
// A walked item that would lie within this of the page's far edge starts again at kWalkStep.
constexpr int kWalkMargin = 20;

// Clears the walk flags however the dispatch ends.
struct TWalkFlags {
    bool& multiItem;
    bool& multiBench;
    ~TWalkFlags()
    {
        multiItem = false;
        multiBench = false;
    }
};

}  // namespace

TDragDispatcher::TDragDispatcher(TDesktop& desk, TDeskViews& views, TDragService& drags, QObject* parent)
    : QObject(parent), desk_(desk), views_(views), drags_(drags)
{
    setObjectName("DragDispatcher");
    connect(&drags_, &TDragService::DragStarted, this, &TDragDispatcher::DragStarted);
    NETreeDrags = new TNETreeDragStarter(drags_, this);
}

void TDragDispatcher::AddNETree(TKelvoTreeView* tree, bool spillTree) { NETreeDrags->AddTree(tree, spillTree, NETreeEndDragHook()); }

TDragDispatcher::~TDragDispatcher() = default;

std::function<void(const TDrag&, QWidget*, QPoint)> TDragDispatcher::EndDragHook()
{
    QPointer<TDragDispatcher> self(this);
    return [self](const TDrag& drag, QWidget* target, QPoint at) {
        if (self)
            self->MapFileEndDrag(drag, target, at);
    };
}

std::function<void(const TDrag&, QWidget*, QPoint)> TDragDispatcher::NETreeEndDragHook()
{
    QPointer<TDragDispatcher> self(this);
    return [self](const TDrag& drag, QWidget* target, QPoint at) {
        if (self)
            self->NETreeEndDrag(drag, target, at);
    };
}

// --- The places ---

void TDragDispatcher::AttachDesktop(views::TDesktopPage* page)
{
    desktop_ = page;
    if (!page)
        return;
    drags_.AddTarget(page->PanelGridBackground,
                     {[](const TDrag& drag, QPoint) { return PanelGridBackgroundDragOver(drag); },
                      [this](const TDrag& drag, QPoint at) { PanelGridBackgroundDragDrop(drag, at); }});
    AttachItems(page->ItemsView, TDragSourceKind::DeskItem);
}

void TDragDispatcher::AttachBench(TBenchView* bench, QWidget* benchTop)
{
    bench_ = bench;
    benchTop_ = benchTop;
    if (!bench)
        return;
    AttachItems(bench, TDragSourceKind::BenchItem);
    // BenchMain and BenchTop take, besides what the bench's own drop handles,
    // every drag object but a tile heading a stack and every tile-grid drag;
    // what those drops make is decided at the drag's end.
    for (QWidget* surface : {bench->BenchMain(), benchTop}) {
        if (!surface)
            continue;
        const TDragService::TTarget* own = drags_.Target(surface);
        TDragService::TTarget target;
        auto ownOver = own ? own->DragOver : nullptr;
        target.DragOver = [ownOver](const TDrag& drag, QPoint at) {
            if (ownOver && ownOver(drag, at))
                return true;
            if (drag.Object)
                return drag.Object->ItemKind != kDragItemKindType23Tile;
            return qobject_cast<TStringGrid*>(drag.Source.data()) != nullptr;
        };
        target.DragDrop = own ? own->DragDrop : nullptr;
        drags_.AddTarget(surface, std::move(target));
    }
}

void TDragDispatcher::AttachTileGrid(TStringGrid* grid)
{
    if (!grid)
        return;
    drags_.AddTarget(grid, {[grid](const TDrag& drag, QPoint) { return TilesGridDragOver(grid, drag); }, {}});
}

bool TDragDispatcher::TilesGridDragOver(const TStringGrid* grid, const TDrag& drag)
{
    if (!drag.Object || drag.Source == grid)
        return false;
    return drag.Object->ItemKind == dkFile ||
           (drag.Object->ItemKind == dkTile && drag.Object->SourceKind != TDragSourceKind::SpillTile);
}

void TDragDispatcher::AttachFileToTile(QWidget* panelFiletoTile)
{
    fileToTile_ = panelFiletoTile;
    if (!panelFiletoTile)
        return;
    // The drag-in panel takes files and folders of the desktop and the bench.
    drags_.AddTarget(panelFiletoTile, {[](const TDrag& drag, QPoint) {
                                           return drag.Object && (drag.Object->ItemKind == dkFile || drag.Object->ItemKind == dkFolder);
                                       },
                                       {}});
}

void TDragDispatcher::AttachItems(TDeskItemsView* view, TDragSourceKind source)
{
    if (!view)
        return;
    TDeskItemModel& model = view->Model();
    // The view has made its controls when the model's signals reach here (it
    // connected first).
    connect(&model, &TDeskItemModel::ItemsReset, this, [this, view, source] {
        for (int row = 1; row <= view->Model().Count(); ++row)
            AttachControl(view, row, source);
    });
    connect(&model, &TDeskItemModel::ItemInserted, this,
            [this, view, source](int row, TItemArrival) { AttachControl(view, row, source); });
    for (int row = 1; row <= model.Count(); ++row)
        AttachControl(view, row, source);
}

void TDragDispatcher::AttachControl(TDeskItemsView* view, int row, TDragSourceKind source)
{
    TKelvoDeskImage* control = view->Control(row);
    if (!control)
        return;
    const TDragService::TTarget target{[](const TDrag& drag, QPoint) { return PanelGridBackgroundDragOver(drag); }, {}};
    drags_.AddTarget(control, target);
    if (QLabel* label = control->KelvoLabel())
        drags_.AddTarget(label, target);
    // The view's own drag keeps its start; its end is the dispatcher's. A
    // control nobody drags yet is dragged as its row says.
    if (!drags_.SetEndDrag(control, EndDragHook())) {
        QPointer<TKelvoDeskImage> item(control);
        drags_.AddSource(control, {[item, view, source](QPoint press) -> std::optional<TDrag> {
                                       if (!item || !view->Model().IsRow(item->Tag()))
                                           return std::nullopt;
                                       return DeskItemDrag(view->Model(), item->Tag(), source, item, press);
                                   },
                                   EndDragHook()});
        // A press and a move past the drag threshold start its drag.
        armed_.insert(control);
        connect(control, &QObject::destroyed, this, [this, control] { armed_.erase(control); });
        control->installEventFilter(this);
    }
}

bool TDragDispatcher::eventFilter(QObject* watched, QEvent* event)
{
    if (!armed_.count(watched))
        return QObject::eventFilter(watched, event);
    auto* control = static_cast<QWidget*>(watched);
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseMove || type == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint at = mouse->position().toPoint();
        if (type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton)
            drags_.Arm(control, at);
        else if (type == QEvent::MouseMove)
            drags_.MouseMove(control, mouse->buttons(), at);
        else if (type == QEvent::MouseButtonRelease)
            drags_.Disarm(control);
    }
    return QObject::eventFilter(watched, event);
}

bool TDragDispatcher::PanelGridBackgroundDragOver(const TDrag& drag)
{
    return drag.Object.has_value() || qobject_cast<TStringGrid*>(drag.Source.data()) != nullptr;
}

void TDragDispatcher::DragStarted(const TDrag& drag)
{
    if (!drag.Object)
        return;
    const TDragSourceKind source = drag.Object->SourceKind;
    if (source != TDragSourceKind::SpillTile && AniWizard) {
        AniWizard->Stop();
        AniWizard->SetFrame(kDragFrame);
    }
    // Several selected items go together (style 1 on the page, any style on the bench).
    auto selected = [](TDeskItemsView* view, bool styleOneOnly) {
        int count = 0;
        for (int row = 1; view && row <= view->Model().Count(); ++row)
            if (TKelvoDeskImage* c = view->Control(row); c && c->Selected() && (!styleOneOnly || c->SelectedStyle() == 1))
                ++count;
        return count;
    };
    if (source == TDragSourceKind::DeskItem && desktop_)
        MultiItemDrag = selected(desktop_->ItemsView, true) > 1;
    if (source == TDragSourceKind::BenchItem)
        MultiBenchDrag = selected(bench_, false) > 1;
}

void TDragDispatcher::Idle()
{
    if (Spill && Spill->StopDragTimer)
        Spill->StopDragTimer();
    if (AniWizard) {
        AniWizard->SetFrame(kIdleFirst);
        AniWizard->Start(kIdleFirst, kIdleLast);
    }
}

TDragDispatcher::TPlace TDragDispatcher::PlaceOf(QWidget* target, QPoint& at, bool /*benchWalk*/) const
{
    if (!target)
        return TPlace::None;
    QWidget* pageSurface = desktop_ ? desktop_->PanelGrid : nullptr;
    QWidget* benchSurface = bench_ ? bench_->BenchMain() : nullptr;
    if (fileToTile_ && target == fileToTile_)
        return TPlace::FileToTile;
    bool onPage = desktop_ && (target == desktop_->PanelGridBackground || target == pageSurface);
    bool onBench = bench_ && (target == benchSurface || (benchTop_ && target == benchTop_));
    if (auto* item = qobject_cast<TKelvoDeskImage*>(target)) {
        onPage = item->Location() == DeskWhere && desktop_;
        onBench = item->Location() == BenchWhere && bench_;
    } else if (qobject_cast<QLabel*>(target)) {
        onPage = pageSurface && target->parentWidget() == pageSurface;
        onBench = benchSurface && target->parentWidget() == benchSurface;
    }
    // The point is taken into the coordinates the items lie in, once.
    if (onPage) {
        at = MapPoint(target, pageSurface, at);
        return TPlace::Desktop;
    }
    if (onBench) {
        at = MapPoint(target, benchSurface, at);
        return TPlace::Bench;
    }
    return TPlace::None;
}

// --- The dispatch ---

void TDragDispatcher::MapFileEndDrag(const TDrag& drag, QWidget* target, QPoint at)
{
    TWalkFlags flags{MultiItemDrag, MultiBenchDrag};
    Idle();
    if (!drag.Object || !target)
        return;  // refused, or a tile-grid drag: nothing to do here
    const TTextDragObject& object = *drag.Object;
    const bool deskWalk = MultiItemDrag && desktop_;
    const bool benchWalk = !deskWalk && MultiBenchDrag && bench_;

    // A desktop shape of the map surface takes NEs; the first item only.
    if (IsDeskShape && IsDeskShape(target)) {
        if (!DropNEOnShape)
            return;
        const TDeskItemModel* items = object.SourceKind == TDragSourceKind::DeskItem && desktop_ ? desktop_->GridData
                                      : object.SourceKind == TDragSourceKind::BenchItem && bench_ ? &bench_->Model()
                                                                                                   : nullptr;
        if (items && items->IsRow(object.GridRow) && items->Item(object.GridRow).Kind == dkNE)
            DropNEOnShape(target, CellInt(items->Item(object.GridRow).Location), static_cast<int>(object.SourceKind),
                          object.GridRow, at);
        return;
    }

    // The rows handled: the selected ones last row first, or the one dragged.
    std::vector<std::pair<int, TDragSourceKind>> rows;
    auto walk = [&rows](TDeskItemsView* view, TDragSourceKind source, bool styleOneOnly) {
        for (int row = view->Model().Count(); row >= 1; --row)
            if (TKelvoDeskImage* c = view->Control(row); c && c->Selected() && (!styleOneOnly || c->SelectedStyle() == 1))
                rows.emplace_back(row, source);
    };
    if (deskWalk)
        walk(desktop_->ItemsView, TDragSourceKind::DeskItem, true);
    else if (benchWalk)
        walk(bench_, TDragSourceKind::BenchItem, false);
    if (rows.empty())
        rows.emplace_back(object.GridRow, object.SourceKind);
    auto kindOf = [this, &object](int row, TDragSourceKind source) {
        const TDeskItemModel* items = source == TDragSourceKind::DeskItem && desktop_ ? desktop_->GridData
                                      : source == TDragSourceKind::BenchItem && bench_ ? &bench_->Model()
                                                                                        : nullptr;
        return items && items->IsRow(row) ? items->Item(row).Kind : object.ItemKind;
    };

    // An NE tree: a bench item goes under its NE (in a walk only the first
    // handled); the tree's own drop handler has done what other drops do.
    if (auto* tree = qobject_cast<TKelvoTreeView*>(target)) {
        if (rows.front().second == TDragSourceKind::BenchItem)
            BenchToTree(rows.front().first, kindOf(rows.front().first, rows.front().second), tree, at);
        return;
    }

    // The tile grids: a spill tile moves, a bench item is stored under the grid's NE.
    if (auto* grid = qobject_cast<TStringGrid*>(target)) {
        const QString name = grid->objectName();
        if (!name.startsWith("SpillGridTiles") && !name.startsWith("CabGridTiles"))
            return;
        const int kind = TileGridKind(*grid);
        for (const auto& [row, source] : rows) {
            bool goOn = true;
            if (source == TDragSourceKind::SpillTile)
                goOn = SpillTileMove(kind);
            else if (source == TDragSourceKind::BenchItem)
                goOn = BenchToGrid(row, kindOf(row, source), kind);
            if (!goOn)
                break;
        }
        return;
    }

    const TPlace place = PlaceOf(target, at, benchWalk);
    if (place == TPlace::FileToTile) {
        platform::vcl::ShowMessage("convert these files or folders to tiles/nes\rnot yet implemented");
        return;
    }
    if (place == TPlace::None)
        return;
    // Several desktop items dropped together on the page move together, as
    // one item's move takes the selection along.
    if (deskWalk && place == TPlace::Desktop) {
        desktop_->ItemsView->MoveDeskItem(object.GridRow, at);
        return;
    }
    for (const auto& [row, source] : rows)
        if (!DropItem(row, source, kindOf(row, source), place, at, benchWalk, drag.HotSpot))
            break;
}

bool TDragDispatcher::DropItem(int row, TDragSourceKind source, int /*kind*/, TPlace place, QPoint& at, bool benchWalk,
                               QPoint hotSpot)
{
    if (place == TPlace::Desktop) {
        if (source == TDragSourceKind::DeskItem) {
            desktop_->ItemsView->MoveDeskItem(row, at);
            return true;
        }
        if (source != TDragSourceKind::BenchItem)
            return true;
        if (benchWalk) {
            // Each item of the walk lies a little further on; past the page's
            // far edge it starts again near its top left.
            QWidget* background = desktop_->PanelGridBackground;
            at += QPoint(kWalkStep * row, kWalkStep * row);
            if (at.y() > background->height() - kWalkMargin)
                at.setY(kWalkStep);
            if (at.x() > background->width() - kWalkMargin)
                at.setX(kWalkStep);
        }
        if (TKelvoDeskImage* control = bench_->Control(row)) {
            control->SetSelected(false);
            control->update();
        }
        return CopyBenchItemToDesktop(desk_, bench_->Model(), {*desktop_->GridData, desktop_->ShownPage()}, row, at) != 0;
    }
    // The bench.
    if (source == TDragSourceKind::BenchItem) {
        MoveBenchItem(desk_, bench_->Model(), row, at, hotSpot);
        return true;
    }
    if (source == TDragSourceKind::DeskItem) {
        if (TKelvoDeskImage* control = desktop_ ? desktop_->ItemsView->Control(row) : nullptr) {
            control->SetSelected(false);
            control->update();
        }
        return desktop_ && CopyDeskItemToBench(desk_, *desktop_->GridData, bench_->Model(), row, at) != 0;
    }
    if (source == TDragSourceKind::SpillTile && Spill && Spill->FileList) {
        const int line = Spill->CurrentSpillLine;
        const int fileRow = line == 6 ? Spill->CurrentStackRow : Spill->CurrentSpillTile;
        if (Spill->ClearThumbCells)
            Spill->ClearThumbCells(line);
        const platform::vcl::RowGrid list = Spill->FileList(line);
        if (fileRow >= 0 && fileRow < list.RowCount())
            ReplicateTileOntoBench(desk_, bench_->Model(), list.Rows(fileRow), at);
    }
    return true;
}

void TDragDispatcher::NETreeEndDrag(const TDrag& drag, QWidget* target, QPoint at)
{
    Idle();
    if (!drag.Object || !target || !drag.Object->Control)
        return;
    auto* tree = qobject_cast<TKelvoTreeView*>(drag.Object->Control.data());
    const int neId = tree ? NodeNEId(tree->Selected()) : 0;
    // A drop on a tree was the tree's own (it shows the NE with its subtree).
    if (neId == 0 || qobject_cast<TKelvoTreeView*>(target))
        return;
    // A spill line that took the NE shows it, as it shows an NE from the bench.
    if (auto* grid = qobject_cast<TStringGrid*>(target); grid && grid->objectName().startsWith("SpillGridTiles")) {
        ShowNEOnSpillLine(neId, TileGridKind(*grid));
        return;
    }
    const TPlace place = PlaceOf(target, at, false);
    if (place == TPlace::Desktop)
        ReplicateNEOntoDesktop(desk_, {*desktop_->GridData, desktop_->ShownPage()}, at, neId);
    else if (place == TPlace::Bench)
        ReplicateNEOntoBench(desk_, bench_->Model(), at, neId);
}

// --- The desktop background ---

void TDragDispatcher::DragFileOut()
{
    // Files leave the program through the clipboard (the item command that
    // collects them puts them there), and Qt cannot start a second drag
    // while this one runs, so nothing is dragged out here.
}

void TDragDispatcher::PanelGridBackgroundDragDrop(const TDrag& drag, QPoint at)
{
    DragFileOut();
    if (!desktop_)
        return;
    const QPoint onPage = MapPoint(desktop_->PanelGridBackground, desktop_->PanelGrid, at);
    const TDeskPageRef page{*desktop_->GridData, desktop_->ShownPage()};
    if (drag.Object) {
        if (drag.Object->SourceKind == TDragSourceKind::SearchNE && SearchCurrentNE)
            if (const int neId = SearchCurrentNE(); neId > 0)
                ReplicateNEOntoDesktop(desk_, page, onPage, neId);
        return;
    }
    // A tile row dragged from a tile grid becomes a tile item on the page.
    auto* grid = qobject_cast<TStringGrid*>(drag.Source.data());
    if (!grid || grid->Row() < grid->FixedRows() || grid->Row() >= grid->RowCount())
        return;
    TTileGridRow tile;
    for (int col = 0; col < kTileGridColumns && col < grid->ColCount(); ++col)
        tile.push_back(grid->Cells(col, grid->Row()).toStdString());
    PutTileOnDesktop(desk_, page, tile, onPage);
}
