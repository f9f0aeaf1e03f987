#pragma once
// TDeskShapes: the desktop shapes of the desktop page and their tool window.
// A rectangle or ellipse drawn with the page's shape outline becomes a
// TKelvoShape on PanelGrid, painted from its properties; the shapes are
// moved with the hand cursor, resized by their corners (an outline shows
// the new bounds until release), their centre dragged with the cross
// cursor, shown in the tool window "Shape Properties" by a double click,
// and they take NE items dropped on them, whose trees are laid out beside
// them. Shapes live for the run of the program; no table holds them.

#include <QObject>
#include <QPoint>
#include <QPointer>

#include <functional>

class QWidget;
class TDesktop;
class TDeskItemModel;
class TDragService;
struct TDrag;

namespace desktop::components {
class TGraphicControl;
class TKelvoShape;
}  // namespace desktop::components

namespace views {

class TDesktopPage;
class TShapeProperties;

class TDeskShapes : public QObject {
    Q_OBJECT
public:
    // `window` is the main window: the tool window belongs to it and is
    // placed at its top-left corner when a new shape shows in it.
    TDeskShapes(TDesktop& desk, TDesktopPage& page, TDragService& drags, QWidget* window);
    ~TDeskShapes() override;

    using TKelvoShape = desktop::components::TKelvoShape;

    // Makes a shape of the outline drawn (kind 0 rectangle, 4 ellipse) and
    // shows it in the tool window; none (false) narrower or lower than 48.
    bool CreateShapeItem(int shapeType, int left, int top, int width, int height);
    // Fill the tool window from a shape, which becomes SelectedShape.
    void ShowShapeProperties(TKelvoShape* shape);
    // Puts the hidden tool window beside the desktop page, on the screen and
    // at most as large as the screen's available area.
    void PlaceShapeProperties();
    void ShowShapeBounds(TKelvoShape* shape);
    void ShowShapeCenter(TKelvoShape* shape);
    // Reads the tool window into the shape and paints it anew; nothing while
    // ShapeLoading is set.
    void ApplyShapeProperties(TKelvoShape* shape);
    // An NE item (source 1 desktop, 2 bench, at its row) dropped on the
    // shape at its client point (x, y): the item goes there and the NE's
    // sub-NEs are laid out as linked items.
    void DropNEOnShape(TKelvoShape* shape, int neId, int source, int row, int x, int y);
    // Whether a control is one of the desktop shapes.
    bool IsDeskShape(const QWidget* control) const;
    QList<TKelvoShape*> Shapes() const;

    // The shapes' mouse and drag handlers.
    void ShapeMouseDown(TKelvoShape* shape, Qt::MouseButton button, int x, int y);
    void ShapeMouseMove(TKelvoShape* shape, Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, int x, int y);
    void ShapeMouseUp(TKelvoShape* shape);
    void ShapeDblClick(TKelvoShape* shape);
    static bool ShapeDragOver(const TDrag& drag);
    // The drawing buttons: the tool window hides, the other button is released.
    void DrawaSquareClick();
    void DrawaCircleClick();
    // "Reset to Center" of the tool window: the shown shape's centre to its middle.
    void ResetButtonClick();
    // The tool window hid: the one-time hint about it.
    void FormHide();

    // The shape tool window, made when it is first asked for.
    TShapeProperties& ShapeProperties();
    // The shape the tool window shows.
    QPointer<TKelvoShape> SelectedShape;
    // Set while code fills the tool window, so that it paints nothing.
    bool ShapeLoading = false;
    // The corner grabbed by the last press: 0 none, 1 top-left, 2 top-right,
    // 3 bottom-left, 4 bottom-right.
    int ShapeResizeCorner = 0;
    QPoint DragImageHotSpot;  // the press point on the shape
    QPoint ShapeResizeStart;  // the press point on the screen, when a corner was grabbed
    // Until the user asks not to see the shape hint again.
    bool ShapeHintShown = true;
    // The bench's items, for NE items dropped from the bench (set by the main window).
    const TDeskItemModel* Bench = nullptr;
    // Shows the hint about the tool window; true when the user ticked "Do
    // not show this hint again". None: no hint is shown.
    std::function<bool()> ShowShapeHint;

private:
    void WireShape(TKelvoShape* shape);
    // The new size of a corner drag to the screen point, each side at least 48.
    QRect ResizeOutline(const TKelvoShape* shape, QPoint global) const;

    TDesktop& desk_;
    TDesktopPage& page_;
    TDragService& drags_;
    QWidget* window_;
    // The tool window, a child of the main window that goes with this object.
    QPointer<TShapeProperties> properties_;
    // Whether the tool window is made and shown.
    bool PropertiesShown() const;
    bool applying_ = false;
};

}  // namespace views
