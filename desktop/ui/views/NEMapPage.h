#pragma once
// The NE map view (notebook page 5, "NE"): the drawing surface `PhysicalMap`
// (hint "Shared Objects") in its panel `BackgroundPhysicalMap`, which it
// follows with a 2-pixel margin. Nothing is loaded into it.

#include <QWidget>

#include "desktop/ui/views/View.h"

namespace desktop::components::cad {
class TMyCAD;
}

namespace views {

class TNEMapPage : public QWidget, public TView {
    Q_OBJECT
public:
    explicit TNEMapPage(QWidget* parent = nullptr);

    // --- TView ---
    bool IsView(ViewId id) const override;
    int NotebookPage() const override;
    void Activate(ViewId id) override;

    // PhysicalMap's bounds := (2, 2, panel width - 4, panel height - 4).
    void BackgroundPhysicalMapResize();

    QWidget* BackgroundPhysicalMap = nullptr;
    desktop::components::cad::TMyCAD* PhysicalMap = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace views
