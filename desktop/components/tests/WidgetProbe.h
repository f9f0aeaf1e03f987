#pragma once
// Small helpers for the widget tests: counting the paints an action causes,
// and reading back what a widget paints.

#include <QApplication>
#include <QEvent>
#include <QImage>
#include <QList>
#include <QObject>
#include <QWidget>

#include <functional>

namespace desktop::components::test {

// Counts the paint events a widget and the widgets inside it receive.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) : widgets_(widget->findChildren<QWidget*>())
    {
        widgets_.append(widget);
        for (QWidget* w : widgets_)
            w->installEventFilter(this);
    }
    ~PaintCounter() override
    {
        for (QWidget* w : widgets_)
            w->removeEventFilter(this);
    }

    // Lets every pending event run, then runs action and counts the paints the
    // events it leaves behind cause.
    int PaintsOf(const std::function<void()>& action)
    {
        QApplication::processEvents();
        count_ = 0;
        action();
        QApplication::processEvents();
        return count_;
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++count_;
        return false;
    }

private:
    QList<QWidget*> widgets_;
    int count_ = 0;
};

inline QImage Render(QWidget& widget)
{
    QImage image(widget.size(), QImage::Format_ARGB32);
    image.fill(Qt::black);
    widget.render(&image);
    return image;
}

}  // namespace desktop::components::test
