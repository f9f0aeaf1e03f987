/*
 * Animates a blue gradient band across a 16-pixel bar while its timer runs. Start puts the band
 * just left of the bar. Each tick, Step moves it and wraps it back once its left edge passes the
 * right side. paintEvent always draws the frame and draws the band only while running.
 */
#include "desktop/ui/frame/WaitingGradient.h"

#include <QLinearGradient>
#include <QPainter>

namespace frame {

TWaitingGradient::TWaitingGradient(QWidget* parent) : QWidget(parent)
{
    setFixedHeight(16);
    timer_.setInterval(kStepMs);
    connect(&timer_, &QTimer::timeout, this, &TWaitingGradient::Step);
}

void TWaitingGradient::Start()
{
    bandLeft_ = -kBandWidth;
    timer_.start();
    update();
}

void TWaitingGradient::Stop()
{
    // Repaints so the band disappears at once.
    timer_.stop();
    update();
}

void TWaitingGradient::Step()
{
    // Moving 4 pixels every kStepMs gives 200 pixels a second. On a 400-wide bar, a pass from -150
    // to past 400 takes 138 steps, about 2.8 seconds.
    bandLeft_ += 4;
    if (bandLeft_ > width())
        bandLeft_ = -kBandWidth;
    update();
}

void TWaitingGradient::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    painter.setPen(palette().mid().color());
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    if (!Running())
        return;
    // The band fades from the window's colour to blue and back.
    QLinearGradient gradient(bandLeft_, 0, bandLeft_ + kBandWidth, 0);
    gradient.setColorAt(0, palette().window().color());
    gradient.setColorAt(0.5, Qt::blue);
    gradient.setColorAt(1, palette().window().color());
    // The band sits one pixel inside the top and bottom so the frame stays visible. Parts past
    // either side are clipped.
    painter.fillRect(QRect(bandLeft_, 1, kBandWidth, height() - 2), gradient);
}

}  // namespace frame
