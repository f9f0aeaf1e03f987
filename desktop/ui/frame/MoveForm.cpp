/*
 * Lets the user move the main window, held by pointer, from a small dialog that stays on top. Both
 * spin boxes drive PlaceMainWindow through valueChanged. FormShow and MoveBy fill them under
 * signal blockers and then move the window once, so it never lands at a half-updated position.
 */
#include "desktop/ui/frame/MoveForm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include "desktop/components/pictures/Pictures.h"

namespace frame {

namespace pictures = desktop::pictures;
using pictures::ArrowDirection;

Tmoveform::Tmoveform(QWidget* mainWindow) : QDialog(mainWindow), main_(mainWindow)
{
    setObjectName("moveform");
    setWindowTitle("Move the Desktop");
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint);

    // One arrow button: its object name, picture, step in pixels and cell in the 3×3 pad. The
    // centre cell (1,1) stays empty.
    struct Arrow {
        const char* name;
        ArrowDirection direction;
        int dx, dy, row, col;
    };
    static const Arrow arrows[] = {
        {"up", ArrowDirection::Up, 0, -5, 0, 1},           {"upright", ArrowDirection::UpRight, 5, -5, 0, 2},
        {"rightButton", ArrowDirection::Right, 5, 0, 1, 2}, {"downright", ArrowDirection::DownRight, 5, 5, 2, 2},
        {"down", ArrowDirection::Down, 0, 5, 2, 1},        {"downleft", ArrowDirection::DownLeft, -5, 5, 2, 0},
        {"leftButton", ArrowDirection::Left, -5, 0, 1, 0},  {"upleft", ArrowDirection::UpLeft, -5, -5, 0, 0},
    };
    auto* pad = new QGridLayout;
    pad->setSpacing(2);
    // arrows and Arrows both have eight entries, so Arrows[i] holds the button for arrows[i], in
    // table order.
    for (size_t i = 0; i < Arrows.size(); ++i) {
        const Arrow& a = arrows[i];
        auto* button = new QToolButton(this);
        button->setObjectName(a.name);
        button->setIcon(QIcon(pictures::ArrowButton(a.direction)));
        button->setIconSize(QSize(16, 16));
        button->setFixedSize(30, 30);
        // Auto-repeat emits clicked again while the button is held, so holding it moves the window
        // 5 pixels per repeat.
        button->setAutoRepeat(true);
        const int dx = a.dx, dy = a.dy;
        connect(button, &QToolButton::clicked, this, [this, dx, dy] { MoveBy(dx, dy); });
        pad->addWidget(button, a.row, a.col);
        Arrows[i] = button;
    }

    POSLeft = new QSpinBox(this);
    POSLeft->setObjectName("POSLeft");
    POSTop = new QSpinBox(this);
    POSTop->setObjectName("POSTop");
    for (QSpinBox* spin : {POSLeft, POSTop}) {
        // A wide range while the dialog is built; FormShow narrows the maxima on each show.
        spin->setRange(-10000, 10000);
        // Any change the user makes moves the main window at once.
        connect(spin, &QSpinBox::valueChanged, this, [this] { PlaceMainWindow(); });
    }
    auto* values = new QGridLayout;
    values->addWidget(new QLabel("Left", this), 0, 0);
    values->addWidget(POSLeft, 0, 1);
    values->addWidget(new QLabel("Top", this), 1, 0);
    values->addWidget(POSTop, 1, 1);

    auto* body = new QHBoxLayout;
    body->addLayout(pad);
    body->addSpacing(12);
    body->addLayout(values);
    AcceptButton = new QToolButton(this);
    AcceptButton->setObjectName("Accept");
    AcceptButton->setText("Accept");
    AcceptButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    AcceptButton->setMinimumWidth(80);
    connect(AcceptButton, &QToolButton::clicked, this, &Tmoveform::AcceptClick);
    auto* layout = new QVBoxLayout(this);
    layout->addStretch();
    layout->addLayout(body);
    layout->addStretch();
    layout->addWidget(AcceptButton, 0, Qt::AlignHCenter);
    setGeometry(10, 10, 274, 218);
}

void Tmoveform::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Refreshes the values on every show, so they match where the main window is now.
    FormShow();
}

void Tmoveform::FormShow()
{
    const QSignalBlocker left(POSLeft);
    const QSignalBlocker top(POSTop);
    // Narrowing a maximum can clamp the value, and setValue changes it too; the blockers keep both
    // from moving the window before the single move below.
    POSLeft->setMaximum(10000);
    POSTop->setMaximum(4000);
    // A position of 0 is shown and placed as 1; a window at (0, 200) goes to (1, 200).
    POSLeft->setValue(main_->x() == 0 ? 1 : main_->x());
    POSTop->setValue(main_->y() == 0 ? 1 : main_->y());
    PlaceMainWindow();
}

void Tmoveform::PlaceMainWindow() { main_->move(POSLeft->value(), POSTop->value()); }

void Tmoveform::MoveBy(int dx, int dy)
{
    {
        const QSignalBlocker left(POSLeft);
        const QSignalBlocker top(POSTop);
        // Starts from the window's real position, not the spin values. The spin boxes clamp, so
        // with Top's maximum of 4000, a window at y 4000 moved down ends at 4000.
        POSLeft->setValue(main_->x() + dx);
        POSTop->setValue(main_->y() + dy);
    }
    PlaceMainWindow();
    main_->show();
    // Keeps this dialog above the main window that was just shown.
    raise();
}

void Tmoveform::AcceptClick()
{
    // showNormal comes first, since show() alone leaves a minimised window minimised.
    if (main_->isMinimized())
        main_->showNormal();
    main_->show();
    accept();
}

}  // namespace frame
