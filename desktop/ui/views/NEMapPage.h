#pragma once
// The NE map view (notebook page 5, "NE"): the drawing surface `PhysicalMap`
// (hint "Shared Objects") in its panel `BackgroundPhysicalMap`, which it
// follows with a 2-pixel margin. Nothing is loaded into it.

#include <QWidget>

namespace views {

class TNEMapPage : public QWidget {
    Q_OBJECT
public:
    explicit TNEMapPage(QWidget* parent = nullptr);

    // PhysicalMap's bounds := (2, 2, panel width - 4, panel height - 4).
    void BackgroundPhysicalMapResize();

    QWidget* BackgroundPhysicalMap = nullptr;
    QWidget* PhysicalMap = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace views
