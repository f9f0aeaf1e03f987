/*
 * Handles the shapes drawn on the desktop page. It makes them from an outline the page hands in,
 * wires each shape's mouse to move it, resize it or drag its centre, and keeps a tool window of
 * properties in step with the selected shape; that window is made the first time it is needed.
 * Values flow both ways. ShowShapeProperties and its helpers copy a shape into the window with
 * ShapeLoading set, and ApplyShapeProperties copies the window back into the shape and redraws it,
 * with applying_ guarding against the change reports its own limit changes cause. A resize drags
 * the page's BoundingBoxResize outline and applies its geometry on release. Shapes also accept
 * drops of NE items, which the store lays onto the shape.
 */
#include "desktop/ui/views/DeskShapes.h"

#include <QCheckBox>
#include <QStyle>
#include <QLabel>
#include <QComboBox>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

#include "desktop/components/KelvoDeskImage.h"
#include "desktop/components/KelvoShape.h"
#include "desktop/store/DeskShapes.h"
#include "desktop/store/Desktop.h"
#include "desktop/store/MapFiles.h"
#include "desktop/store/ShapeDrop.h"
#include "desktop/ui/drag/DragService.h"
#include "desktop/ui/frame/WindowPlacement.h"
#include "desktop/ui/views/DeskPageView.h"
#include "desktop/ui/views/DesktopPage.h"
#include "desktop/ui/views/ShapeProperties.h"
#include "platform/vcl/Numbers.h"

namespace views {

using desktop::components::TGraphicControl;
using desktop::components::TKelvoDeskImage;
using desktop::components::TKelvoShape;
using platform::vcl::Round;

namespace {

// The hint page that FormHide asks about and, once the hint has been shown, retires.
constexpr int kShapeHintPage = 3;
// Pixels from an edge, or from the centre, within which the mouse counts as on a corner or on the
// centre.
constexpr int kCornerZone = 5;
// Only drag objects of this item kind can be dropped on a shape.
constexpr int kNEItemKind = 4;

}  // namespace

TDeskShapes::TDeskShapes(TDesktop& desk, TDesktopPage& page, TDragService& drags, QWidget* window)
    : QObject(window), desk_(desk), page_(page), drags_(drags), window_(window)
{

    page_.CreateShapeItem = [this](int kind, const QRect& outline) {
        // The window is placed before the shape exists, so it opens beside the page; an outline
        // below the minimum size makes nothing and the window stays hidden.
        PlaceShapeProperties();
        const bool made = CreateShapeItem(kind, outline.x(), outline.y(), outline.width(), outline.height());
        if (made)
            ShapeProperties().show();
        return made;
    };
    page_.HideShapeProperties = [this] {
        // Returns whether anything was hidden, so the page can tell if the key or click was used
        // up.
        if (!PropertiesShown())
            return false;
        ShapeProperties().hide();
        return true;
    };
    // Choosing either drawing tool hides the window and unchecks the other tool.
    connect(page_.DrawaSquare, &QToolButton::clicked, this, &TDeskShapes::DrawaSquareClick);
    connect(page_.DrawaCircle, &QToolButton::clicked, this, &TDeskShapes::DrawaCircleClick);
}

TDeskShapes::~TDeskShapes()
{
    // Its handlers reach this object: it goes first.
    delete properties_;
}

TShapeProperties& TDeskShapes::ShapeProperties()
{
    // The tool window is made when a shape first needs it, not with the desktop.
    if (properties_)
        return *properties_;
    properties_ = new TShapeProperties(window_);
    properties_->hide();
    // Changes in the window act only on the selected shape; with none selected they are dropped.
    properties_->OnShapeChange = [this] {
        if (SelectedShape)
            ApplyShapeProperties(SelectedShape);
    };
    properties_->OnResetCenter = [this] { ResetButtonClick(); };
    properties_->OnHide = [this] { FormHide(); };
    return *properties_;
}

// Reads false before the window exists, without creating it.
bool TDeskShapes::PropertiesShown() const { return properties_ && properties_->isVisible(); }

bool TDeskShapes::IsDeskShape(const QWidget* control) const
{
    const auto* shape = qobject_cast<const TKelvoShape*>(control);
    // Only a shape that is a direct child of PanelGrid counts as a desk shape.
    return shape && shape->parentWidget() == page_.PanelGrid;
}

QList<TKelvoShape*> TDeskShapes::Shapes() const
{
    return page_.PanelGrid->findChildren<TKelvoShape*>(QString(), Qt::FindDirectChildrenOnly);
}

bool TDeskShapes::CreateShapeItem(int shapeType, int left, int top, int width, int height)
{
    // Either side below kMinShapeSide refuses the outline, and nothing is created.
    if (width < kMinShapeSide || height < kMinShapeSide)
        return false;
    auto* shape = new TKelvoShape(page_.PanelGrid);
    // The new shape is already a child of PanelGrid when counted, so the first shape made is named
    // Shape1.
    shape->setObjectName(QString("Shape%1").arg(Shapes().size()));
    shape->setCursor(Qt::PointingHandCursor);
    shape->setGeometry(left, top, width, height);
    // Shape type 4 gives style 1; every other type gives style 0.
    shape->SetKelvoShapeStyle(shapeType == 4 ? 1 : 0);
    // The centre starts in the middle: a 100x60 outline puts it at (50,30).
    shape->SetKelvoShapeCenterX(Round(width / 2.0));
    shape->SetKelvoShapeCenterY(Round(height / 2.0));
    shape->SetPicture(NewShapePicture(shapeType, width, height), ShapeTransparentColor);
    shape->SetTransparent(true);
    WireShape(shape);
    shape->show();
    shape->raise();
    // The new shape becomes the selected shape and its values are loaded into the window.
    ShowShapeProperties(shape);
    return true;
}

void TDeskShapes::WireShape(TKelvoShape* shape)
{
    shape->setMouseTracking(true);
    auto self = [shape](TGraphicControl*) { return shape; };
    connect(shape, &TGraphicControl::OnMouseDown, this,
            [this, self](TGraphicControl* sender, Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y) {
                ShapeMouseDown(self(sender), button, x, y);
            });
    connect(shape, &TGraphicControl::OnMouseMove, this,
            [this, self](TGraphicControl* sender, Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, int x, int y) {
                ShapeMouseMove(self(sender), buttons, shift, x, y);
            });
    connect(shape, &TGraphicControl::OnMouseUp, this,
            [this, self](TGraphicControl* sender, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
                ShapeMouseUp(self(sender));
            });
    connect(shape, &TGraphicControl::OnDblClick, this,
            [this, self](TGraphicControl* sender) { ShapeDblClick(self(sender)); });
    // The shape accepts a drag only when ShapeDragOver says so; the second member is left empty.
    drags_.AddTarget(shape, {[](const TDrag& drag, QPoint) { return ShapeDragOver(drag); }, {}});
}

bool TDeskShapes::ShapeDragOver(const TDrag& drag) { return drag.Object && drag.Object->ItemKind == kNEItemKind; }

void TDeskShapes::ShowShapeProperties(TKelvoShape* shape)
{
    if (!shape)
        return;
    SelectedShape = shape;
    // Setting the window's widgets reports changes; ShapeLoading stops those reports from being
    // applied back to the shape while it loads.
    ShapeLoading = true;
    TShapeProperties& w = ShapeProperties();
    w.SetShapeShapeIndex(shape->KelvoShapeStyle());
    ShowShapeBounds(shape);
    w.ShapeBorder->setCurrentIndex(shape->KelvoBorder());
    const TColor fill = shape->KelvoFillColor();
    // The transparent colour is shown in the window as no colour.
    w.ShapeColor->SetSelected(fill == ShapeTransparentColor ? platform::vcl::clNone : fill);
    ShowShapeCenter(shape);
    // Rings can go up to half the shorter side, e.g. 30 on a 100x60 shape.
    w.ShapeRings->setMaximum(Round(std::min(shape->width(), shape->height()) / 2.0));
    w.ShapeRings->setValue(shape->KelvoRings());
    if (shape->KelvoCrossSectionY() > shape->KelvoCrossSectionX())
        shape->SetKelvoCrossSectionX(shape->KelvoCrossSectionY());
    w.ShapeAngle1->setValue(shape->KelvoCrossSectionX());
    w.ShapeAngle2->setValue(shape->KelvoCrossSectionY());
    w.ShowRings->setChecked(shape->KelvoShowRings());
    ShapeLoading = false;
}

void TDeskShapes::ShowShapeBounds(TKelvoShape* shape)
{
    TShapeProperties& w = ShapeProperties();
    const QWidget* panel = page_.PanelGrid;
    // Left and top stop kMinShapeSide short of the panel's edge, so that a minimal shape still
    // fits.
    w.ShapeLeft->setMaximum(panel->width() - kMinShapeSide);
    w.ShapeLeft->setValue(shape->x());
    w.ShapeTop->setMaximum(panel->height() - kMinShapeSide);
    w.ShapeTop->setValue(shape->y());
    // The upper limit is raised to kMinShapeSide on a very small panel, so the range is never
    // inverted.
    w.ShapeWidth->setRange(kMinShapeSide, std::max(kMinShapeSide, panel->width()));
    w.ShapeWidth->setValue(shape->width());
    w.ShapeHeight->setRange(kMinShapeSide, std::max(kMinShapeSide, panel->height()));
    w.ShapeHeight->setValue(shape->height());
    // A centre outside the current size is pulled onto the shape's edge before it is shown.
    if (shape->width() < shape->KelvoShapeCenterX())
        shape->SetKelvoShapeCenterX(shape->width());
    if (shape->height() < shape->KelvoShapeCenterY())
        shape->SetKelvoShapeCenterY(shape->height());
    ShowShapeCenter(shape);
}

void TDeskShapes::ShowShapeCenter(TKelvoShape* shape)
{
    TShapeProperties& w = ShapeProperties();
    // The limits follow the size, so that the centre shown is never cut.
    w.ShapeCenterX->setMaximum(std::max(w.ShapeCenterX->maximum(), shape->KelvoShapeCenterX()));
    w.ShapeCenterY->setMaximum(std::max(w.ShapeCenterY->maximum(), shape->KelvoShapeCenterY()));
    w.ShapeCenterX->setValue(shape->KelvoShapeCenterX());
    w.ShapeCenterY->setValue(shape->KelvoShapeCenterY());
}

void TDeskShapes::ApplyShapeProperties(TKelvoShape* shape)
{
    // Nothing is applied while values load, during a nested change report, or with no shape.
    if (ShapeLoading || applying_ || !shape)
        return;
    // Limits set below may move a value and report it as a change.
    applying_ = true;
    TShapeProperties& w = ShapeProperties();
    const int W = w.ShapeWidth->value();
    const int H = w.ShapeHeight->value();
    const QRect bounds(w.ShapeLeft->value(), w.ShapeTop->value(), W, H);

    // The centre cannot lie beyond the size: a width of 40 with a centre X of 60 brings it to 40.
    if (W < w.ShapeCenterX->value())
        w.ShapeCenterX->setValue(W);
    if (H < w.ShapeCenterY->value())
        w.ShapeCenterY->setValue(H);
    w.ShapeCenterX->setMaximum(W);
    w.ShapeCenterY->setMaximum(H);
    w.ShapeRings->setMaximum(W >= H ? Round(H * 0.5) : Round(W * 0.5));
    // Mirrors the loading rule: the first angle is raised to the second when it is smaller.
    if (w.ShapeAngle1->value() < w.ShapeAngle2->value())
        w.ShapeAngle1->setValue(w.ShapeAngle2->value());

    TShapeFigure figure;
    figure.Style = w.ShapeShapeIndex();
    // currentIndex is -1 when no border is chosen, which is stored as 0.
    figure.Border = std::max(0, w.ShapeBorder->currentIndex());
    figure.Fill = w.ShapeColor->Selected();
    figure.Width = W;
    figure.Height = H;
    figure.CenterX = w.ShapeCenterX->value();
    figure.CenterY = w.ShapeCenterY->value();
    figure.Rings = w.ShapeRings->value();
    figure.ShowRings = w.ShowRings->isChecked();
    figure.FromAngle = w.ShapeAngle1->value();
    figure.ToAngle = w.ShapeAngle2->value();

    shape->SetKelvoShapeStyle(figure.Style);
    shape->SetKelvoFillColor(figure.Fill);
    shape->SetKelvoBorder(figure.Border);
    shape->SetKelvoShapeCenterX(figure.CenterX);
    shape->SetKelvoShapeCenterY(figure.CenterY);
    shape->SetKelvoRings(figure.Rings);
    shape->SetKelvoCrossSectionX(figure.FromAngle);
    shape->SetKelvoCrossSectionY(figure.ToAngle);
    shape->SetKelvoShowRings(figure.ShowRings);
    shape->SetTransparent(true);
    // The geometry is set before the picture, which is drawn at the figure's width and height.
    shape->setGeometry(bounds);
    shape->SetPicture(DrawShapePicture(figure), ShapeTransparentColor);
    // Cleared only at the end, so the changes made above were ignored.
    applying_ = false;
}

void TDeskShapes::DropNEOnShape(TKelvoShape* shape, int neId, int source, int row, int x, int y)
{
    // Nothing happens without the page's item and line models.
    if (!shape || !page_.GridData || !page_.GridConnLines)
        return;
    TShapeDrop drop;
    drop.NEId = neId;
    drop.Source = source;
    drop.Row = row;
    // The drop point is in shape coordinates; adding the shape's position gives panel coordinates.
    drop.At = shape->pos() + QPoint(x, y);
    drop.HotSpot = page_.ItemsView ? page_.ItemsView->DragImageHotSpot : QPoint();
    const TShapeDropResult made =
        ::DropNEOnShape(desk_, {*page_.GridData, page_.ShownPage()}, Bench, *page_.GridConnLines, drop);
    // The items laid on the shape show above it.
    std::vector<int> rows = made.NodeRows;
    rows.push_back(made.NERow);
    for (int row : rows)
        if (TKelvoDeskImage* item = row && page_.ItemsView ? page_.ItemsView->Control(row) : nullptr) {
            item->raise();
            if (QLabel* caption = item->KelvoLabel())
                caption->raise();
        }
}

// --- The mouse on a shape ---

void TDeskShapes::ShapeMouseDown(TKelvoShape* shape, Qt::MouseButton, int x, int y)
{
    // The press point is the grab point that later moves are measured from.
    DragImageHotSpot = QPoint(x, y);
    shape->raise();
    // An open window switches to the pressed shape; a hidden one stays hidden.
    if (PropertiesShown())
        ShowShapeProperties(shape);
    const int w = shape->width();
    const int h = shape->height();
    const bool left = x <= kCornerZone, right = x >= w - kCornerZone;
    const bool top = y <= kCornerZone, bottom = y >= h - kCornerZone;
    // Corner codes are 1 top-left, 2 top-right, 3 bottom-left, 4 bottom-right and 0 none; on a
    // 100x80 shape a press at (97,2) is right and top, giving 2.
    ShapeResizeCorner = left && top ? 1 : right && top ? 2 : left && bottom ? 3 : right && bottom ? 4 : 0;
    if (ShapeResizeCorner != 0) {
        // Stored in global coordinates so that the start stays fixed even if the shape moves
        // during the drag.
        ShapeResizeStart = shape->mapToGlobal(QPoint(x, y));
        page_.BoundingBoxResize->setGeometry(shape->geometry());
        page_.BoundingBoxResize->show();
        page_.BoundingBoxResize->raise();
    }
}

QRect TDeskShapes::ResizeOutline(const TKelvoShape* shape, QPoint global) const
{
    // Example: corner 1 on a shape at (100,100) sized 80x60, with the mouse moved by (-10,-5),
    // gives dx 10, dy 5, size 90x65, left 90 and top 95, so the bottom-right stays at (180,160).
    const QPoint d = global - ShapeResizeStart;
    const QRect r = shape->geometry();
    const int dx = ShapeResizeCorner == 1 || ShapeResizeCorner == 3 ? -d.x() : d.x();
    const int dy = ShapeResizeCorner == 1 || ShapeResizeCorner == 2 ? -d.y() : d.y();
    const int w = std::max(kMinShapeSide, r.width() + dx);
    const int h = std::max(kMinShapeSide, r.height() + dy);
    // The corner opposite the one dragged stays where it is.
    const int left = ShapeResizeCorner == 1 || ShapeResizeCorner == 3 ? r.x() + r.width() - w : r.x();
    const int top = ShapeResizeCorner == 1 || ShapeResizeCorner == 2 ? r.y() + r.height() - h : r.y();
    return QRect(left, top, w, h);
}

void TDeskShapes::ShapeMouseMove(TKelvoShape* shape, Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, int x,
                                 int y)
{
    const int w = shape->width();
    const int h = shape->height();
    // With no button and no modifier only the cursor changes; the centre test comes first, so on a
    // tiny shape the centre wins over a corner.
    if (buttons == Qt::NoButton && shift == Qt::NoModifier) {
        const bool left = x <= kCornerZone, right = x >= w - kCornerZone;
        const bool top = y <= kCornerZone, bottom = y >= h - kCornerZone;
        Qt::CursorShape cursor = Qt::PointingHandCursor;
        if (std::abs(x - shape->KelvoShapeCenterX()) <= kCornerZone &&
            std::abs(y - shape->KelvoShapeCenterY()) <= kCornerZone)
            cursor = Qt::CrossCursor;
        else if ((left && top) || (right && bottom))
            cursor = Qt::SizeFDiagCursor;
        else if ((left && bottom) || (right && top))
            cursor = Qt::SizeBDiagCursor;
        shape->setCursor(cursor);
        return;
    }
    // Only a plain left-button drag moves, resizes or re-centres a shape.
    if (buttons != Qt::LeftButton || shift != Qt::NoModifier)
        return;
    if (ShapeResizeCorner != 0) {
        // While a corner is held only the outline follows the mouse; the shape changes on release.
        if (page_.BoundingBoxResize->isVisible())
            page_.BoundingBoxResize->setGeometry(ResizeOutline(shape, shape->mapToGlobal(QPoint(x, y))));
        return;
    }
    // The cursor shown before the press decides: the hand moves, the cross drags the centre.
    if (shape->cursor().shape() == Qt::PointingHandCursor) {
        // Moving by the offset from the grab point keeps that point under the mouse.
        shape->move(shape->pos() + QPoint(x, y) - DragImageHotSpot);
        // The window follows only the shape it shows.
        if (shape == SelectedShape) {
            ShapeLoading = true;
            ShowShapeBounds(shape);
            ShapeLoading = false;
        }
    } else if (shape->cursor().shape() == Qt::CrossCursor) {
        if (shape != SelectedShape)
            ShowShapeProperties(shape);
        ShapeLoading = true;
        // The centre is clamped into the shape, e.g. x = -4 becomes 0.
        shape->SetKelvoShapeCenterX(std::clamp(x, 0, w));
        shape->SetKelvoShapeCenterY(std::clamp(y, 0, h));
        ShowShapeCenter(shape);
        ShapeLoading = false;
        // Applied only after loading ends, so the window's new centre values do reach the shape.
        ApplyShapeProperties(shape);
    }
}

void TDeskShapes::ShapeMouseUp(TKelvoShape* shape)
{
    // A visible outline means a corner resize is being finished.
    if (page_.BoundingBoxResize->isVisible()) {
        // The window shows this shape before it is painted from the window.
        if (shape != SelectedShape)
            ShowShapeProperties(shape);
        const QSize old = shape->size();
        const QPoint centre(shape->KelvoShapeCenterX(), shape->KelvoShapeCenterY());
        shape->setGeometry(page_.BoundingBoxResize->geometry());
        // The centre is scaled with the new size, so it keeps its relative place in the shape.
        const QPoint scaled = ScaledCenter(centre, old, shape->size());
        shape->SetKelvoShapeCenterX(scaled.x());
        shape->SetKelvoShapeCenterY(scaled.y());
        ShapeLoading = true;
        ShowShapeBounds(shape);
        ShapeLoading = false;
        ApplyShapeProperties(shape);
    }
    // Hidden and reset on every release, so the next press starts without a resize.
    page_.BoundingBoxResize->hide();
    ShapeResizeCorner = 0;
}

void TDeskShapes::PlaceShapeProperties()
{
    // An open window stays where it is.
    if (PropertiesShown())
        return;
    // The page's rectangle in global coordinates, which the placement works in.
    const QRect page(page_.mapToGlobal(QPoint(0, 0)), page_.size());
    // The window draws its own title strip and border: no window manager's
    // frame is added around it.
    const QRect placed =
        frame::PlaceBeside(page, ShapeProperties().FullSize(), frame::AvailableScreenArea(page.center()));
    ShapeProperties().resize(placed.size());
    ShapeProperties().move(placed.topLeft());
}

void TDeskShapes::ShapeDblClick(TKelvoShape* shape)
{
    ShowShapeProperties(shape);
    PlaceShapeProperties();
    // Shown and raised on every double click, even when it is already open.
    ShapeProperties().show();
    ShapeProperties().raise();
}

// --- The tool window and the drawing buttons ---

void TDeskShapes::DrawaSquareClick()
{
    if (PropertiesShown())
        ShapeProperties().hide();
    // Unchecking the other tool leaves at most one drawing tool checked.
    page_.DrawaCircle->setChecked(false);
}

void TDeskShapes::DrawaCircleClick()
{
    if (PropertiesShown())
        ShapeProperties().hide();
    page_.DrawaSquare->setChecked(false);
}

void TDeskShapes::ResetButtonClick()
{
    TKelvoShape* shape = SelectedShape;
    if (!shape)
        return;
    ShapeLoading = true;
    // The centre returns to the middle of the shape's current size before the change is applied.
    ShapeProperties().ShapeCenterX->setValue(Round(shape->width() / 2.0));
    ShapeProperties().ShapeCenterY->setValue(Round(shape->height() / 2.0));
    ShapeLoading = false;
    ApplyShapeProperties(shape);
}

void TDeskShapes::FormHide()
{
    // Not when the whole window goes (the program ends or is minimised).
    if (window_ && !window_->isVisible())
        return;
    // The hint needs the shown flag, a callback to show it, and the store's consent for this hint
    // page.
    if (!ShapeHintShown || !ShowShapeHint || !HintWanted(desk_, kShapeHintPage))
        return;
    // The hint page is retired and the flag cleared only when showing the hint returns true.
    if (ShowShapeHint()) {
        HintNeverAgain(desk_, kShapeHintPage);
        ShapeHintShown = false;
    }
}

}  // namespace views
