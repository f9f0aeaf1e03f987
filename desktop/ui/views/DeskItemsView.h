#pragma once
// TDeskItemsView: draws the desk items of one TDeskItemModel on a panel, as
// the original's DrawDeskItems did: one item control (TKelvoDeskImage) per
// row with its caption label below it, and follows the model's signals. For
// every row r the control has Tag r and ListIndex r - 1 (its picture in the
// model's picture list) and its label has Tag r. The bench view is one; the
// desktop page's view is another.

#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <optional>
#include <vector>

#include "desktop/store/DeskItemModel.h"
#include "desktop/ui/drag/DragService.h"

class TDesktop;

class QFont;
class QWidget;

namespace desktop::components {
class TKelvoDeskImage;
}

// The lines of a caption wrapped as a word-wrapping memo `width` pixels wide
// wraps it: at spaces where it can, and a word wider than a line is broken at
// the line's edge and goes on in the next line. Never fewer than one line.
QStringList DeskItemCaptionLines(const QFont& font, int width, const QString& caption);

// The caption label of a desk or bench item: draws its text in the lines
// DeskItemCaptionLines gives for the label's width less 2, each centred in a
// band 16 pixels high, so that a long word is broken instead of clipped.
class TDeskItemCaption : public QLabel {
public:
    explicit TDeskItemCaption(QWidget* parent);
    // The lines the label draws, top to bottom.
    QStringList Lines() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Places an item control's caption label: the caption is wrapped at the
// control's width less 2; the label gets the control's width, 16 pixels per
// line, and sits right below the control, one pixel to its right.
void LayoutDeskItemCaption(desktop::components::TKelvoDeskImage* control);

class TDeskItemsView : public QObject {
    Q_OBJECT
public:
    // Draws the model's items on `panel` from then on; a view draws the items
    // there already (DrawAll) once it is built.
    TDeskItemsView(TDesktop& desk, TDeskItemModel& model, QWidget* panel, QObject* parent = nullptr);
    ~TDeskItemsView() override;

    TDeskItemModel& Model() const { return model_; }
    QWidget* Panel() const { return panel_; }
    // The control of an item row; none for a row that is not drawn.
    desktop::components::TKelvoDeskImage* Control(int row) const;

    // Creates the controls of rows firstRow..lastRow; with select the first
    // is selected and the others shown as connected.
    void DrawDeskItems(int firstRow, int lastRow, bool select);

    // Every item deselected (its frame erased); no item is current.
    void ClearSelection();
    // The item pressed last (none after ClearSelection).
    QPointer<desktop::components::TKelvoDeskImage> CurrentDeskItem;

    // The drag of an item control: its drag object (caption, row, kind,
    // size) from `sourceKind` and its picture at the item's size; none for a
    // control that is no longer a row's.
    std::optional<TDrag> ItemDrag(desktop::components::TKelvoDeskImage* control, TDragSourceKind sourceKind,
                                  QPoint press) const;

protected:
    // Draws every row (a reset of the model draws them again).
    void DrawAll();
    // A control was made for a row: the view wires its mouse handling.
    virtual void ControlCreated(desktop::components::TKelvoDeskImage* /*control*/) {}
    // A caption label was made for a control (after ControlCreated).
    virtual void LabelCreated(QLabel* /*label*/) {}
    // The model's changes, after the controls have followed them.
    virtual void ItemsWereReset() {}
    virtual void ItemArrived(int /*row*/, TItemArrival /*arrival*/) {}
    virtual void ItemWasRemoved(int /*row*/) {}
    // Whether a change of the row's bounds moves its control now (not while it slides).
    virtual bool FollowsBounds(const desktop::components::TKelvoDeskImage* /*control*/) const { return true; }

    const std::vector<QPointer<desktop::components::TKelvoDeskImage>>& Controls() const { return controls_; }

protected:
    TDesktop& desk_;

private:
    void ItemsReset();
    void ItemInserted(int row, TItemArrival arrival);
    void ItemRemoved(int row);
    void ItemChanged(int row);
    void RemoveControls();
    void Renumber(int fromRow);

    TDeskItemModel& model_;
    QPointer<QWidget> panel_;
    // The item controls by row - 1.
    std::vector<QPointer<desktop::components::TKelvoDeskImage>> controls_;
};
