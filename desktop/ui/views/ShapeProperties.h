#pragma once
// TShapeProperties ("Shape Properties"): the tool window that shows and
// edits the properties of one desktop shape: kind, size and position,
// border, fill colour, centre, concentric rings and the cross-section
// angles. Every change a user makes is reported through OnShapeChange; the
// desktop shapes redraw the shape shown from the window's values.
// TShapeColorBox: the fill colour list (the standard colours and the custom
// colours chosen), with "Custom..." opening a colour chooser; no entry
// selected means no fill.

#include <QComboBox>
#include <QDialog>

#include <functional>
#include <optional>

#include "platform/vcl/Colors.h"

class QButtonGroup;
class QCheckBox;
class QPushButton;
class QRadioButton;
class QSizeGrip;
class QSpinBox;
class QLabel;

namespace frame {
class TFramePanel;
}

namespace views {

using platform::vcl::TColor;

class TShapeColorBox : public QComboBox {
    Q_OBJECT
public:
    explicit TShapeColorBox(QWidget* parent = nullptr);

    // The colour selected; clNone while no entry is selected.
    TColor Selected() const;
    // Selects the colour's entry, adding it as a custom colour when the list
    // has none; clNone selects no entry.
    void SetSelected(TColor color);
    // Chooses any colour (the colour dialog unless a test sets another).
    std::function<std::optional<TColor>(TColor initial)> ChooseColor;

signals:
    // A user chose a colour or no colour.
    void ColorChanged();

private:
    void Activated(int index);
    int customEntry_ = -1;  // the "Custom..." entry
    int lastIndex_ = -1;
};

class TShapeProperties : public QDialog {
    Q_OBJECT
public:
    explicit TShapeProperties(QWidget* parent = nullptr);

    // The index of the kind chosen: 0 "Rectangle", 1 "Ellipse".
    int ShapeShapeIndex() const;
    void SetShapeShapeIndex(int index);

    // "Transparent / None": no fill colour; the change applies.
    void TransparentbuttonClick();
    // "Reset to Center": the desktop shapes put the centre back in the middle.
    void ResetButtonClick();
    // OK hides the window.
    void okbuttonClick();
    // The size at which every group shows without scrolling (at least the window's size).
    QSize FullSize() const;

    // What the window's change events and buttons call (set by the desktop shapes).
    std::function<void()> OnShapeChange;
    std::function<void()> OnResetCenter;
    std::function<void()> OnHide;

    QButtonGroup* ShapeShape = nullptr;
    QRadioButton* ShapeRectangle = nullptr;
    QRadioButton* ShapeEllipse = nullptr;
    QSpinBox* ShapeLeft = nullptr;
    QSpinBox* ShapeTop = nullptr;
    QSpinBox* ShapeWidth = nullptr;
    QSpinBox* ShapeHeight = nullptr;
    QComboBox* ShapeBorder = nullptr;
    TShapeColorBox* ShapeColor = nullptr;
    QPushButton* Transparentbutton = nullptr;
    QSpinBox* ShapeCenterX = nullptr;
    QSpinBox* ShapeCenterY = nullptr;
    QPushButton* ResetButton = nullptr;
    QSpinBox* ShapeRings = nullptr;
    QCheckBox* ShowRings = nullptr;
    QSpinBox* ShapeAngle1 = nullptr;
    QSpinBox* ShapeAngle2 = nullptr;
    QPushButton* okbutton = nullptr;

    // The window's own title strip: the caption, and a handle to move the
    // window by. The window has no frame of the window manager's, so that no
    // window manager gives it close, minimise or maximise buttons.
    frame::TFramePanel* TitleStrip = nullptr;
    QLabel* TitleCaption = nullptr;
    // The grip in the bottom right corner that sizes the window; its left,
    // right and bottom edges size it too.
    QSizeGrip* SizeGrip = nullptr;

protected:
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void ShapeClick();

    void BuildTitleStrip();

    // The groups, in a scroll area of their own.
    QWidget* groups_ = nullptr;
    // The pointer's last screen position while the title strip is dragged.
    std::optional<QPoint> dragPoint_;

    // The edges of the window within reach of the point (in the window).
    Qt::Edges EdgesAt(QPoint point) const;
    // While an edge is dragged without the window manager's help: the edges,
    // where the pointer was pressed and the window's bounds then.
    Qt::Edges sizing_;
    QPoint sizeFrom_;
    QRect sizeStart_;
};

}  // namespace views
