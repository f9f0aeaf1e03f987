#pragma once
// The bench below the views (`PanelBench`): at its left the drag-in panel
// `PanelFiletoTile` with the animation `AniWizard`; beside it the strip
// `BenchTop` over `BenchMain`, the two pictures that take the bench's mouse
// and drop events and on which the bench items lie; and the drop targets of
// the bench and of the drag-in panel. The bench items, with their hint
// buttons, are drawn by the bench view (TBenchView).

#include "desktop/ui/frame/FrameControls.h"

namespace frame {

class TShellDropTarget;

class TBenchPanel : public TFramePanel {
    Q_OBJECT
public:
    explicit TBenchPanel(QWidget* parent = nullptr);

    // The drag-in panel stays 6 pixels shorter than the bench.
    void PanelBenchResize();

    TFramePanel* PanelFiletoTile = nullptr;
    TAnimation* AniWizard = nullptr;
    TFramePanel* BenchTop = nullptr;
    TFramePanel* BenchMain = nullptr;
    TShellDropTarget* WindowsDragnDropBench = nullptr;
    TShellDropTarget* WindowsDragnDropWizard = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
};

}  // namespace frame
