#include "desktop/ui/frame/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace frame {

QRect FitWindowToScreen(const QRect& wanted, const QRect& available)
{
    if (available.isEmpty())
        return wanted;
    const int width = std::min(wanted.width(), available.width());
    const int height = std::min(wanted.height(), available.height());
    // The size fits, so the window can always be put wholly on the area.
    const int left = std::clamp(wanted.left(), available.left(), available.left() + available.width() - width);
    const int top = std::clamp(wanted.top(), available.top(), available.top() + available.height() - height);
    return QRect(left, top, width, height);
}

QRect PlaceBeside(const QRect& page, QSize tool, const QRect& available)
{
    QRect wanted(QPoint(page.right() + 1, page.top()), tool);
    if (!available.isEmpty() && wanted.right() > available.right())
        wanted.moveLeft(page.right() + 1 - tool.width());
    return FitWindowToScreen(wanted, available);
}

QRect AvailableScreenArea(QPoint point)
{
    const QScreen* screen = QGuiApplication::screenAt(point);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

}  // namespace frame
