#pragma once
// The main window started as the program starts it, in-process and offscreen:
// a temp start folder (the current folder), a real store, FirstRun "false",
// the dialog service and the program starter recording, and a plugins folder
// of the test's own. The window is shown, so its start-up runs to the end.
// Helpers send mouse events with the screen positions the test chooses.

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

#include "desktop/store/DataModule_Cabinets.h"
#include "desktop/store/Desktop.h"
#include "desktop/ui/MainForm.h"
#include "desktop/ui/trees/DeskViews.h"
#include "desktop/ui/SettingsForm.h"
#include "desktop/ui/Startup.h"
#include "platform/db/Session.h"
#include "platform/registry/Registry.h"
#include "platform/shell/Starter.h"
#include "platform/vcl/Dialogs.h"
#include "tests/support/TestSupport.h"
#include "tests/support/Wait.h"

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
        // A product key of its own: nothing an earlier test wrote (install root, window position) stays.
        platform::registry::TRegistry reg;
        reg.DeleteKey(startup::kProductKey);
        ASSERT_TRUE(reg.OpenKey(startup::kProductKey, true));
        reg.WriteString("FirstRun", "false");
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
        form_->SettingsForm = settings_.get();
        form_->SetPluginsFolder((dir_.path() / "plugins").string());
        form_->show();
        ASSERT_TRUE(kelvo::test::WaitUntil([this] { return !desk_->StartingUp; })) << "the start-up did not end";
    }

    void StopWindow()
    {
        form_->close();
        form_->SettingsForm = nullptr;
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
    TDesktop& Desk() { return *desk_; }
    // What the window's views share about NE trees and tile lists.
    TDeskViews& Views() { return *form_->DeskViews; }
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
        QMouseEvent event(type, QPointF(target->mapFromGlobal(global)), QPointF(global), button, buttons, modifiers);
        QApplication::sendEvent(target, &event);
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
