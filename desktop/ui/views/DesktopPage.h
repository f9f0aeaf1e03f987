#pragma once
// The desktop view (notebook page 0, "Desktop"): the desktop page tabs
// `TabControlKelvo` over the desktop surface `PanelGrid`, whose background
// `PanelGridBackground` is the graph paper of the snap-to-grid steps; the
// desk items and their lines are placed on `PanelGrid` by the desktop
// procedures. Its command area `MenuDesktop` holds the page and arrangement
// tools, the line style and the drop mode.

#include <QList>
#include <QWidget>

#include "desktop/ui/views/View.h"

class QBoxLayout;
class QComboBox;
class QTabBar;
class QToolButton;

namespace frame {
class TShellDropTarget;
}

namespace desktop::components {
class TKelvoDeskImage;
}

namespace views {

// The desktop page's background: BackgroundImages picture 0 (black
// transparent) tiled over white.
class TDesktopBackground : public QWidget {
    Q_OBJECT
public:
    explicit TDesktopBackground(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

class TDesktopPage : public QWidget, public TView {
    Q_OBJECT
public:
    explicit TDesktopPage(QWidget* parent = nullptr);

    // --- TView ---
    bool IsView(ViewId id) const override;
    int NotebookPage() const override;
    QWidget* CommandArea() const override;
    void Activate(ViewId id) override;
    void Deactivate() override;

    // Builds the command area `MenuDesktop` into `parent` (the frame's command bar).
    QWidget* BuildCommandArea(QWidget* parent);
    // Places the tabs: location 0 top, 1 left, 2 bottom, 3 right; style 1 buttons.
    void SetTabStyle(int location, int style);

    // The desk items lying on the page (the controls of GridData's rows).
    QList<desktop::components::TKelvoDeskImage*> DeskItems() const;
    // Every desk item Selected with style 1, the keyboard focus on `test`,
    // the arrangement buttons for one item or more and for two or more, the
    // size buttons for one or more. Returns how many were selected.
    int SelectAllDeskItems();
    // Every desk item deselected; the size buttons off.
    void ClearDeskSelection();
    void EnableArrangeButtons(bool align, bool distribute);
    void EnableSizeButtons(bool enabled);

    QTabBar* TabControlKelvo = nullptr;
    QWidget* PanelGrid = nullptr;
    TDesktopBackground* PanelGridBackground = nullptr;
    QToolButton* MoreRight = nullptr;
    QToolButton* MoreBottom = nullptr;
    QComboBox* test = nullptr;  // takes the keyboard focus when an item is pressed
    frame::TShellDropTarget* WindowsDragnDropDesktop = nullptr;

    // MenuDesktop
    QWidget* MenuDesktop = nullptr;
    QToolButton* NewDesktop = nullptr;
    QToolButton* RenameDesktop = nullptr;
    QToolButton* DeleteDesktop = nullptr;
    QToolButton* AlignShapes = nullptr;
    QToolButton* DistributeShapes = nullptr;
    QToolButton* ButtonDrawLine = nullptr;
    QComboBox* ButtonLineSelector = nullptr;
    QToolButton* ResetSize = nullptr;
    QToolButton* MakeLarger = nullptr;
    QToolButton* MakeSmaller = nullptr;
    QToolButton* UndoDesktop = nullptr;
    QToolButton* DrawaSquare = nullptr;
    QToolButton* DrawaCircle = nullptr;
    QComboBox* CreateShortcuts = nullptr;

private:
    QBoxLayout* layout_ = nullptr;
};

}  // namespace views
