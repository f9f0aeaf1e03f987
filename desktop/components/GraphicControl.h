#pragma once
// What the desk item and desktop shape controls share: a Tag, a hint that can
// be switched off, and the mouse events the main window wires to its handlers
// (positions in the control's own coordinates). A double click reports its
// press as OnMouseDown first, then OnDblClick.

#include <QWidget>

namespace desktop::components {

class TGraphicControl : public QWidget {
    Q_OBJECT
public:
    explicit TGraphicControl(QWidget* parent = nullptr);

    int Tag() const { return tag_; }
    void SetTag(int tag) { tag_ = tag; }
    QString Hint() const { return toolTip(); }
    void SetHint(const QString& hint) { setToolTip(hint); }
    bool ShowHint() const { return showHint_; }
    void SetShowHint(bool show) { showHint_ = show; }

signals:
    void OnMouseDown(desktop::components::TGraphicControl* sender, Qt::MouseButton button,
                     Qt::KeyboardModifiers shift, int x, int y);
    void OnMouseMove(desktop::components::TGraphicControl* sender, Qt::MouseButtons buttons,
                     Qt::KeyboardModifiers shift, int x, int y);
    void OnMouseUp(desktop::components::TGraphicControl* sender, Qt::MouseButton button, Qt::KeyboardModifiers shift,
                   int x, int y);
    void OnDblClick(desktop::components::TGraphicControl* sender);

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    int tag_ = 0;
    bool showHint_ = false;
};

}  // namespace desktop::components
