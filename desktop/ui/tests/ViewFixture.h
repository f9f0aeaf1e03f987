#pragma once
// The views on a context of their own, without the main window: a store in a
// temp folder (the current folder while the test runs, as the program runs
// from its start folder), the recording dialog service and program starter,
// and a plain shown window that holds whatever the test builds. A test of one
// view builds it with Make<T>(...) on this context; ViewSetFixture.h builds
// the whole view set on it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <filesystem>
#include <functional>
#include <utility>

#include "desktop/store/Desktop.h"
#include "desktop/store/tests/StoreFixture.h"
#include "platform/shell/Starter.h"
#include "platform/vcl/Dialogs.h"
#include "desktop/ui/tests/MouseEvents.h"
#include "tests/support/TestSupport.h"
#include "tests/support/Wait.h"

class ViewFixture : public ::testing::Test {
protected:
    ViewFixture() : previousFolder_(std::filesystem::current_path())
    {
        std::filesystem::current_path(store_.Root());
        new QVBoxLayout(&window_);
    }
    ~ViewFixture() override { std::filesystem::current_path(previousFolder_); }

    TDesktop& Desk() { return store_.Desk(); }
    QWidget& Window() { return window_; }

    // A view (or any widget) built with `args` and laid into the window; the window owns it.
    template <class T, class... Args>
    T& Make(Args&&... args)
    {
        auto* made = new T(std::forward<Args>(args)...);
        window_.layout()->addWidget(made);
        return *made;
    }

    static void Mouse(QWidget* target, QEvent::Type type, QPoint global, Qt::MouseButton button,
                      Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        kelvo::test::SendMouse(target, type, global, button, buttons, modifiers);
    }
    static void DoubleClick(QWidget* target, QPoint global) { kelvo::test::SendDoubleClick(target, global); }

    // Runs `action` once the next modal window is open.
    static void WhenModal(const std::function<void(QWidget* dialog)>& action)
    {
        QTimer::singleShot(0, [action] {
            if (QWidget* dialog = QApplication::activeModalWidget())
                action(dialog);
        });
    }

    StoreFixture store_;
    platform::vcl::RecordingDialogs dialogs_;
    platform::shell::RecordingStarter starter_;

private:
    std::filesystem::path previousFolder_;
    QWidget window_;
};
