#pragma once
// A drop target for files and folders dragged in from the file manager (the
// original's shell drop components): bound to one control, told apart by its
// Tag, switched on and off, and moved to another control when the view
// changes. A drop of local files (text/uri-list) on the control while the
// target is enabled and something listens is reported by OnFMDragDrop with
// the paths and the drop point in the control's coordinates (for a grid or
// a list, its viewport's). Other drags pass through untouched.

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QStringList>

class QMimeData;
class QWidget;

namespace frame {

class TShellDropTarget : public QObject {
    Q_OBJECT
public:
    TShellDropTarget(const QString& name, int tag, QWidget* control, QObject* parent);
    ~TShellDropTarget() override;

    int Tag() const { return tag_; }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    QWidget* Control() const { return control_; }
    void SetControl(QWidget* control);

    // The local paths a drag carries (empty when it carries none).
    static QStringList LocalFiles(const QMimeData* data);

signals:
    void OnFMDragDrop(frame::TShellDropTarget* sender, const QStringList& files, QPoint point);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* Surface() const;
    bool Listening() const;

    int tag_;
    bool enabled_ = true;
    QPointer<QWidget> control_;
    QPointer<QWidget> surface_;
};

}  // namespace frame
