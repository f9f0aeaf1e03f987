#pragma once
// Tclipselection ("Clipboard Image Selection"): shows a clipboard picture
// (`clipimage` in the scroll box `PanelScroll`) on which the user may draw a
// rectangle (`BoundingBox`) with the left button before pressing OK. Escape
// takes the rectangle away. After OK the caller crops the picture to the
// rectangle when one is shown, else it uses the whole picture (SelectedPicture).

#include <QDialog>
#include <QImage>
#include <QPoint>
#include <QRect>

#include <optional>

class QFrame;
class QLabel;
class QPushButton;
class QScrollArea;

class Tclipselection : public QDialog {
    Q_OBJECT
public:
    explicit Tclipselection(QWidget* parent = nullptr);

    // The picture to mark; the picture control takes its size.
    void SetPicture(const QImage& picture);
    const QImage& Picture() const { return picture_; }

    // The marked rectangle in the picture's coordinates (normalised, inside
    // the picture); nullopt when no rectangle is shown or it is empty.
    std::optional<QRect> Selection() const;
    // The picture cropped to the rectangle, or the whole picture without one.
    QImage SelectedPicture() const;

    void FormShow();
    void clipimageMouseDown(const QPoint& point);
    void clipimageMouseMove(Qt::MouseButtons buttons, const QPoint& point);
    void FormKeyDown(int key);
    void FormResize();

    QLabel* Label1 = nullptr;
    QScrollArea* PanelScroll = nullptr;
    QLabel* clipimage = nullptr;
    QFrame* BoundingBox = nullptr;
    QWidget* Panel1 = nullptr;
    QPushButton* OKButton = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QImage picture_;
    QPoint start_;
    QPoint end_;
};
