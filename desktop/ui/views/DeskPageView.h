#pragma once
// TDeskPageView: the items of the desktop page shown (the page's
// TDeskItemModel, the original's GridData) drawn on `PanelGrid` as every
// desk-item view draws them. It passes the mouse on its items to the desktop
// view (TDesktopPage, which decides what a press means), makes the drag of an
// item once a press is armed and the mouse moves on, and moves the dropped
// item (with every selected item, and their lines) to the drop place.

#include <QPoint>
#include <QPointer>

#include <functional>
#include <vector>

#include "desktop/ui/views/DeskItemsView.h"

class QTimer;
class TDesktop;
class QToolButton;
class TDragService;
class TTileViewers;
class TDeskLineModel;

class TDeskPageView : public TDeskItemsView {
    Q_OBJECT
public:
    // `panelGrid`: the page the items lie on; `background`: the page's
    // background. With `drags` the items are drag sources and the background
    // a drop target.
    TDeskPageView(TDesktop& desk, TDeskItemModel& page, QWidget* panelGrid, QWidget* background,
                  TDragService* drags, QObject* parent = nullptr);
    ~TDeskPageView() override;

    // A press that becomes a drag of the item once the mouse moves on.
    void ArmDrag(desktop::components::TKelvoDeskImage* item, QPoint press);
    // Marks an item selected with a style (1 acted on, 2 shown as connected) and repaints it.
    void Select(desktop::components::TKelvoDeskImage* item, int style);
    // The control of the item with that desk id; none when it is not on the page.
    desktop::components::TKelvoDeskImage* ControlOf(int deskId) const;
    // A drop of the dragged item `row` on the page at a point of PanelGrid:
    // the item, and every other selected item by the same offset, moves there.
    void MoveDeskItem(int row, QPoint at);
    // The rows whose items are selected (style 1), in row order.
    std::vector<int> SelectedRows() const;
    // Deletes the selected items with their files and folders, last row first.
    // Returns how many were deleted.
    int DeleteSelectedItems();
    // Opens the item of a row as its kind opens.
    void OpenDeskItem(int row);
    // MoreRight and MoreBottom show when an item lies beyond the page's right or bottom edge.
    void UpdateDesktopScrollHints();
    // MoreRight at the middle of the page's right edge, MoreBottom at the middle of its bottom edge.
    void PlaceHints();

    // The row of the item pressed last (-1 none).
    int SelectedDeskRow = -1;
    // The page's lines shown (the original's GridConnLines): moves and
    // deletions take an item's lines along.
    TDeskLineModel* Lines = nullptr;
    // Set when a drag starts: more than one item was selected (style 1).
    bool MultiItemDrag = false;
    QPoint DragImageHotSpot;
    // The double-click window (200 ms).
    QTimer* TimerDblClick = nullptr;
    // Set while an item is being opened by a double click.
    bool OpeningByDoubleClick = false;
    // The views a tile item opens in; what opening an NE item does.
    TTileViewers* TileViews = nullptr;
    std::function<void(int neId)> ShowNETiles;
    // The hint buttons of the page.
    QToolButton* MoreRight = nullptr;
    QToolButton* MoreBottom = nullptr;

signals:
    // The selection changed: how many items are selected (style 1).
    void SelectionChanged(int count);
    // The mouse on an item's control (points in the control).
    void ItemMouseDown(desktop::components::TKelvoDeskImage* item, Qt::MouseButton button,
                       Qt::KeyboardModifiers shift, QPoint point);
    void ItemMouseMove(desktop::components::TKelvoDeskImage* item, Qt::MouseButtons buttons,
                       Qt::KeyboardModifiers shift, QPoint point);
    void ItemMouseUp(desktop::components::TKelvoDeskImage* item, Qt::MouseButton button, Qt::KeyboardModifiers shift,
                     QPoint point);
    // A label was pressed: the row becomes the selected row.
    void LabelPressed(int row);

protected:
    // A resize of the page places the hints and shows them as the items need.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void ControlCreated(desktop::components::TKelvoDeskImage* control) override;
    void LabelCreated(QLabel* label) override;
    void ItemsWereReset() override;
    void ItemWasRemoved(int row) override;

private:
    TDesktop& desk_;
    QPointer<QWidget> background_;
    TDragService* drags_ = nullptr;
};
