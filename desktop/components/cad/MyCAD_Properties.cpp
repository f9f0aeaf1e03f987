// TMyCAD: construction, destruction and the property setters.
#include <QGuiApplication>
#include <QScreen>

#include "desktop/components/cad/CanvasStyles.h"
#include "desktop/components/cad/MyCAD.h"
#include "desktop/components/cad/Geometry.h"

namespace desktop::components::cad {

// A pixelsPerInch of zero or less means the screen's resolution is used.
TMyCAD::TMyCAD(QWidget* parent, int pixelsPerInch)
    : TGraphicControl(parent), pixelsPerInch_(pixelsPerInch > 0 ? pixelsPerInch : ScreenPixelsPerInch())
{
    // The class library's default font: 8 points at the screen's resolution.
    for (TFont* font : {&font_, &pageHeadFont_, &pageFootFont_}) {
        font->SetPixelsPerInch(pixelsPerInch_);
        font->SetSize(8);
    }
    // Every paint covers all exposed pixels, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::CrossCursor);
    setAcceptDrops(true);
    setMouseTracking(true);
    // A new surface starts with one visible layer.
    AddLayer(QStringLiteral("Layer0"), true);
    ApplyPageSize();
}

TMyCAD::~TMyCAD()
{
    // Set first, so Repaint and PresentFrame do nothing while the rest is torn down.
    destroying_ = true;
    undoRedoSize_ = 0;
    ClearUndo();
    DiscardCreatingShape();
    EmptySelection();
    ForgetHotRefPoint();
    shapes_.clear();
    // Listeners hear of every layer going.
    DeleteAllLayers();
}

// Falls back to 96 when there is no primary screen or it reports no positive resolution.
int TMyCAD::ScreenPixelsPerInch()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int ppi = screen ? Round(screen->logicalDotsPerInch()) : 0;
    return ppi > 0 ? ppi : 96;
}

void TMyCAD::SetArrowAngle(int degrees)
{
    // Values outside 0 to 359 are ignored.
    if (degrees >= 0 && degrees < 360)
        arrowAngle_ = degrees;
}

void TMyCAD::SetArrowLength(int length)
{
    // Values outside 10 to 80 are ignored. The range fits uint8_t.
    if (length >= 10 && length <= 80)
        arrowLength_ = static_cast<uint8_t>(length);
}

void TMyCAD::SetBkBitmap(const QImage& picture)
{
    // The picture is converted to 24-bit before it is stored.
    bkBitmap_.Image = To24Bit(picture);
    Repaint();
}

void TMyCAD::SetBkBitmapMode(TBkBitmapMode mode)
{
    bkBitmapMode_ = mode;
    Repaint();
}

void TMyCAD::SetColorOfBackGround(TColor color)
{
    // Setting the same colour does not repaint.
    if (colorOfBackGround_ == color)
        return;
    colorOfBackGround_ = color;
    Repaint();
}

void TMyCAD::SetColorOfHot(TColor color)
{
    colorOfHot_ = color;
    SetHotColor(color);
}

// Copies each property one by one. Nothing is repainted here, so the change shows at the next
// render.
void TMyCAD::SetGridOperation(const TGridObject& grid)
{
    grid_.SetGridColor(grid.GridColor());
    grid_.SetGridHeight(grid.GridHeight());
    grid_.SetGridPenSize(grid.GridPenSize());
    grid_.SetGridShow(grid.GridShow());
    grid_.SetGridType(grid.GridType());
    grid_.SetGridWidth(grid.GridWidth());
}

void TMyCAD::SetOperateAllLayer(bool on)
{
    if (operateAllLayer_ == on)
        return;
    operateAllLayer_ = on;
    // Any change of this setting empties the selection.
    EmptySelection();
    Repaint();
}

void TMyCAD::SetRatio(double ratio)
{
    ratio_ = ratio;
    Repaint();
}

void TMyCAD::SetRotateConstraintDegree(int degrees)
{
    // Negative values are ignored.
    if (degrees >= 0 && degrees != rotateConstraintDegree_)
        rotateConstraintDegree_ = degrees;
}

void TMyCAD::SetShapeTool(TDrawTool tool)
{
    shapeTool_ = tool;
    // A shape half drawn with the old tool never existed.
    DiscardCreatingShape();
    switch (tool) {
    case TDrawTool::SpSelecting: mouseState_ = TMouseState::Selecting; break;
    case TDrawTool::SpRotateSelecting: mouseState_ = TMouseState::RotateSelecting; break;
    case TDrawTool::SpClose: mouseState_ = TMouseState::Idle; break;
    case TDrawTool::SpPolylinePolygonPointRemoving: mouseState_ = TMouseState::NodeRemoving; break;
    case TDrawTool::SpPolylinePolygonPointAdding: mouseState_ = TMouseState::NodeAdding; break;
    default:
        // Every other tool draws a shape.
        mouseState_ = TMouseState::Creating;
        // While a creating tool is active, the hot reference point is forgotten.
        ForgetHotRefPoint();
        break;
    }
    Repaint();
}

void TMyCAD::SetSnapPixels(int pixels)
{
    // The snap must be smaller than both grid spacings. For example, with a 10×10 grid, 9 is
    // accepted and 10 is ignored.
    if (pixels >= 0 && pixels <= 255 && pixels < grid_.GridWidth() && pixels < grid_.GridHeight())
        snapPixels_ = static_cast<uint8_t>(pixels);
}

void TMyCAD::SetTheUNIT(TUnits unit)
{
    theUnit_ = unit;
    Repaint();
}

}  // namespace desktop::components::cad
