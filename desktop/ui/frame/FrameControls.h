#pragma once
// The controls the borderless main window draws its frame with: panels with
// a tiled background picture, the picture buttons of the frame, the
// drop-down buttons of the menu strip, the section pictures with the
// transparent triggers over them, the animated pictures, the grips that
// size a panel by dragging, and the tool buttons of the command areas.
// Their pictures come from desktop/components/pictures.

#include <QAbstractButton>
#include <QMenu>
#include <QLabel>
#include <QPointer>
#include <QToolButton>
#include <QWidget>

#include "desktop/components/pictures/Pictures.h"

class QTimer;

namespace frame {

using desktop::pictures::FrameButtonKind;

// A panel whose background is one of the frame pictures (VelmortheButcher),
// tiled over it (a picture made as a left-to-right gradient is stretched
// across the panel's width instead); -1 draws nothing (the parent shows
// through). Mouse presses, moves and releases are reported with screen
// positions, so the main window can drag itself by such a panel.
class TFramePanel : public QWidget {
    Q_OBJECT
public:
    TFramePanel(const QString& name, int background, QWidget* parent = nullptr);

    int Background() const { return background_; }
    void SetBackground(int index);

signals:
    void MouseDown(Qt::MouseButton button, Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, QPoint global);
    void MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, QPoint global);
    void MouseUp(Qt::MouseButton button, Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, QPoint global);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int background_;
};

// A frame button (minimise, maximise, restore, close, help, resize) drawn
// from its four pictures: normal, pointer over it, pressed and disabled. The
// release is also reported with its screen position (the resize button acts
// on where the mouse is let go). A press that began on the button belongs to
// it to the end: its moves and its release never reach the panel below,
// wherever the mouse is let go.
class TPictureButton : public QAbstractButton {
    Q_OBJECT
public:
    TPictureButton(const QString& name, FrameButtonKind kind, const QString& hint, QWidget* parent = nullptr);

    QSize sizeHint() const override;

signals:
    void Released(QPoint global);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    FrameButtonKind kind_;
};

// A drop-down button of the menu strip: its caption on the strip's button
// face, with the popup menu it opens (`PopupMenu`).
class TMenuStripButton : public QAbstractButton {
    Q_OBJECT
public:
    TMenuStripButton(const QString& name, const QString& caption, QWidget* parent = nullptr);

    QMenu* PopupMenu() const { return popup_; }
    void SetPopupMenu(QMenu* menu);
    // The width that shows the caption.
    int NaturalWidth() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QPointer<QMenu> popup_;
};

// A section picture (103 x 81): item `ImageIndex` of the section pictures.
class TSectionPicture : public QWidget {
    Q_OBJECT
public:
    TSectionPicture(const QString& name, int imageIndex, QWidget* parent = nullptr);

    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int index);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int imageIndex_;
};

// The transparent label over a section picture: its Tag is the view it
// opens, its popup menu is set by the view switch, and it reports the
// pointer entering, moving over (in its own coordinates), leaving and being
// released.
class TSectionTrigger : public QLabel {
    Q_OBJECT
public:
    TSectionTrigger(const QString& name, int tag, TSectionPicture* picture);

    int Tag() const { return tag_; }
    TSectionPicture* Picture() const { return picture_; }
    QMenu* PopupMenu() const { return popup_; }
    void SetPopupMenu(QMenu* menu) { popup_ = menu; }

signals:
    void MouseEnter(frame::TSectionTrigger* sender);
    void MouseExit(frame::TSectionTrigger* sender);
    void MouseMove(frame::TSectionTrigger* sender, int x, int y);
    void MouseUp(frame::TSectionTrigger* sender, Qt::MouseButton button, QPoint global);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int tag_;
    TSectionPicture* picture_;
    QPointer<QMenu> popup_;
};

// An animated picture drawn from a picture list: it shows frame `Frame` and,
// while running, steps through frames first..last.
class TAnimation : public QWidget {
    Q_OBJECT
public:
    TAnimation(const QString& name, const desktop::components::TBitmapList& frames, int interval,
               QWidget* parent = nullptr);

    int Frame() const { return frame_; }
    void SetFrame(int frame);
    bool Animate() const;
    void Start(int first, int last);
    void Stop();
    QSize sizeHint() const override;

signals:
    void Clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    const desktop::components::TBitmapList& frames_;
    QTimer* timer_;
    int frame_ = 0;
    int first_ = 0;
    int last_ = 0;
};

// A thin bar that sizes a panel by dragging: the panel's fixed width (or
// height) changes by the pointer's movement, times `direction` (-1 for a
// panel on the far side of the bar), within the limits.
class TPanelSizer : public QWidget {
    Q_OBJECT
public:
    TPanelSizer(const QString& name, Qt::Orientation orientation, QWidget* panel, int direction,
                QWidget* parent = nullptr);

    void SetLimits(int minimum, int maximum);

signals:
    void Moved();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    Qt::Orientation orientation_;
    QWidget* panel_;
    int direction_;
    int minimum_ = 0;
    int maximum_ = 100000;
    int startPos_ = 0;
    int startSize_ = 0;
};

// A flat tool button of a command area with picture `imageIndex` of the
// main window's button pictures, its hint, and a caption when given.
QToolButton* ToolButton(QWidget* parent, const QString& name, int imageIndex, const QString& hint,
                        const QString& caption = {});
// The icon of picture `index` of the button pictures (ImagesButtons).
QIcon ButtonIcon(int index);

// A label that shows as much of its text as fits, with the middle left out
// ("..."), and the whole text as its tool tip: it asks for the whole text's
// width but gives way in a narrow bar instead of covering its neighbours.
class TElidedLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
    void SetFullText(const QString& text);
    const QString& FullText() const { return full_; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Elide();
    QString full_;
};

}  // namespace frame
