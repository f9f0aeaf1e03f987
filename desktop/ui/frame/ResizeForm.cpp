/*
 * Lets the user resize the main window's client area through TResizeTarget, in pixels or in
 * percent of the screen. Prepare picks the unit from the target's size mode and fills the inputs,
 * and clicking a unit refills them. Each value change sizes the window at once, turning
 * percentages into pixels. AcceptClick stores the unit as the size mode and restores the window.
 * Filling happens under signal blockers, so changing maxima or values resizes nothing.
 */
#include "desktop/ui/frame/ResizeForm.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

#include "platform/vcl/Numbers.h"

namespace frame {

using platform::vcl::Round;

TResizeForm::TResizeForm(TResizeTarget& target, QWidget* parent) : QDialog(parent), target_(target)
{
    setObjectName("ResizeForm");
    setWindowTitle("Resize the Desktop");
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint);

    auto* unit = new QGroupBox("Size in", this);
    unit->setObjectName("SizeUnit");
    Pixels = new QRadioButton("Pixels", unit);
    Pixels->setObjectName("Pixels");
    Percentage = new QRadioButton("Percentage", unit);
    Percentage->setObjectName("Percentage");
    auto* units = new QHBoxLayout(unit);
    units->addWidget(Pixels);
    units->addWidget(Percentage);
    // The group makes the two radio buttons exclusive.
    auto* group = new QButtonGroup(this);
    group->addButton(Pixels);
    group->addButton(Percentage);
    // Pixels is checked until Prepare reads the size mode.
    Pixels->setChecked(true);
    // clicked fires on user clicks, not on Prepare's setChecked calls. Prepare fills the inputs
    // itself.
    connect(Pixels, &QRadioButton::clicked, this, &TResizeForm::PixelsClick);
    connect(Percentage, &QRadioButton::clicked, this, &TResizeForm::PercentageClick);

    WidthInput = new QSpinBox(this);
    WidthInput->setObjectName("WidthInput");
    HeightInput = new QSpinBox(this);
    HeightInput->setObjectName("HeightInput");
    for (QSpinBox* input : {WidthInput, HeightInput}) {
        // A size is at least 1 pixel or 1 percent.
        input->setMinimum(1);
        // The filter turns Enter in either input into Accept.
        input->installEventFilter(this);
    }
    connect(WidthInput, &QSpinBox::valueChanged, this, &TResizeForm::WidthInputChange);
    connect(HeightInput, &QSpinBox::valueChanged, this, &TResizeForm::HeightInputChange);
    auto* values = new QGridLayout;
    values->addWidget(new QLabel("Width", this), 0, 0);
    values->addWidget(WidthInput, 0, 1);
    values->addWidget(new QLabel("Height", this), 1, 0);
    values->addWidget(HeightInput, 1, 1);

    AcceptButton = new QToolButton(this);
    AcceptButton->setObjectName("Accept");
    AcceptButton->setText("Accept");
    AcceptButton->setToolButtonStyle(Qt::ToolButtonTextOnly);
    AcceptButton->setMinimumWidth(80);
    connect(AcceptButton, &QToolButton::clicked, this, &TResizeForm::AcceptClick);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(unit);
    layout->addLayout(values);
    layout->addStretch();
    layout->addWidget(AcceptButton, 0, Qt::AlignHCenter);
    setGeometry(10, 10, 240, 190);
}

void TResizeForm::ShowPixels()
{
    const QSignalBlocker width(WidthInput);
    const QSignalBlocker height(HeightInput);
    const QSize screen = target_.ScreenSize();
    const QSize client = target_.ClientSize();
    // The screen size caps the pixel values, so a client area larger than the screen shows clamped
    // to it.
    WidthInput->setMaximum(screen.width());
    HeightInput->setMaximum(screen.height());
    WidthInput->setValue(client.width());
    HeightInput->setValue(client.height());
}

void TResizeForm::ShowPercentages()
{
    const QSignalBlocker width(WidthInput);
    const QSignalBlocker height(HeightInput);
    const QSize screen = target_.ScreenSize();
    const QSize client = target_.ClientSize();
    WidthInput->setMaximum(100);
    HeightInput->setMaximum(100);
    // Example: a client 960 wide on a 1920 screen gives 50. max(1, …) avoids a division by zero
    // when the screen size is 0.
    WidthInput->setValue(Round(100.0 * client.width() / std::max(1, screen.width())));
    HeightInput->setValue(Round(100.0 * client.height() / std::max(1, screen.height())));
}

void TResizeForm::Prepare()
{
    // Mode 1 means percentage; any other value is treated as pixels.
    if (target_.SizeMode() == 1) {
        Percentage->setChecked(true);
        ShowPercentages();
    } else {
        Pixels->setChecked(true);
        ShowPixels();
    }
}

void TResizeForm::PixelsClick() { ShowPixels(); }

void TResizeForm::PercentageClick() { ShowPercentages(); }

void TResizeForm::WidthInputChange()
{
    const int value = WidthInput->value();
    // A percentage is converted with the current screen width: 50 on a 1920 screen sets 960
    // pixels.
    target_.SetClientWidth(Pixels->isChecked() ? value : Round(value * target_.ScreenSize().width() / 100.0));
}

void TResizeForm::HeightInputChange()
{
    const int value = HeightInput->value();
    target_.SetClientHeight(Pixels->isChecked() ? value : Round(value * target_.ScreenSize().height() / 100.0));
}

void TResizeForm::AcceptClick()
{
    if (Pixels->isChecked()) {
        // In pixel mode the values are applied once more. In percentage mode the window keeps the
        // size the last change gave it.
        target_.SetSizeMode(0);
        target_.SetClientWidth(WidthInput->value());
        target_.SetClientHeight(HeightInput->value());
    } else {
        target_.SetSizeMode(1);
    }
    target_.RestoreWindow();
    accept();
}

bool TResizeForm::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == WidthInput || watched == HeightInput) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            AcceptClick();
            // The key is consumed, so the spin box never sees the Enter.
            return true;
        }
    }
    // Every other event passes through untouched.
    return false;
}

}  // namespace frame
