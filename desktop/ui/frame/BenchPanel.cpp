/*
 * Lays out the bench as a row: a 60-pixel drag-in panel at the left, then a column of the 12-pixel
 * strip over the main picture, plus two drop targets. The drag-in panel is a child of the bench
 * but not part of the row: a spacing of its width holds its place, and every resize sets its
 * geometry by hand through PanelBenchResize.
 */
#include "desktop/ui/frame/BenchPanel.h"

#include <QHBoxLayout>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <algorithm>

#include "desktop/ui/frame/ShellDropTarget.h"

namespace frame {

namespace pictures = desktop::pictures;

TBenchPanel::TBenchPanel(QWidget* parent) : TFramePanel("PanelBench", pictures::fpBenchMain, parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    // Not added to `row`, so the layout never sizes or places this panel; only PanelBenchResize
    // does.
    PanelFiletoTile = new TFramePanel("PanelFiletoTile", pictures::fpLMDBackPanel1, this);
    PanelFiletoTile->setToolTip("Drag n drop files or folders from Windows Explorer");
    PanelFiletoTile->setFixedWidth(60);
    auto* drop = new QVBoxLayout(PanelFiletoTile);
    drop->setContentsMargins(4, 4, 4, 4);
    // The animation steps one frame every 160 ms once started.
    AniWizard = new TAnimation("AniWizard", pictures::GraphicAnimations(), 160, PanelFiletoTile);
    drop->addWidget(AniWizard, 0, Qt::AlignCenter);
    // The drag-in panel follows the bench's height (PanelBenchResize) rather
    // than holding it: in the layout it would keep the bench from getting lower.
    row->addSpacing(PanelFiletoTile->width());

    auto* column = new QVBoxLayout;
    column->setSpacing(0);
    BenchTop = new TFramePanel("BenchTop", pictures::fpBenchTop, this);
    // The strip keeps a fixed 12 pixels; stretch 1 gives all the remaining height to the main
    // picture.
    BenchTop->setFixedHeight(12);
    column->addWidget(BenchTop);
    BenchMain = new TFramePanel("BenchMain", pictures::fpBenchMain, this);
    column->addWidget(BenchMain, 1);
    row->addLayout(column, 1);

    // Both drop targets belong to the bench; the first takes the bench itself as its widget, the
    // second the drag-in panel.
    WindowsDragnDropBench = new TShellDropTarget("WindowsDragnDropBench", 2, this, this);
    WindowsDragnDropWizard = new TShellDropTarget("WindowsDragnDropWizard", 3, PanelFiletoTile, this);
}

void TBenchPanel::PanelBenchResize()
{
    // The panel stays at the left edge, 60 wide, 6 pixels shorter than the bench, never negative:
    // a bench 100 high gives 94, one 4 high gives 0.
    PanelFiletoTile->setGeometry(0, 0, PanelFiletoTile->width(), std::max(0, height() - 6));
}

void TBenchPanel::resizeEvent(QResizeEvent* event)
{
    // The base class handles the event first; the drag-in panel is then fitted to the new height.
    TFramePanel::resizeEvent(event);
    PanelBenchResize();
}

}  // namespace frame
