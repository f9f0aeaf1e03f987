// TCabinetPage: resizing the configuration panels by their border zones, and
// the columns of the tile list.
#include <QCursor>
#include <QFontMetrics>
#include <QStyle>
#include <QMouseEvent>

#include "desktop/components/KelvoTreeView.h"
#include "desktop/components/StringGrid.h"
#include "desktop/ui/views/CabinetPage.h"

namespace views {

namespace {

// Corners running from top-left to bottom-right share one diagonal cursor, and the other two
// corners share the other. None falls back to the arrow.
Qt::CursorShape EdgeCursor(PanelEdge edge)
{
    switch (edge) {
    case PanelEdge::TopLeft:
    case PanelEdge::BottomRight:
        return Qt::SizeFDiagCursor;
    case PanelEdge::TopRight:
    case PanelEdge::BottomLeft:
        return Qt::SizeBDiagCursor;
    case PanelEdge::Top:
    case PanelEdge::Bottom:
        return Qt::SizeVerCursor;
    case PanelEdge::Left:
    case PanelEdge::Right:
        return Qt::SizeHorCursor;
    case PanelEdge::None:
        break;
    }
    return Qt::ArrowCursor;
}

}  // namespace

// The least size is measured from the first configuration tree's font and style, and the minimum
// is applied per panel before multiplying. If one panel needs 150 by 90 and both exceed
// kMinPanelSize, the grid of four columns and three rows needs 600 by 270.
QSize TCabinetPage::ConfigPanelsLeastSize() const
{
    // A readable tree: a panel shows a node one level in with its picture and
    // about a dozen characters of its name, and four rows, beside the tree's
    // vertical scroll bar and inside the panel's border zones.
    const desktop::components::TKelvoTreeView& tree = *CabConfigTree[0];
    const QFontMetrics metrics(tree.font());
    const int scrollBar = tree.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &tree);
    const int width = 2 * kPanelBorder + tree.indentation() + 20 + 12 * metrics.averageCharWidth() + scrollBar;
    const int height = 2 * kPanelBorder + 4 * (metrics.height() + 4);
    return {4 * std::max(width, kMinPanelSize), 3 * std::max(height, kMinPanelSize)};
}

void TCabinetPage::PanelCabConfigNEsResize()
{
    // On every resize the panels return to an even four-by-three split, which drops any sizes the
    // user dragged. A tile panel width of zero is replaced by 30 first.
    if (TilePanelWidth() == 0)
        SetTilePanelWidth(30);
    const auto bounds = UniformConfigPanels(PanelCabConfigNEs->size());
    for (size_t i = 0; i < bounds.size(); ++i)
        CabConfigTreePanel[i]->setGeometry(bounds[i]);
}

// panel is 1-based. The widget's current geometry is the anchor around which the other eleven
// panels are laid out, and the panel itself gets its clamped bounds back.
void TCabinetPage::LayoutConfigPanels(int panel)
{
    const auto bounds = views::LayoutConfigPanels(panel, CabConfigTreePanel[static_cast<size_t>(panel - 1)]->geometry(),
                                                  PanelCabConfigNEs->size());
    for (size_t i = 0; i < bounds.size(); ++i)
        CabConfigTreePanel[i]->setGeometry(bounds[i]);
}

void TCabinetPage::CabConfigTreePanelMouseDown(int panel, QPoint at)
{
    // Raising the pressed panel makes it draw above its neighbours while it is being sized.
    QWidget* widget = CabConfigTreePanel[static_cast<size_t>(panel - 1)];
    PanelDragStart = views::PanelDragStart(widget->geometry(), at.x(), at.y());
    widget->raise();
}

void TCabinetPage::CabConfigTreePanelMouseMove(int panel, QPoint at, Qt::MouseButtons buttons)
{
    QWidget* widget = CabConfigTreePanel[static_cast<size_t>(panel - 1)];
    // A move with no button pressed only picks the edge and the cursor. The edge it remembers is
    // what later left-button moves resize by.
    if (buttons == Qt::NoButton) {
        PanelSizingEdge = PanelEdgeAt(panel, at.x(), at.y(), widget->width(), widget->height());
        widget->setCursor(EdgeCursor(PanelSizingEdge));
        return;
    }
    if (buttons != Qt::LeftButton || PanelSizingEdge == PanelEdge::None)
        return;
    // at is local to the panel, so adding the panel's position gives the container coordinates
    // that DraggedPanelBounds expects.
    const QRect bounds =
        DraggedPanelBounds(widget->geometry(), PanelSizingEdge, at + widget->pos(), PanelDragStart);
    // Bounds that leave too little room around the panel's place are refused silently.
    if (PanelBoundsRefused(panel, bounds, PanelCabConfigNEs->size()))
        return;
    widget->setGeometry(bounds);
    LayoutConfigPanels(panel);
}

void TCabinetPage::CabConfigTreePanelMouseUp(int panel)
{
    // After release, left-button moves change nothing until a move with no button pressed picks an
    // edge again.
    PanelSizingEdge = PanelEdge::None;
    LayoutConfigPanels(panel);
}

bool TCabinetPage::PanelMouseEvent(QObject* watched, QEvent* event)
{
    int panel = 0;
    // The watched object is matched to its 1-based panel number. Objects that are not panels
    // return false, so their events go on as usual.
    for (int n = 1; n <= 12 && panel == 0; ++n)
        if (watched == CabConfigTreePanel[static_cast<size_t>(n - 1)])
            panel = n;
    if (panel == 0)
        return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint at = mouse->position().toPoint();
    // The three mouse events are consumed, so the panel's own mouse handling does not also run on
    // them.
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        CabConfigTreePanelMouseDown(panel, at);
        return true;
    case QEvent::MouseMove:
        CabConfigTreePanelMouseMove(panel, at, mouse->buttons());
        return true;
    case QEvent::MouseButtonRelease:
        CabConfigTreePanelMouseUp(panel);
        return true;
    default:
        return false;
    }
}

void TCabinetPage::CabTileBackPanelResize(desktop::components::TStringGrid& grid)
{
    FitTileListColumns(grid);
}

}  // namespace views
