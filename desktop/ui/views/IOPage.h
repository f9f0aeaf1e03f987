#pragma once
// The Internet Manager view (notebook page 11, "IO"): the panel `PanelIO`
// that the web recorder's panel is moved into at start-up. Its command area
// `MenuIO` holds the recorder's buttons.

#include <QWidget>

#include "desktop/ui/views/View.h"

class QToolButton;

namespace views {

class TIOPage : public QWidget, public TView {
    Q_OBJECT
public:
    explicit TIOPage(QWidget* parent = nullptr);

    // --- TView ---
    bool IsView(ViewId id) const override;
    int NotebookPage() const override;
    QWidget* CommandArea() const override;
    void Activate(ViewId id) override;

    QWidget* BuildCommandArea(QWidget* parent);

    QWidget* PanelIO = nullptr;

    QWidget* MenuIO = nullptr;
    QToolButton* btn_record_start = nullptr;
    QToolButton* btn_record_stop = nullptr;
    QToolButton* btn_open = nullptr;
    QToolButton* btn_save = nullptr;
    QToolButton* btn_clear = nullptr;
    QToolButton* btn_delete = nullptr;
};

}  // namespace views
