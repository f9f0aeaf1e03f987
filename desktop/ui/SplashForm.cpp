#include "desktop/ui/SplashForm.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QProgressBar>
#include <QScreen>

#include <algorithm>

namespace {

// The labels' text colour over the picture, from their palette: a style
// sheet would make each label parse it and get a style of its own.
void SetTextColor(QWidget* widget, const QColor& color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    widget->setPalette(palette);
}

// A flat bar in the picture's colours: it repaints at every step of the
// store's opening, and the style's own striped bar costs many times more to
// draw.
class TFlatProgressBar : public QProgressBar {
public:
    using QProgressBar::QProgressBar;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(0x0b, 0x1a, 0x33));
        const qint64 span = qint64(maximum()) - minimum();
        if (span <= 0 || value() <= minimum())
            return;
        const qint64 done = std::min<qint64>(qint64(value()) - minimum(), span);
        painter.fillRect(QRect(0, 0, static_cast<int>(width() * done / span), height()), QColor(0x4a, 0x9b, 0xd9));
    }
};

}  // namespace

TSplashForm::TSplashForm() : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName("SplashForm");
    setFixedSize(547, 388);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    }

    auto* title = new QLabel("Kelvo Desktop", this);
    title->setObjectName("Label1");
    QFont titleFont = title->font();
    titleFont.setPointSize(26);
    titleFont.setBold(true);
    title->setFont(titleFont);
    SetTextColor(title, Qt::white);
    title->setGeometry(40, 230, 467, 48);

    auto* version = new QLabel("V 2.0.38", this);
    version->setObjectName("Version");
    SetTextColor(version, QColor(0xd8, 0xe4, 0xf4));
    version->setGeometry(44, 280, 200, 20);

    PBar = new TFlatProgressBar(this);
    PBar->setObjectName("PBar");
    PBar->setRange(0, 100);
    PBar->setValue(0);
    PBar->setTextVisible(false);
    PBar->setGeometry(0, 376, 547, 12);
}

void TSplashForm::paintEvent(QPaintEvent*)
{
    const qreal ratio = devicePixelRatioF();
    if (background_.isNull() || background_.devicePixelRatio() != ratio) {
        background_ = QPixmap(size() * ratio);
        background_.setDevicePixelRatio(ratio);
        QPainter painter(&background_);
        DrawBackground(painter);
    }
    // Only the part the event asks for is copied: the painter is clipped to it.
    QPainter(this).drawPixmap(0, 0, background_);
}

void TSplashForm::DrawBackground(QPainter& p) const
{
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, height());
    sky.setColorAt(0, QColor(0x1d, 0x3c, 0x6e));
    sky.setColorAt(1, QColor(0x0b, 0x1a, 0x33));
    p.fillRect(rect(), sky);
    // A cabinet of three drawers with a tile resting on top.
    p.setPen(QPen(QColor(0xd8, 0xe4, 0xf4), 3));
    p.setBrush(QColor(0x2f, 0x5a, 0x96));
    const QRectF cabinet(380, 70, 110, 150);
    p.drawRoundedRect(cabinet, 6, 6);
    for (int i = 1; i < 3; ++i)
        p.drawLine(QPointF(cabinet.left(), cabinet.top() + i * 50), QPointF(cabinet.right(), cabinet.top() + i * 50));
    p.setBrush(QColor(0xd8, 0xe4, 0xf4));
    for (int i = 0; i < 3; ++i)
        p.drawRoundedRect(QRectF(cabinet.center().x() - 15, cabinet.top() + 20 + i * 50, 30, 8), 3, 3);
    p.setBrush(QColor(0xf0, 0xa8, 0x30));
    p.drawRoundedRect(QRectF(400, 40, 70, 26), 4, 4);
    p.setPen(QColor(0xd8, 0xe4, 0xf4));
    QFont small = font();
    small.setPointSize(10);
    p.setFont(small);
    p.drawText(QRectF(44, 310, 460, 40), Qt::AlignLeft | Qt::TextWordWrap,
               "Knowledge Elements, cabinets, tiles and desktops");
}
