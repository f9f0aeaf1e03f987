/*
 * Computes window bounds against a screen's available area. FitWindowToScreen hands all fitting to
 * FitRectToArea, and PlaceBeside picks a side of the page before fitting.
 */
#include "desktop/ui/frame/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>

#include "platform/vcl/WindowFit.h"

namespace frame {

QRect FitWindowToScreen(const QRect& wanted, const QRect& available)
{
    return platform::vcl::FitRectToArea(wanted, available);
}

QRect PlaceBeside(const QRect& page, QSize tool, const QRect& available)
{
    QRect wanted(QPoint(page.right() + 1, page.top()), tool);
    // Example: page right edge 999, tool 300 wide, available right edge 1100. The span 1000..1299
    // overflows, so the left edge becomes 700 and the tool ends at 999, level with the page. An
    // empty area skips this step.
    if (!available.isEmpty() && wanted.right() > available.right())
        wanted.moveLeft(page.right() + 1 - tool.width());
    return FitWindowToScreen(wanted, available);
}

QRect AvailableScreenArea(QPoint point)
{
    const QScreen* screen = QGuiApplication::screenAt(point);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // An empty rect when there is no screen at all.
    return screen ? screen->availableGeometry() : QRect();
}

}  // namespace frame
