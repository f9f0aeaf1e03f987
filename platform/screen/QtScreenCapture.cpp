#include "platform/screen/QtScreenCapture.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QScreen>

namespace platform::screen {

QImage QtScreenCapture::GrabScreen()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return {};
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (screens.isEmpty())
        return {};
    if (screens.size() == 1)
        return screens.front()->grabWindow(0).toImage();

    // Several monitors: one picture of the desktop's bounding rectangle, each
    // screen's grab at its place (screen pixels scaled to desktop units).
    QRect desktop;
    for (QScreen* screen : screens)
        desktop |= screen->geometry();
    QImage picture(desktop.size(), QImage::Format_RGB32);
    picture.fill(Qt::black);
    bool grabbed = false;
    QPainter painter(&picture);
    for (QScreen* screen : screens) {
        const QPixmap grab = screen->grabWindow(0);
        if (grab.isNull())
            continue;
        painter.drawPixmap(QRect(screen->geometry().topLeft() - desktop.topLeft(), screen->geometry().size()), grab);
        grabbed = true;
    }
    painter.end();
    return grabbed ? picture : QImage();
}

}  // namespace platform::screen
