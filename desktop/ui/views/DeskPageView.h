#pragma once
// TDeskPageView: the items of the desktop page shown (the page's
// TDeskItemModel, the original's GridData) drawn on `PanelGrid` as every
// desk-item view draws them, with what the user does to them here: pressing
// selects an item (Shift or Ctrl adds it to the selection), a second press
// within the double-click window opens it, a press and a move drags it, and
// a drop on the page moves it (with every selected item) to the drop place.
// The item popup and the Delete key act on the selection through it.

#include <QPoint>
#include <QPointer>

#include <functional>
#include <vector>

#include "desktop/ui/DeskItemsView.h"

class QTimer;
class TDesktop;
class QToolButton;
class TDragService;
class TOpenTilesHost;

class TDeskPageView : public TDeskItemsView {
    Q_OBJECT
public:
    // `panelGrid`: the page the items lie on; `background`: the page's
    // background. With `drags` the items are drag sources and the background
    // a drop target.
    TDeskPageView(TDesktop& desk, TDeskItemModel& page, QWidget* panelGrid, QWidget* background,
                  TDragService* drags, QObject* parent = nullptr);
    ~TDeskPageView() override;

    // Pressing an item (the point in the item).
    void MapFileMouseDown(desktop::components::TKelvoDeskImage* item, Qt::MouseButton button,
                          Qt::KeyboardModifiers shift, QPoint point);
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
    QPoint DragImageHotSpot;
    // The double-click window (200 ms).
    QTimer* TimerDblClick = nullptr;
    // Set while an item is being opened by a double click.
    bool OpeningByDoubleClick = false;
    // The views a tile item opens in; what opening an NE item does.
    TOpenTilesHost* TileViews = nullptr;
    std::function<void(int neId)> ShowNETiles;
    // The hint buttons of the page.
    QToolButton* MoreRight = nullptr;
    QToolButton* MoreBottom = nullptr;

signals:
    // The selection changed: how many items are selected (style 1).
    void SelectionChanged(int count);
    // An item was pressed with the right button (the popup shows for it).
    void ItemPopupRequested(int row, QPoint global);

protected:
    // A resize of the page places the hints and shows them as the items need.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void ControlCreated(desktop::components::TKelvoDeskImage* control) override;
    void ItemsWereReset() override;
    void ItemWasRemoved(int row) override;

private:
    void Select(desktop::components::TKelvoDeskImage* item, int style);

    TDesktop& desk_;
    QPointer<QWidget> background_;
    TDragService* drags_ = nullptr;
};
