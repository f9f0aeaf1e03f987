/*
 * Handles the desktop window's keyboard. An application-wide event filter previews each key press
 * once, before the focused control or the window gets it, and turns F1, Delete, Ctrl+A, F5 and the
 * arrow keys into actions on the desktop page and the bench. The page's own key actions, moving
 * the selected items by the snap step and deleting them, are defined here too. Keys are left alone
 * while a control that takes typing has the focus, except F1. F1 is always consumed, and Ctrl+A
 * and F5 are consumed while the desktop is shown; Delete and the arrows pass on.
 */
#include "desktop/ui/views/DeskKeys.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include <vector>

#include "desktop/components/KelvoDeskImage.h"
#include "desktop/store/Bench.h"
#include "desktop/store/DeskItemModel.h"
#include "desktop/store/DeskItemMoves.h"
#include "desktop/store/DeskLines.h"
#include "desktop/store/Desktop.h"
#include "desktop/ui/views/BenchView.h"
#include "desktop/ui/views/DeskPageView.h"
#include "desktop/ui/views/DesktopPage.h"

using desktop::components::TKelvoDeskImage;

namespace views {

void TDesktopPage::ArrowMoveDeskItems(TArrowKey key)
{
    const std::vector<int> moved =
        ::ArrowMoveDeskItems(desk_, *GridData, GridConnLines, ItemsView->SelectedRows(), key, desk_.SettingVars.SnapStep);
    // Each moved row is laid out and reselected; the scroll hints are updated once at the end.
    for (int row : moved)
        if (TKelvoDeskImage* control = ItemsView->Control(row)) {
            LayoutDeskItemCaption(control);
            ItemsView->Select(control, 1);
        }
    ItemsView->UpdateDesktopScrollHints();
}

void TDesktopPage::DeleteSelectedDeskItems()
{
    // Deleting disconnects the items' lines, and disconnecting clears every
    // frame: the items that were shown as connected keep none.
    if (ItemsView->DeleteSelectedItems() > 0)
        ClearDeskSelection(false);
}

}  // namespace views

namespace {

std::optional<TArrowKey> ArrowOf(int key)
{
    switch (key) {
    case Qt::Key_Left: return TArrowKey::Left;
    case Qt::Key_Right: return TArrowKey::Right;
    case Qt::Key_Up: return TArrowKey::Up;
    case Qt::Key_Down: return TArrowKey::Down;
    default: return std::nullopt;
    }
}

}  // namespace

TDeskKeyPreview::TDeskKeyPreview(QWidget* window, TDesktop& desk, views::TDesktopPage& page, QObject* parent)
    : QObject(parent), window_(window), desk_(desk), page_(page)
{
    setObjectName("DeskKeyPreview");
    // Installed on the application, the filter sees the key presses of every object in every
    // window; eventFilter narrows them down.
    qApp->installEventFilter(this);
}

TDeskKeyPreview::~TDeskKeyPreview()
{
    if (qApp)
        qApp->removeEventFilter(this);
}

bool TDeskKeyPreview::TakesTyping(const QWidget* focus)
{
    if (!focus)
        return false;
    // Keys typed into these controls belong to them, so the desktop shortcuts must not act on
    // them.
    if (qobject_cast<const QLineEdit*>(focus) || qobject_cast<const QTextEdit*>(focus)
        || qobject_cast<const QPlainTextEdit*>(focus) || qobject_cast<const QAbstractSpinBox*>(focus))
        return true;
    if (const auto* combo = qobject_cast<const QComboBox*>(focus))
        return combo->isEditable();
    // Other controls that take text (a web page) ask for the input method.
    return focus->testAttribute(Qt::WA_InputMethodEnabled) && !focus->inherits("QAbstractItemView");
}

bool TDeskKeyPreview::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !window_ || !watched->isWidgetType())
        return QObject::eventFilter(watched, event);
    // A key goes to the focused control first (to the window when nothing has
    // the focus) and then up to its parents: it is previewed once, on its way
    // to the first of them. Keys of other windows (dialogs) are theirs.
    auto* widget = static_cast<QWidget*>(watched);
    QWidget* focus = QApplication::focusWidget();
    // A key press reaches the filter once for each object it passes through; only its first stop
    // counts, for example the focused line edit and not its parents after it.
    const bool first = widget == focus || (widget == window_ && (!focus || focus->window() != window_));
    if (!first || widget->window() != window_)
        return QObject::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // The focus is passed only when the key is at the focused control itself; at the window it
    // counts as no focus.
    if (FormKeyDown(key->key(), key->modifiers(), widget == focus ? focus : nullptr))
        return true;
    return QObject::eventFilter(watched, event);
}

bool TDeskKeyPreview::FormKeyDown(int key, Qt::KeyboardModifiers shift, QWidget* focus)
{
    // F1 is handled before the typing check, so help opens even from a text field.
    if (key == Qt::Key_F1) {
        if (Help)
            Help();
        return true;
    }
    if (TakesTyping(focus))
        return false;
    // Bench deletion comes before the desktop check, so the bench's selected items are deleted
    // whether or not the desktop is shown.
    if (key == Qt::Key_Delete)
        DeleteSelectedBenchItems();
    const bool desktopShown = DesktopShown ? DesktopShown() : false;
    if (!desktopShown)
        return false;
    if ((shift & Qt::ControlModifier) && key == Qt::Key_A) {
        if (SelectAll)
            SelectAll();
        return true;
    }
    if (key == Qt::Key_F5) {
        if (Refresh)
            Refresh();
        return true;
    }
    if (key == Qt::Key_Delete) {
        page_.DeleteSelectedDeskItems();
        // Delete is not consumed after the page has deleted its items.
        return false;
    }
    if (const std::optional<TArrowKey> arrow = ArrowOf(key)) {
        page_.ArrowMoveDeskItems(*arrow);
        // Arrows move the selected items of both the page and the bench, and the key still goes on
        // to its control.
        ArrowMoveBenchItems(key);
    }
    return false;
}

void TDeskKeyPreview::DeleteSelectedBenchItems()
{
    if (!Bench)
        return;
    TDeskItemModel& items = Bench->Model();
    bool deleted = false;
    // Rows are deleted from the last one down, so a deletion never shifts a row still to be
    // visited: with rows 2 and 4 selected, 4 goes first and 2 keeps its number.
    for (int row = items.Count(); row >= 1; --row)
        if (const TKelvoDeskImage* control = Bench->Control(row); control && control->Selected()) {
            DeleteBenchItem(desk_, items, row, true);
            deleted = true;
        }
    if (deleted)
        Bench->SelectedBenchRow = -1;
}

void TDeskKeyPreview::ArrowMoveBenchItems(int key)
{
    const std::optional<TArrowKey> arrow = ArrowOf(key);
    if (!Bench || !arrow)
        return;
    std::vector<int> rows;
    for (int row = Bench->Model().Count(); row >= 1; --row)
        if (const TKelvoDeskImage* control = Bench->Control(row); control && control->Selected())
            rows.push_back(row);
    if (rows.empty())
        return;
    ::ArrowMoveDeskItems(desk_, Bench->Model(), nullptr, rows, *arrow, desk_.SettingVars.SnapStep);
    for (int row : rows)
        LayoutDeskItemCaption(Bench->Control(row));
    Bench->UpdateBenchScrollHints();
}
