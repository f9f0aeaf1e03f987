/*
 * Turns files dropped from the file manager into desk items, or into imported NEs and tiles. The
 * Attach methods connect each drop target through Listen, which defers the drop to a zero-time
 * timer so it is handled after the drop event returns. Desktop and bench drops ask for the drop
 * mode in the hint window, move, copy or link on a worker thread via RunAway, then store the
 * placed items. Tree drops and bench folders go to ImportIntoTree, which plans and copies on the
 * worker and makes rows on the window's thread. busy_ refuses overlapping drops, and cancel_, set
 * by the destructor, makes RunAway report failure.
 */
#include "desktop/ui/ShellDrops.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <exception>
#include <optional>

#include "desktop/components/KelvoTreeView.h"
#include "desktop/store/ActivityLog.h"
#include "desktop/store/DeskItemModel.h"
#include "desktop/store/Desktop.h"
#include "desktop/store/FolderTreeImport.h"
#include "desktop/store/NERows.h"
#include "desktop/store/ShellDrops.h"
#include "desktop/store/StoreEvents.h"
#include "desktop/store/TileRecords.h"
#include "desktop/ui/views/BenchView.h"
#include "desktop/ui/frame/BenchPanel.h"
#include "desktop/ui/frame/HintCenter.h"
#include "desktop/ui/frame/ShellDropTarget.h"
#include "desktop/ui/trees/NETrees.h"
#include "desktop/ui/trees/TileGridViews.h"
#include "desktop/ui/views/CabinetPage.h"
#include "desktop/ui/views/DeskPageView.h"
#include "desktop/ui/views/DesktopPage.h"
#include "desktop/ui/wizards/DragnDropForm.h"
#include "platform/paths/Paths.h"
#include "platform/vcl/Dialogs.h"

using frame::THintCenter;
using frame::TShellDropTarget;
using platform::vcl::Answer;

namespace {

constexpr int kDesktopTag = 1;
constexpr int kBenchTag = 2;
constexpr int kFileToTileTag = 3;

// Converts each dropped path to a std::string in order, reserving room for all of them first.
std::vector<std::string> ToPaths(const QStringList& files)
{
    std::vector<std::string> paths;
    paths.reserve(static_cast<size_t>(files.size()));
    for (const QString& file : files)
        paths.push_back(file.toStdString());
    return paths;
}

}  // namespace

TShellDrops::TShellDrops(TDesktop& desk, TDeskViews& views, QObject* parent)
    : QObject(parent), desk_(desk), views_(views)
{
}

// Made on the first call and kept until this object is destroyed; the method can be const because
// hintCenter_ is mutable.
frame::THintCenter* TShellDrops::HintCenter() const
{
    if (!hintCenter_)
        hintCenter_ = std::make_unique<THintCenter>();
    return hintCenter_.get();
}

// Setting cancel_ first lets work that polls it stop early and makes a running RunAway return
// false. Waiting keeps the worker from outliving the state its work refers to.
TShellDrops::~TShellDrops()
{
    cancel_ = true;
    if (worker_)
        worker_->wait();
}

// Each target hands its drop over once the drop event is done.
template <class Handler>
static void Listen(TShellDrops* drops, TShellDropTarget* target, Handler handler)
{
    // A null target is skipped, so an Attach call may pass pages whose targets are not built.
    if (!target)
        return;
    QObject::connect(target, &TShellDropTarget::OnFMDragDrop, drops,
                     [drops, handler](TShellDropTarget* sender, const QStringList& files, QPoint at) {
                         // The sender is held by a QPointer and the files and point are copied,
                         // because the timer fires after the drop event, when the target may be
                         // gone. With drops as the timer's context object, the call is dropped if
                         // the TShellDrops is destroyed first.
                         QPointer<TShellDropTarget> from(sender);
                         QTimer::singleShot(0, drops, [drops, handler, from, files, at] {
                             if (from)
                                 handler(drops, from.data(), files, at);
                         });
                     });
}

void TShellDrops::AttachDesktop(views::TDesktopPage* page)
{
    // Held as a QPointer, so later checks see null if the page is destroyed.
    desktop_ = page;
    if (page)
        Listen(this, page->WindowsDragnDropDesktop, [](TShellDrops* self, TShellDropTarget* s, const QStringList& f, QPoint at) {
            self->WindowsDragnDropDesktopFMDragDrop(s, f, at);
        });
}

void TShellDrops::AttachBench(TBenchView* bench, frame::TBenchPanel* panel)
{
    bench_ = bench;
    benchPanel_ = panel;
    if (!panel)
        return;
    // Both bench targets share the desktop handler, which tells them apart by their Tag.
    for (TShellDropTarget* target : {panel->WindowsDragnDropBench, panel->WindowsDragnDropWizard})
        Listen(this, target, [](TShellDrops* self, TShellDropTarget* s, const QStringList& f, QPoint at) {
            self->WindowsDragnDropDesktopFMDragDrop(s, f, at);
        });
}

void TShellDrops::AttachCabinet(views::TCabinetPage* page)
{
    cabinet_ = page;
    if (!page)
        return;
    // Collects tree 0 first, then every other tree target of the page; all of them go to the tree
    // handler, which ignores the point.
    std::vector<TShellDropTarget*> targets{page->WindowsDragnDropTree0};
    targets.insert(targets.end(), page->WindowsDragnDropTree.begin(), page->WindowsDragnDropTree.end());
    for (TShellDropTarget* target : targets)
        Listen(this, target, [](TShellDrops* self, TShellDropTarget* s, const QStringList& f, QPoint) {
            self->WindowsDragnDropTreeFMDragDrop(s, f);
        });
    // The page calls this with a bench row, and the import is deferred the same way as the file
    // drops.
    page->BenchFolderDropped = [this](int row) {
        QTimer::singleShot(0, this, [this, row] { BenchFolderDropped(row); });
    };
}

// A CreateShortcuts setting of 0 means always ask; 1 to 3 are fixed modes 0 to 2, so with no page
// shown a setting of 3 gives mode 2, copy. Each hint page is shown with DontShow cleared, and its
// answers are read back once ShowPage returns.
int TShellDrops::AskDropMode(int tag, bool picture, int count)
{
    TSettingValues& v = desk_.SettingVars;
    THintCenter& hints = *HintCenter();
    const std::string ini = THintCenter::IniFile(desk_.StartFolder);
    const bool alwaysAsk = v.CreateShortcuts == 0;
    int mode = std::clamp(v.CreateShortcuts - 1, 0, 2);

    // Move, shortcut or copy: asked until the hint is turned off, and on every
    // drop while the setting is "Always ask me".
    if (THintCenter::HintShows(ini, THintCenter::CopyMove) || alwaysAsk) {
        hints.DontShow->setChecked(false);
        // While every drop asks, the don't-show box is hidden, since turning the hint off would
        // not stop the question; it is made visible again for the later pages.
        hints.DontShow->setVisible(!alwaysAsk);
        // The list starts on the last answer when always asking, and otherwise on the standing
        // mode. Clamping keeps a stored value outside 0-2 inside the list.
        hints.CreateShortcuts->setCurrentIndex(std::clamp(alwaysAsk ? v.CreateShortcutsLast : v.CreateShortcuts - 1, 0, 2));
        hints.ShowPage(THintCenter::CopyMove);
        if (!alwaysAsk && hints.DontShow->isChecked())
            THintCenter::NeverShowAgain(ini, THintCenter::CopyMove);
        hints.DontShow->setVisible(true);
        // max turns -1 (no current item) into mode 0.
        mode = std::max(0, hints.CreateShortcuts->currentIndex());
        v.CreateShortcutsLast = mode;
        // The choice stays in force, unless every drop asks.
        if (!alwaysAsk) {
            // The setting is the mode plus one, because 0 is kept for always ask; the window's
            // list uses the same numbering.
            v.CreateShortcuts = mode + 1;
            if (CreateShortcuts)
                CreateShortcuts->setCurrentIndex(mode + 1);
        }
    }
    if (picture && THintCenter::HintShows(ini, THintCenter::GenerateImage)) {
        hints.DontShow->setChecked(false);
        hints.AutoImage->setChecked(v.ShowImages);
        hints.ShowPage(THintCenter::GenerateImage);
        if (hints.DontShow->isChecked())
            THintCenter::NeverShowAgain(ini, THintCenter::GenerateImage);
        v.ShowImages = hints.AutoImage->isChecked();
    }
    // The tile-or-cascade question matters only when several items land on the desktop page at
    // once. AutoTile is the inverse of CascadeDrop.
    if (tag == kDesktopTag && count > 1 && THintCenter::HintShows(ini, THintCenter::TileCascade)) {
        hints.DontShow->setChecked(false);
        hints.AutoTile->setChecked(!v.CascadeDrop);
        hints.ShowPage(THintCenter::TileCascade);
        if (hints.DontShow->isChecked())
            THintCenter::NeverShowAgain(ini, THintCenter::TileCascade);
        v.CascadeDrop = !hints.AutoTile->isChecked();
    }
    return mode;
}

void TShellDrops::WindowsDragnDropDesktopFMDragDrop(TShellDropTarget* sender, const QStringList& files, QPoint at)
{
    // A drop that comes while another is still being handled is not taken.
    if (!sender || files.isEmpty() || busy_)
        return;
    const int tag = sender->Tag();
    const std::vector<std::string> paths = ToPaths(files);
    // DropHoldsPicture decides whether the image page is offered, and the path count decides
    // whether the tile page is.
    const int mode = AskDropMode(tag, DropHoldsPicture(paths), static_cast<int>(paths.size()));
    if (tag == kFileToTileTag) {
        platform::vcl::ShowMessage("Adding files and folders and converting them into Tiles and NEs\rNot yet implemented");
        return;
    }
    // A desktop drop is ignored while the desktop page is not the view shown; an unset
    // DesktopShown counts as shown.
    if (!desktop_ || (tag == kDesktopTag && DesktopShown && !DesktopShown()))
        return;
    if (tag == kBenchTag && !bench_)
        return;

    desktop_->ClearDeskSelection(false);
    TShellDropRequest request;
    request.Paths = paths;
    request.Mode = static_cast<TShellDropMode>(mode);
    request.Cascade = desk_.SettingVars.CascadeDrop;
    request.SnapStep = desk_.SettingVars.SnapStep;
    request.RowWidth = desktop_->PanelGridBackground->width();
    request.ImagePreviews = desk_.SettingVars.ShowImages;
    // The page is noted before the work so that a page change during the event loop can be
    // detected afterwards.
    const std::string page = desktop_->ShownPage();
    if (tag == kDesktopTag) {
        request.At = at;
        request.Folder = desktop_->PageFolder;
    } else {
        // The bench's items lie on BenchMain, inside the panel the target is bound to.
        request.At = sender->Control() ? bench_->BenchMain()->mapFrom(sender->Control(), at) : at;
        request.Folder = desk_.BenchFolder;
    }

    // The moves and copies may take a while: they run away from the window.
    busy_ = true;
    TShellDropMode finalMode = request.Mode;
    std::vector<TDroppedPath> placed;
    const bool done = RunAway([&] { placed = PlaceDroppedPaths(request, finalMode); });
    busy_ = false;
    // desktop_ is checked again because the page may have been destroyed while events ran. A
    // cancelled run stores nothing.
    if (!done || !desktop_)
        return;
    if (tag == kDesktopTag) {
        // The files went into the folder of the page shown when they were dropped.
        if (desktop_->ShownPage() != page) {
            WriteActivityLog(desk_, "Dropped files were put in the folder of page " + page, true);
            return;
        }
        StoreDroppedItems(desk_, *desktop_->GridData, request, placed, finalMode);
        desktop_->ItemsView->UpdateDesktopScrollHints();
    } else {
        StoreDroppedItems(desk_, bench_->Model(), request, placed, finalMode);
        bench_->UpdateBenchScrollHints();
    }
}

void TShellDrops::WindowsDragnDropTreeFMDragDrop(TShellDropTarget* sender, const QStringList& files)
{
    if (sender && !files.isEmpty())
        ImportIntoTree(sender->Tag(), ToPaths(files));
}

void TShellDrops::BenchFolderDropped(int benchRow)
{
    // Rows outside the bench model are ignored, since the row arrives through a deferred call and
    // the model may have changed.
    if (!bench_ || !bench_->Model().IsRow(benchRow))
        return;
    const TDeskItem& item = bench_->Model().Item(benchRow);
    // An item counts as a folder if its kind is dkFolder or its location ends in '/'; an empty
    // location fails the second test.
    const bool folder = item.Kind == dkFolder || (!item.Location.empty() && item.Location.back() == '/');
    if (!folder)
        return;
    // The new NEs go under the cabinet tree's selected node, whichever tree took the drop.
    ImportIntoTree(kCabTreeIndex, {platform::paths::WithoutSep(item.Location)});
}

// Because the loop lives on this thread, the worker's finished signal reaches it queued, so a
// thread that ends before exec starts still quits the loop. wait makes sure the thread has fully
// stopped before it is deleted. The result reflects only cancel_; work reports its own outcome
// through what it captures.
bool TShellDrops::RunAway(const std::function<void()>& work)
{
    QEventLoop loop;
    worker_ = QThread::create(work);
    connect(worker_, &QThread::finished, &loop, &QEventLoop::quit);
    worker_->start();
    loop.exec();
    worker_->wait();
    delete worker_;
    worker_ = nullptr;
    return !cancel_;
}

void TShellDrops::ImportIntoTree(int treeIndex, const std::vector<std::string>& paths)
{
    desktop::components::TKelvoTreeView* tree = NETree(views_, treeIndex);
    // busy_ is checked here too, because a bench folder reaches this method without passing the
    // desktop handler's check.
    if (busy_ || !tree || paths.empty())
        return;
    // An NE id of 0 gives no parent row, and the import is refused.
    const int parentNE = NodeNEId(tree->Selected());
    const std::optional<TNERow> parent = parentNE != 0 ? LocateNERow(desk_, parentNE) : std::nullopt;
    if (!parent || !DragnDropForm)
        return;
    // Yes copies the files into the store and No links them where they lie; any other answer
    // cancels.
    const Answer answer = DragnDropForm().Execute();
    if (answer != Answer::Yes && answer != Answer::No)
        return;
    const bool copies = answer == Answer::Yes;

    busy_ = true;
    // The guard clears busy_ on every return below, including the cancelled and failed paths.
    struct TBusy {
        bool& flag;
        ~TBusy() { flag = false; }
    } busy{busy_};
    TFolderTreePlan plan;
    // Listing runs on the worker; a cancelled run returns before anything is created or copied.
    if (!RunAway([&] { plan = CollectDroppedPaths(paths, parent->level); }))
        return;
    bool allLevels = true;
    // Asked only when the plan found sub-folders; otherwise all levels are taken.
    if (plan.HasSubFolders())
        allLevels = platform::vcl::MessageDlg("NEs created. Create NEs for sub-folders as well?",
                                              platform::vcl::Icon::Question, platform::vcl::Buttons::YesNo) == Answer::Yes;
    std::vector<std::string> notCopied;
    // The store folder is copied into a local before the work, so the worker thread reads its own
    // copy rather than desk_.
    const std::string storeFolder = desk_.FilesInSystemFolder;
    if (!RunAway([&] {
            if (allLevels)
                WalkSubFolders(plan, &cancel_);
            if (copies)
                notCopied = CopyImportFiles(plan, allLevels, storeFolder, &cancel_);
        })) {
        // A cancel during walking or copying removes any copies already made.
        RemoveImportCopies(plan);
        return;
    }
    // The NE may have gone while the folders were read.
    const std::optional<TNERow> still = LocateNERow(desk_, parentNE);
    TTreeImportResult made;
    try {
        // Throwing here sends a vanished or no-longer-live NE down the same cleanup path as a
        // failure of CreateImportedTree.
        if (!still || !still->Live())
            throw std::runtime_error("the Knowledge Element is no longer there");
        made = CreateImportedTree(desk_, plan, parentNE, allLevels, copies);
    } catch (const std::exception& error) {
        RemoveImportCopies(plan);
        WriteActivityLog(desk_, std::string("Import of dropped files failed: ") + error.what());
        platform::vcl::ShowMessage(std::string("The files and folders could not be imported.\r") + error.what());
        // The signal still fires, with zero counts, so listeners learn that the import ended.
        emit TreeImportFinished(0, 0);
        return;
    }
    // Files that failed to copy are reported one by one, only after the rows are made.
    for (const std::string& file : notCopied)
        ShowCopyFailure(file);

    // New NEs need the trees showing the parent refreshed; with only tiles, this tree's tile grid
    // is refilled.
    if (!made.NEs.empty())
        RefreshTreesShowingNE(views_, parentNE, -1);
    else
        FillTileGrid(views_, parentNE, treeIndex);
    if (!made.Tiles.empty())
        emit desk_.Events().TilesOfNEChanged(parentNE);
    // The tree is clicked again only if the same tree object is still at this index, since views
    // may have been rebuilt during the run.
    if (cabinet_ && NETree(views_, treeIndex) == tree)
        cabinet_->NETreeClick(tree);
    emit TreeImportFinished(static_cast<int>(made.NEs.size()), static_cast<int>(made.Tiles.size()));
}
