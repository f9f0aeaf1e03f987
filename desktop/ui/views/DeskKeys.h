#pragma once
// TDeskKeyPreview: the main window's keys for desk items (the original's
// FormKeyDown with key preview): it sees every key typed in the window before
// the focused control does (an application-wide event filter). F1 opens the help; Delete deletes the selected
// bench items with their files, whatever view is shown; while the desktop
// view is shown Ctrl+A selects every item, F5 redraws them, Delete deletes
// the selected desktop items and the arrows move the selected desktop and
// bench items by the snap step. Keys typed into an editable control (a text
// field, a spin box, a tree item being renamed, a web page) are left to it,
// so that typing never deletes or moves items. Dialogs have windows of their
// own and never reach it.

#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;
class TBenchView;
class TDesktop;

namespace views {
class TDesktopPage;
}

class TDeskKeyPreview : public QObject {
    Q_OBJECT
public:
    // Previews the keys typed in `window`.
    TDeskKeyPreview(QWidget* window, TDesktop& desk, views::TDesktopPage& page, QObject* parent = nullptr);
    ~TDeskKeyPreview() override;

    // The bench, whose selected items Delete and the arrows act on too.
    TBenchView* Bench = nullptr;
    // Whether the desktop view is shown; the help; Select All; Refresh.
    std::function<bool()> DesktopShown;
    std::function<void()> Help;
    std::function<void()> SelectAll;
    std::function<void()> Refresh;

    // A key typed with the focus on `focus`; returns whether the key was
    // taken as a command (the focused control does not see it then).
    bool FormKeyDown(int key, Qt::KeyboardModifiers shift, QWidget* focus);
    // Whether a control takes typing itself: a text field, a spin box, an
    // item editor, a web page.
    static bool TakesTyping(const QWidget* focus);

private:
    // Application-wide: every key event passes here first.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void DeleteSelectedBenchItems();
    void ArrowMoveBenchItems(int key);

    QPointer<QWidget> window_;
    TDesktop& desk_;
    views::TDesktopPage& page_;
};
