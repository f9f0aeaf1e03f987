#pragma once
// The view set on a context of its own, without the main window: the window
// of ViewFixture lends it what the frame lends (a bench panel, the spill and
// configuration menus, the clip chooser, the tile viewers over the set's
// views, the view shown) and the set is built
// at every stage the program's start-up runs: the command areas, the frame's
// parts, the bench, the tile grids, the NE trees and the drag ends. The test
// reaches the views, the drag service and the dispatcher through the set;
// StartViews fills them from the store as the program's start-up does.

#include <QAction>
#include <QMenu>
#include <QStackedWidget>
#include <QTabBar>

#include <memory>
#include <string>
#include <vector>

#include "desktop/store/Bench.h"
#include "desktop/store/SettingsStore.h"
#include "desktop/ui/DeskViewSet.h"
#include "desktop/ui/DragDispatcher.h"
#include "desktop/ui/ShellDrops.h"
#include "desktop/ui/drag/DragService.h"
#include "desktop/ui/frame/BenchPanel.h"
#include "desktop/ui/frame/FrameControls.h"
#include "desktop/ui/tests/ViewFixture.h"
#include "desktop/ui/viewers/ClipSelection.h"
#include "desktop/ui/viewers/TileViewers.h"
#include "desktop/ui/views/CabinetPage.h"
#include "desktop/ui/views/DeskShapes.h"
#include "desktop/ui/views/DesktopPage.h"
#include "desktop/ui/views/HelpPage.h"
#include "desktop/ui/views/MapsPage.h"
#include "desktop/ui/views/SpillPage.h"
#include "desktop/ui/views/BenchView.h"
#include "desktop/ui/views/TileCommands.h"
#include "platform/paths/Paths.h"
#include "desktop/ui/trees/DeskViews.h"

class ViewSetFixture : public ViewFixture {
protected:
    void SetUp() override
    {
        // The spill menu starts with its save item, its manage item and a separator, as the frame's.
        spills1_.addAction("Save this Spill Configuration");
        manageSpills_ = spills1_.addAction("Manage my Spill Configurations");
        manageSpills_->setEnabled(false);
        spills1_.addSeparator();

        // The frame builds the views' command areas before it lends its parts.
        QLayout* layout = Window().layout();
        layout->addWidget(set_.Desktop().BuildCommandArea(&Window()));
        layout->addWidget(set_.Cabinets().BuildCommandArea(&Window()));
        layout->addWidget(set_.Spill().BuildCommandArea(&Window()));
        // The views are the pages of a notebook, as in the frame.
        layout->addWidget(notebook_);
        layout->addWidget(bench_);
        for (views::TView* view : set_.Views())
            if (auto* page = dynamic_cast<QWidget*>(view); page && notebook_->indexOf(page) < 0)
                notebook_->addWidget(page);
        set_.Help().setParent(&Window());
        notebook_->setCurrentWidget(&set_.Spill());

        TDeskViewSet::TFramePlaces places;
        places.BenchPanel = bench_;
        places.Spills1 = &spills1_;
        places.Spills2 = &spills2_;
        places.ManagemySpills1 = manageSpills_;
        places.ManagemyConfigurations1 = &manageConfigurations_;
        places.ClipSelection = clip_;
        // Tiles open in the views of the set; the scrap-sheet and media viewers are left out.
        tileViewers_ = std::make_unique<TTileViewers>(
            Desk(), TTileViewers::TViews{.spill = [this] { return &set_.Spill(); },
                                        .maps = [this] { return &set_.Maps(); },
                                        .cabinets = [this] { return &set_.Cabinets(); }});
        places.TileViews = tileViewers_.get();
        places.CurrentView = [this] { return static_cast<int>(shown_); };
        // The folders the frame makes as it is created and first shown.
        Desk().ShapesFolder = platform::paths::Join(Desk().StartFolder, "Shapes/");
        for (const std::string& folder : {Desk().ShapesFolder, Desk().ThumbnailsFolder, Desk().DeskThumbnailsFolder})
            platform::paths::CreateFolder(folder);

        set_.AttachFrame(places);
        set_.BuildBench();
        // The tile grids are enabled before they get their commands.
        set_.Trees().TileGridsReady = true;
        set_.SetupTileGrids();
        set_.InstallNETrees();
        set_.AttachDragDispatcher();
        // The frame's size on a screen of 1024 x 768.
        Window().resize(1024, 768);
        Window().show();
    }

    // The view set and its views, by the names FrameFixture.h gives them.
    TDeskViewSet& Views() { return set_; }
    views::TDesktopPage& DesktopView() { return set_.Desktop(); }
    views::TCabinetPage& Cabinets() { return set_.Cabinets(); }
    views::TSpillPage& Spill() { return set_.Spill(); }
    TBenchView& Bench() { return set_.Bench(); }
    TDeskItemModel& BenchItems() { return set_.BenchItems(); }
    TDragService& Drags() { return set_.Drags(); }
    TDragDispatcher& Dispatcher() { return set_.Dispatcher(); }
    TShellDrops& ShellDrops() { return set_.ShellDrops(); }
    TTileCommands& TileCommands() { return set_.TileCommands(); }
    views::TDeskShapes& Shapes() { return set_.Shapes(); }
    TDeskViews& Trees() { return set_.Trees(); }
    std::filesystem::path Folder() const { return store_.Root(); }

    // Shows a view as the frame switches to it: its notebook page and its
    // command area shown, the view told it is shown and the others that they are not.
    void ShowView(ViewId id)
    {
        shown_ = id;
        for (views::TView* view : set_.Views()) {
            if (QWidget* area = view->CommandArea())
                area->setVisible(view->ShowsCommandArea(id));
            if (view->IsView(id)) {
                notebook_->setCurrentWidget(dynamic_cast<QWidget*>(view));
                view->Activate(id);
            } else {
                view->Deactivate();
            }
        }
    }

    // A child of the window by its object name.
    template <class T = QAction>
    T* Find(const char* name)
    {
        T* found = Window().findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    // What the program's start-up does for the views once the store is open:
    // the store's folders, the settings and their folders, the desktop pages as tabs, the desktop
    // pages menu, the bench, the page the settings name shown, the cabinet
    // list with its repairs, and the drag-in animation's idle loop.
    void StartViews()
    {
        // The store's folders below the install root, which is the start folder here.
        namespace paths = platform::paths;
        Desk().InstallRootFolder = Desk().StartFolder;
        Desk().ProgramsFolder = paths::Join(Desk().StartFolder, "Programs");
        Desk().FilesInSystemFolder =
            paths::WithSep(paths::ResolveNoCase(paths::Join(paths::Join(Desk().StartFolder, "Data"), "Files in System")));
        paths::CreateFolders(Desk().FilesInSystemFolder);
        const TSettingValues& values = LoadSettingValues(Desk(), 1024, 768);
        EnsureSettingFolders(Desk());
        EnsureDefaultDeskPage(Desk());
        views::TDesktopPage& page = set_.Desktop();
        for (const std::string& name : LoadDeskPageNames(Desk()))
            page.TabControlKelvo->addTab(QString::fromStdString(name));
        page.BuildDesktopsMenu();
        LoadBench(Desk(), set_.BenchItems());
        page.StartShowing(values.LastPage);
        set_.Cabinets().LoadCabinetList(false);
        // The drag-in animation of the lent bench panel runs its idle loop, as the frame starts it once shown.
        bench_->AniWizard->Start(0, 4);
    }

    static std::vector<std::string> Captions(const QMenu& menu)
    {
        std::vector<std::string> captions;
        for (const QAction* item : menu.actions())
            captions.push_back(item->text().toStdString());
        return captions;
    }

    // The view the lent frame reports as shown.
    ViewId shown_ = ViewId::Spill;
    QStackedWidget* notebook_ = new QStackedWidget(&Window());
    frame::TBenchPanel* bench_ = new frame::TBenchPanel(&Window());
    Tclipselection* clip_ = new Tclipselection(&Window());
    QMenu spills1_;
    QMenu spills2_;
    QAction* manageSpills_ = nullptr;
    QAction manageConfigurations_{"Manage my Cabinet Configurations"};

private:
    TDeskViewSet set_{Desk(), &Window()};
    std::unique_ptr<TTileViewers> tileViewers_;
};
