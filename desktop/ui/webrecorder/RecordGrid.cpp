/*
 * Provides in-place editing for the record grid. EditCell puts one line editor over a cell, inside
 * the viewport. PlaceEditor moves that editor with its cell whenever the grid is resized or
 * scrolled. EndEdit removes the editor and emits CellEdited when the text is kept. The editor ends
 * its own edit on Enter, on Escape and when it loses the focus. A press on the grid also ends the
 * edit and keeps the text. At most one editor exists at a time.
 */
#include "desktop/ui/webrecorder/RecordGrid.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

// Ends the edit on Enter and Escape and when the editor loses the focus.
class TCellEditor : public QLineEdit {
public:
    TCellEditor(TRecordGrid* grid, QWidget* parent) : QLineEdit(parent), grid_(grid) {}

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        // Enter keeps the text and Escape drops it. These keys do not reach QLineEdit; every other
        // key edits normally.
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            grid_->EndEdit(true);
        else if (event->key() == Qt::Key_Escape)
            grid_->EndEdit(false);
        else
            QLineEdit::keyPressEvent(event);
    }
    void focusOutEvent(QFocusEvent* event) override
    {
        QLineEdit::focusOutEvent(event);
        // EndEdit clears the grid's editor before it hides this one. The focus loss caused by that
        // hiding therefore finds no match and does not end the edit a second time.
        if (grid_->Editor() == this)
            grid_->EndEdit(true);
    }

private:
    TRecordGrid* grid_;
};

}  // namespace

TRecordGrid::TRecordGrid(QWidget* parent) : TStringGrid(parent)
{
    // With tracking on, the viewport gets move events even when no button is held.
    viewport()->setMouseTracking(true);
}

void TRecordGrid::EditCell(int col, int row)
{
    // Opening a new editor first ends any open edit and keeps its text. This happens even when the
    // new cell turns out to be out of range.
    if (editor_)
        EndEdit(true);
    if (col < 0 || col >= ColCount() || row < 0 || row >= RowCount())
        return;
    editCol_ = col;
    editRow_ = row;
    auto* editor = new TCellEditor(this, viewport());
    editor->setObjectName("RecordGridEditor");
    editor->setFrame(false);
    editor->setText(Cells(col, row));
    // The whole text is selected, so typing replaces it.
    editor->selectAll();
    editor_ = editor;
    PlaceEditor();
    editor->show();
    editor->setFocus(Qt::MouseFocusReason);
}

void TRecordGrid::EndEdit(bool kept)
{
    QLineEdit* editor = editor_;
    if (!editor)
        return;
    // Cleared before hide() and setFocus(), because both can run focusOutEvent, which checks
    // Editor().
    editor_ = nullptr;
    const QString text = editor->text();
    editor->hide();
    // deleteLater is used because EndEdit may be running inside this editor's own key or focus
    // handler.
    editor->deleteLater();
    setFocus(Qt::OtherFocusReason);
    // If rows were removed during the edit, the text is dropped. The column is not checked.
    if (kept && editRow_ < RowCount())
        emit CellEdited(editCol_, editRow_, text);
}

void TRecordGrid::MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y)
{
    EndEdit(true);
    TStringGrid::MouseDown(button, shift, x, y);
}

void TRecordGrid::PlaceEditor()
{
    if (!editor_)
        return;
    const QRect cell = CellRect(editCol_, editRow_);
    editor_->setGeometry(cell);
    // The editor is hidden while its cell's rectangle is empty. It reappears when a later resize
    // or scroll gives the cell a non-empty rectangle.
    editor_->setVisible(!cell.isEmpty());
}

void TRecordGrid::resizeEvent(QResizeEvent* event)
{
    TStringGrid::resizeEvent(event);
    emit Resized();
    PlaceEditor();
}

void TRecordGrid::scrollContentsBy(int dx, int dy)
{
    TStringGrid::scrollContentsBy(dx, dy);
    PlaceEditor();
}

