#pragma once
// The menu strip at the top of the window places its buttons side by side
// from the left. In a window too narrow for all of them, the buttons that
// would run past the strip's right edge are hidden and a "»" button takes
// their place; its menu holds each hidden button's menu under the button's
// caption, so every menu stays reachable at any window size.

#include <QObject>

#include <vector>

class QMenu;
class QWidget;

namespace frame {

class TMenuStripButton;

class TMenuStripOverflow : public QObject {
    Q_OBJECT
public:
    // `strip`: the widget the buttons are placed on; the overflow button is
    // made on it. The strip's resizes fit the buttons again.
    explicit TMenuStripOverflow(QWidget& strip);

    // The buttons as placed, from left to right (hidden ones left out):
    // those that do not fit are hidden and listed in the overflow menu.
    void Fit(std::vector<TMenuStripButton*> placed);

    TMenuStripButton* MoreButton() const { return more_; }
    QMenu* MoreMenu() const { return menu_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Refit();

    QWidget& strip_;
    TMenuStripButton* more_;
    QMenu* menu_;
    std::vector<TMenuStripButton*> placed_;
};

}  // namespace frame
