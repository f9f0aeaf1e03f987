// Starts drawing a picture with text on another thread and returns from main
// at once, while the drawing is still under way: the application must wait
// for it before it takes its font database down. Exits 0 when it did.

#include <QFont>
#include <QGuiApplication>
#include <QPainter>

#include <chrono>
#include <thread>

#include "desktop/components/BitmapList.h"

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static desktop::components::TBitmapList pictures;
    QGuiApplication app(argc, argv);
    pictures.AddDrawn([] {
        // Long enough for main to return and the application to begin going away.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        QImage image(120, 40, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        QFont font("DejaVu Sans");
        font.setPixelSize(13);
        painter.setFont(font);
        painter.drawText(image.rect(), Qt::AlignCenter, "Cabinets");
        return image;
    });
    pictures.DrawAhead({0});
    return 0;
}
