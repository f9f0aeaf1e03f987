#pragma once
// The web recorder's grid of recorded pages (`RecordGrid`): a string grid
// whose cells of one column can be edited in place. A press on such a cell
// opens an editor over it with the cell's text; Enter or leaving the editor
// ends the edit and hands the text on (CellEdited), Escape drops it.

#include <QLineEdit>
#include <QPointer>

#include "desktop/components/StringGrid.h"

class TRecordGrid : public desktop::components::TStringGrid {
    Q_OBJECT
public:
    explicit TRecordGrid(QWidget* parent = nullptr);

    // Opens the editor over a cell; an edit under way ends first.
    void EditCell(int col, int row);
    bool IsEditing() const { return editor_ != nullptr; }
    QLineEdit* Editor() const { return editor_; }
    // Ends an edit under way: kept hands the text on, else it is dropped.
    void EndEdit(bool kept);

signals:
    // The grid has its new size (its viewport and scroll bars included).
    void Resized();
    // An edit ended with a text for the cell (the grid does not set it).
    void CellEdited(int col, int row, const QString& text);

protected:
    // A press anywhere in the grid ends an edit under way, keeping it.
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void PlaceEditor();

    QPointer<QLineEdit> editor_;
    int editCol_ = -1;
    int editRow_ = -1;
};

