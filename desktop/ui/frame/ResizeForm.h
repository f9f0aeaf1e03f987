#pragma once
// TResizeForm ("Resize the Desktop"): sizes the main window's client area in
// pixels or in percent of the screen. Every change of `WidthInput` or
// `HeightInput` resizes the window at once; "Accept" (or Enter in an input)
// keeps the unit as the size mode for the next use and closes.

#include <QDialog>

class QRadioButton;
class QSpinBox;
class QToolButton;

namespace frame {

// What the resize window needs of the main window.
class TResizeTarget {
public:
    virtual ~TResizeTarget() = default;
    virtual QSize ClientSize() const = 0;
    virtual void SetClientWidth(int width) = 0;
    virtual void SetClientHeight(int height) = 0;
    // The size of the screen the window lies on.
    virtual QSize ScreenSize() const = 0;
    // 0 pixels, 1 percentage.
    virtual int SizeMode() const = 0;
    virtual void SetSizeMode(int mode) = 0;
    // Restores the window when it is minimised.
    virtual void RestoreWindow() = 0;
};

class TResizeForm : public QDialog {
    Q_OBJECT
public:
    TResizeForm(TResizeTarget& target, QWidget* parent);

    // Sets the unit, maxima and values for the size mode (nothing is resized).
    void Prepare();
    void PixelsClick();
    void PercentageClick();
    void WidthInputChange();
    void HeightInputChange();
    void AcceptClick();

    QRadioButton* Pixels = nullptr;
    QRadioButton* Percentage = nullptr;
    QSpinBox* WidthInput = nullptr;
    QSpinBox* HeightInput = nullptr;
    QToolButton* AcceptButton = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowPixels();
    void ShowPercentages();

    TResizeTarget& target_;
};

}  // namespace frame
