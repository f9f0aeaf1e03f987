#pragma once
// The main window started as the program starts it, in-process and offscreen:
// a temp start folder (the current folder), a real store, FirstRun "false",
// the dialog service and the program starter recording, and a plugins folder
// of the test's own. The window is shown, so its start-up runs to the end.
// Helpers send mouse events with the screen positions the test chooses.
// The test reaches the views through the window's view set (DesktopView(),
// Bench(), Cabinets(), Spill(), Drags() ...) and the frame's controls by
// their object names (Find).

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>
#include <string>

#include "desktop/components/StringGrid.h"
#include "desktop/store/DataModule_Cabinets.h"
#include "desktop/store/Desktop.h"
#include "desktop/ui/DeskViewSet.h"
#include "desktop/ui/KelvoServer.h"
#include "desktop/ui/MainForm.h"
#include "desktop/store/DeskItemModel.h"
#include "desktop/ui/views/BenchView.h"
#include "desktop/ui/views/TileCommands.h"
#include "desktop/ui/DragDispatcher.h"
#include "desktop/ui/drag/DragService.h"
#include "desktop/ui/ShellDrops.h"
#include "desktop/ui/frame/BenchPanel.h"
#include "desktop/ui/frame/FrameControls.h"
#include "desktop/ui/trees/DeskViews.h"
#include "desktop/ui/views/CabinetPage.h"
#include "desktop/ui/views/DeskShapes.h"
#include "desktop/ui/views/DesktopPage.h"
#include "desktop/ui/views/HelpPage.h"
#include "desktop/ui/views/IOPage.h"
#include "desktop/ui/views/MapsPage.h"
#include "desktop/ui/views/NEMapPage.h"
#include "desktop/ui/views/ShellPage.h"
#include "desktop/ui/views/SpillPage.h"
#include "desktop/ui/SettingsForm.h"
#include "desktop/ui/Startup.h"
#include "desktop/ui/trees/TileGridViews.h"
#include "platform/db/Session.h"
#include "platform/registry/Registry.h"
#include "platform/shell/Starter.h"
#include "platform/vcl/Dialogs.h"
#include "desktop/ui/tests/MouseEvents.h"
#include "tests/support/TestSupport.h"
#include "tests/support/Wait.h"

// A product key of its own that says the first run is over: nothing an
// earlier start in this process wrote (install root, window position) stays.
// False when the key cannot be made.
inline bool FreshProductKeyAfterFirstRun()
{
    platform::registry::TRegistry reg;
    reg.DeleteKey(startup::kProductKey);
    if (!reg.OpenKey(startup::kProductKey, true))
        return false;
    reg.WriteString("FirstRun", "false");
    return true;
}

class FrameTest : public ::testing::Test {
public:

protected:
    // The captions of a menu's items from `from` on.
    static std::vector<std::string> Captions(QMenu* menu, int from = 0)
    {
        std::vector<std::string> captions;
        const QList<QAction*> items = menu->actions();
        for (qsizetype i = from; i < items.size(); ++i)
            captions.push_back(items[i]->text().toStdString());
        return captions;
    }

    void SetUp() override
    {
        previousFolder_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_.path());
        ASSERT_TRUE(FreshProductKeyAfterFirstRun());
        StartWindow();
    }

    // The window closes as the program ends, and the program starts again on
    // the same folder and store with a new context.
    void Restart()
    {
        StopWindow();
        StartWindow();
    }

    void StartWindow()
    {
        desk_ = std::make_unique<TDesktop>(session_);
        form_ = std::make_unique<TMainForm>(*desk_);
        settings_ = std::make_unique<TSettingsForm>(form_.get());
        form_->SetSettingsForm(settings_.get());
        form_->SetPluginsFolder((dir_.path() / "plugins").string());
        form_->show();
        ASSERT_TRUE(kelvo::test::WaitUntil([this] { return !desk_->StartingUp; })) << "the start-up did not end";
        // The start-up is complete once the requests from outside are served.
        ASSERT_TRUE(kelvo::test::WaitUntil([this] { return !form_->IntakeServer().RequestsHeld(); }))
            << "the start-up did not release the requests";
    }

    void StopWindow()
    {
        form_->close();
        form_->SetSettingsForm(nullptr);
        settings_.reset();
        form_.reset();
        desk_.reset();
    }

    void TearDown() override
    {
        StopWindow();
        std::filesystem::current_path(previousFolder_);
    }

    TMainForm& Form() { return *form_; }
    // The window's views and the parts between them.
    TDeskViewSet& Views() { return form_->ViewSet(); }
    views::TDesktopPage& DesktopView() { return Views().Desktop(); }
    views::TShellPage& ShellView() { return Views().Shell(); }
    views::TCabinetPage& Cabinets() { return Views().Cabinets(); }
    views::TSpillPage& Spill() { return Views().Spill(); }
    views::TMapsPage& Maps() { return Views().Maps(); }
    views::TIOPage& IO() { return Views().IO(); }
    views::THelpPage& Help() { return Views().Help(); }
    views::TNEMapPage& NEMap() { return Views().NEMap(); }
    views::TDeskShapes& Shapes() { return Views().Shapes(); }
    TBenchView& Bench() { return Views().Bench(); }
    TDeskItemModel& BenchItems() { return Views().BenchItems(); }
    TDragService& Drags() { return Views().Drags(); }
    TDragDispatcher& Dispatcher() { return Views().Dispatcher(); }
    TShellDrops& ShellDrops() { return Views().ShellDrops(); }
    TTileCommands& TileCommands() { return Views().TileCommands(); }
    TDesktop& Desk() { return *desk_; }
    // What the window's views share about NE trees and tile lists.
    TDeskViews& Trees() { return form_->ViewSet().Trees(); }
    const std::filesystem::path& Folder() const { return dir_.path(); }

    // Runs `action` once the next modal window is open, then closes whatever is left open.
    static void WhenModal(const std::function<void(QWidget* dialog)>& action)
    {
        QTimer::singleShot(0, [action] {
            QWidget* dialog = QApplication::activeModalWidget();
            if (!dialog)
                return;
            action(dialog);
            if (QApplication::activeModalWidget() == dialog)
                dialog->close();
        });
    }

    static void Mouse(QWidget* target, QEvent::Type type, QPoint global, Qt::MouseButton button,
                      Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        kelvo::test::SendMouse(target, type, global, button, buttons, modifiers);
    }
    static void DoubleClick(QWidget* target, QPoint global) { kelvo::test::SendDoubleClick(target, global); }

    // The user opens a tile from the cabinet view: the view lists the tiles
    // of the NE, as a click on the NE in a tree does, and the tile's row of
    // the tile grid is double-clicked.
    void DoubleClickTileRow(int neId, int tileId)
    {
        Form().SwitchView(ViewId::Cabinets);
        FillTileGrid(Trees(), neId, 0);
        desktop::components::TStringGrid* grid = TileListGrid(Trees(), 0);
        ASSERT_NE(grid, nullptr);
        int row = 1;
        while (row < grid->RowCount() && grid->Cells(0, row) != QString::number(tileId))
            ++row;
        ASSERT_LT(row, grid->RowCount()) << "tile " << tileId << " is not listed";
        DoubleClick(grid->viewport(), grid->viewport()->mapToGlobal(grid->CellRect(4, row).center()));
    }

    template <class T = QAction>
    T* Find(const char* name)
    {
        T* found = form_->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    platform::vcl::RecordingDialogs dialogs_;
    platform::shell::RecordingStarter starter_;

private:
    kelvo::test::TempDir dir_;
    std::filesystem::path previousFolder_;
    platform::db::TSession session_;
    std::unique_ptr<TDesktop> desk_;
    std::unique_ptr<TMainForm> form_;
    std::unique_ptr<TSettingsForm> settings_;
};
