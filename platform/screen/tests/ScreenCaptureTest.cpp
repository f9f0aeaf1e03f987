// The Qt grab on the offscreen display: a window covering the screen is what
// the picture shows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QScreen>
#include <QWidget>

#include "platform/screen/QtScreenCapture.h"

namespace {

// A frameless window over the whole screen that paints a known picture.
class PictureWindow : public QWidget {
public:
    // Frameless and set to the primary screen's geometry, so the window's pixels line up with the
    // screen's and the grab can be compared with the picture pixel for pixel.
    explicit PictureWindow(QImage picture) : picture_(std::move(picture))
    {
        setWindowFlags(Qt::FramelessWindowHint);
        setGeometry(QGuiApplication::primaryScreen()->geometry());
    }
    // Set by paintEvent; the test waits for it before grabbing, since a shown window is only drawn
    // once events are processed.
    bool painted = false;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).drawImage(0, 0, picture_);
        painted = true;
    }

private:
    QImage picture_;
};

// A fill plus two rectangles, one of them in the bottom-right corner, so a shifted or cropped grab
// differs from the picture.
QImage Pattern(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(0xFF204080);
    QPainter painter(&image);
    painter.fillRect(10, 20, 30, 40, QColor(0xFF, 0xC0, 0x00));
    painter.fillRect(size.width() - 7, size.height() - 5, 7, 5, Qt::white);
    return image;
}

}  // namespace

// Events are processed for up to 30 s until the window has painted; the grab is converted to RGB32
// so its format can match the expected picture's.
TEST(QtScreenCapture, GrabsWhatTheScreenShows)
{
    const QImage expected = Pattern(QGuiApplication::primaryScreen()->geometry().size());
    PictureWindow window(expected);
    window.show();
    QElapsedTimer waited;
    waited.start();
    while (!window.painted && waited.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_TRUE(window.painted);

    platform::screen::QtScreenCapture capture;
    const QImage grabbed = capture.GrabScreen();
    ASSERT_FALSE(grabbed.isNull());
    EXPECT_EQ(grabbed.convertToFormat(QImage::Format_RGB32), expected);
}
