#pragma once
// Tmoveform ("Move the Desktop"): moves the main window by its Left and Top
// (`POSLeft`, `POSTop`, the window follows every change at once) or by 5
// pixels with eight arrow buttons; "Accept" brings the main window back and
// closes.

#include <QDialog>

#include <array>

class QSpinBox;
class QToolButton;

namespace frame {

class Tmoveform : public QDialog {
    Q_OBJECT
public:
    explicit Tmoveform(QWidget* mainWindow);

    // Maxima 10000 and 4000; the values the main window's Left and Top, 1
    // instead of 0, and the window placed there.
    void FormShow();
    // Moves the main window by (dx, dy) and shows the new place in the spin boxes.
    void MoveBy(int dx, int dy);
    void AcceptClick();

    QSpinBox* POSLeft = nullptr;
    QSpinBox* POSTop = nullptr;
    // up, upright, rightButton, downright, down, downleft, leftButton, upleft
    std::array<QToolButton*, 8> Arrows{};
    QToolButton* AcceptButton = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void PlaceMainWindow();

    QWidget* main_;
};

}  // namespace frame
