/*
 * Builds the cabinets page: a tab bar on top, and below it a body with a hidden configuration
 * label over a row holding the cabinet tree, the twelve configuration panels in a scroll area, and
 * the tile list panel, each side column with its own sizer. The page filters events of the panels,
 * trees and tile grid. Mouse input over a tree's viewport goes to NETreeMouseDown, and other mouse
 * input goes to PanelMouseEvent. Resizes place each panel's borders or call the container and grid
 * resize handlers. BuildCommandArea makes the tool buttons, which Activate shows and Deactivate
 * hides.
 */
#include "desktop/ui/views/CabinetPage.h"

#include <QBoxLayout>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QTabBar>
#include <QToolButton>

#include "desktop/components/KelvoTreeView.h"
#include "desktop/components/StringGrid.h"
#include "desktop/components/StringGridEx.h"
#include "desktop/components/pictures/Pictures.h"
#include "desktop/store/DataModule_Cabinets.h"
#include "desktop/store/Desktop.h"
#include "desktop/ui/frame/FrameControls.h"
#include "desktop/ui/frame/ShellDropTarget.h"
#include "desktop/ui/trees/DeskViews.h"
#include "desktop/ui/views/TabStyle.h"

namespace views {

namespace pictures = desktop::pictures;
using desktop::components::TKelvoTreeView;
using desktop::components::TStringGrid;
using frame::ToolButton;

namespace {

// A 3-pixel border picture of a configuration panel; it takes no mouse input.
class TBorderPicture : public QWidget {
public:
    // Disabled and transparent for mouse events, so presses on the border reach the panel beneath
    // it, whose event filter handles the edges.
    TBorderPicture(const QString& name, QWidget* parent) : QWidget(parent)
    {
        setObjectName(name);
        setEnabled(false);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    // Fills its whole rectangle with one colour; the panel's resize in eventFilter gives it its
    // 3-pixel strip.
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor(0xA4, 0xB1, 0xBF)); }
};

// Makes the bold, dark title label used in the tile list's title bar.
QLabel* TitleLabel(QWidget* parent, const QString& name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    label->setStyleSheet("color: #203040;");
    return label;
}

}  // namespace

TCabinetPage::TCabinetPage(TDesktop& desk, TDeskViews& views, QWidget* parent)
    : QWidget(parent), CurrentNETree(views.CurrentNETree), desk_(desk), views_(views), viewsAlive_(&views)
{
    FollowStore();
    setObjectName("Cabinets");
    layout_ = new QBoxLayout(QBoxLayout::TopToBottom, this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
    // The tab bar takes two pictures, one for the current cabinet's tab and one for the other
    // tabs.
    TabControlCabinets =
        new TPictureTabBar("TabControlCabinets", pictures::biCurrentCabinetTab, pictures::biCabinetTab, this);
    TabControlCabinets->setToolTip("Open this Kelvo Cabinet");
    layout_->addWidget(TabControlCabinets);

    auto* body = new QWidget(this);
    body->setObjectName("CabinetBody");
    auto* bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(0, 0, 0, 0);
    bodyColumn->setSpacing(0);
    Current_CConfig = new QLabel("Current Cabinet Configuration: None", body);
    Current_CConfig->setObjectName("Current_CConfig");
    Current_CConfig->setContentsMargins(6, 2, 6, 2);
    Current_CConfig->setStyleSheet("background: #fff6d8; color: #5a4410; border-bottom: 1px solid #d8c690;");
    // The configuration label starts hidden and stays so until something shows it.
    Current_CConfig->hide();
    bodyColumn->addWidget(Current_CConfig);
    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    // Stretch 1 gives the panel row all of the body's height left below the label.
    bodyColumn->addLayout(row, 1);
    layout_->addWidget(body, 1);

    // The cabinet tree.
    PanelCabTree = new QWidget(body);
    PanelCabTree->setObjectName("PanelCabTree");
    PanelCabTree->setFixedWidth(220);
    auto* treeColumn = new QVBoxLayout(PanelCabTree);
    treeColumn->setContentsMargins(0, 0, 0, 0);
    CabTree = new TKelvoTreeView(PanelCabTree);
    CabTree->setObjectName("CabTree");
    CabTree->SetPanel(PanelCabTree);
    treeColumn->addWidget(CabTree);
    row->addWidget(PanelCabTree);
    auto* treeSizer = new frame::TPanelSizer("CabTreeSizer", Qt::Vertical, PanelCabTree, 1, body);
    treeSizer->SetLimits(60, 800);
    row->addWidget(treeSizer);

    // The twelve configuration panels, placed by hand in their container.
    // The container scrolls in a window too narrow or too low for panels
    // that show a readable tree.
    CabConfigScroll = new QScrollArea(body);
    CabConfigScroll->setObjectName("CabConfigScroll");
    CabConfigScroll->setFrameShape(QFrame::NoFrame);
    // With a resizable widget, the container follows the viewport but never shrinks below the
    // minimum size set after the loop, so scroll bars appear only when the viewport is smaller
    // than that.
    CabConfigScroll->setWidgetResizable(true);
    PanelCabConfigNEs = new QWidget;
    PanelCabConfigNEs->setObjectName("PanelCabConfigNEs");
    // The container is filtered so that its resizes reach PanelCabConfigNEsResize.
    PanelCabConfigNEs->installEventFilter(this);
    for (int n = 1; n <= 12; ++n) {
        auto* panel = new QWidget(PanelCabConfigNEs);
        panel->setObjectName(QString("CabConfigTreePanel%1").arg(n));
        // Tags run from 6 to 17, and the panel, its tree and its shell drop target share one. For
        // example, panel 1, CabConfigTree1 and WindowsDragnDropTree6 all carry 6.
        panel->setProperty("Tag", n + 5);
        panel->setMouseTracking(true);  // the cursor shows the edge under the mouse
        // The filter passes this panel's mouse events to PanelMouseEvent and places its borders
        // when it is resized.
        panel->installEventFilter(this);
        auto* tree = new TKelvoTreeView(panel);
        tree->setObjectName(QString("CabConfigTree%1").arg(n));
        tree->SetTag(n + 5);
        tree->SetPanel(panel);
        tree->setFrameShape(QFrame::NoFrame);
        auto* inside = new QVBoxLayout(panel);
        // The 3-pixel margins keep the tree clear of the four 3-pixel border pictures.
        inside->setContentsMargins(3, 3, 3, 3);
        inside->addWidget(tree);
        // Border names join the panel number and side number, so panel 1, side 3 is
        // CabConfigPanel13; eventFilter lays out side 3 as the right edge.
        for (int side = 0; side < 4; ++side)
            CabConfigPanelBorder[n - 1][side] = new TBorderPicture(QString("CabConfigPanel%1%2").arg(n).arg(side + 1),
                                                                  panel);
        CabConfigTreePanel[n - 1] = panel;
        CabConfigTree[n - 1] = tree;
        WindowsDragnDropTree[n - 1] = new frame::TShellDropTarget(QString("WindowsDragnDropTree%1").arg(n + 5), n + 5,
                                                                  panel, this);
        // Each panel's shell drop target is made disabled.
        WindowsDragnDropTree[n - 1]->SetEnabled(false);
    }
    PanelCabConfigNEs->setMinimumSize(ConfigPanelsLeastSize());
    CabConfigScroll->setWidget(PanelCabConfigNEs);
    row->addWidget(CabConfigScroll, 1);

    // The tile list of the NE last clicked.
    CabTileBackPanel = new QWidget(body);
    CabTileBackPanel->setObjectName("CabTileBackPanel");
    CabTileBackPanel->setProperty("Tag", 0);
    auto* tileColumn = new QVBoxLayout(CabTileBackPanel);
    tileColumn->setContentsMargins(0, 0, 0, 0);
    tileColumn->setSpacing(0);
    auto* titleBar = new frame::TFramePanel("TileListTitleBar", pictures::fpMenuPanel, CabTileBackPanel);
    titleBar->setFixedHeight(24);
    auto* titleRow = new QHBoxLayout(titleBar);
    titleRow->setContentsMargins(6, 0, 6, 0);
    TileListTitle = TitleLabel(titleBar, "TileListTitle");
    titleRow->addWidget(TileListTitle);
    tileColumn->addWidget(titleBar);
    CabGridTiles = new TStringGrid(CabTileBackPanel);
    CabGridTiles->setObjectName("CabGridTiles");
    CabGridTiles->SetTag(0);
    tileColumn->addWidget(CabGridTiles, 1);
    // The grid is filtered so that its resizes call CabTileBackPanelResize.
    CabGridTiles->installEventFilter(this);
    CabGridTiles555 = new desktop::components::TStringGridEx(CabTileBackPanel);
    CabGridTiles555->setObjectName("CabGridTiles555");
    CabGridTiles555->hide();
    CabTileSizer = new frame::TPanelSizer("CabTileSizer", Qt::Vertical, CabTileBackPanel, -1, body);
    CabTileSizer->SetLimits(30, 1200);
    row->addWidget(CabTileSizer);
    row->addWidget(CabTileBackPanel);
    // setFixedWidth sets the minimum width as well, which is what TilePanelWidth reads back; a
    // negative width becomes 0.
    SetTilePanelWidth(240);

    // The cabinet tree's panel gets a shell drop target with tag 0, apart from the 6 to 17 of the
    // configuration panels.
    WindowsDragnDropTree0 = new frame::TShellDropTarget("WindowsDragnDropTree0", 0, PanelCabTree, this);
    SetTabStyle(0, 0);
    connect(TabControlCabinets, &QTabBar::currentChanged, this, [this] { TabControlCabinetsChange(); });
    BuildNEMenu();
    // The cache of the NE table is filled once the NE tables are open.
    connect(&desk_.Data(), &TCab_Data::NETablesOpened, this, [this] { FillAddressCache(); });
    // The cabinet tree and all twelve configuration trees get the same AttachTree handling.
    AttachTree(CabTree);
    for (TKelvoTreeView* tree : CabConfigTree)
        AttachTree(tree);
    TileList.Attach(CabGridTiles, TileListTitle, this);
    // views_ keeps a pointer to this page's TileList member, so that pointer is only good while
    // the page exists.
    views_.CabinetTileList = &TileList;
}

void TCabinetPage::SetTabStyle(int location, int style) { PlaceTabs(*TabControlCabinets, *layout_, location, style); }

int TCabinetPage::TilePanelWidth() const { return CabTileBackPanel->minimumWidth(); }

void TCabinetPage::SetTilePanelWidth(int width) { CabTileBackPanel->setFixedWidth(std::max(0, width)); }

bool TCabinetPage::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonPress || type == QEvent::MouseMove || type == QEvent::MouseButtonRelease) {
        // A mouse event counts as a tree's only when TreeOfViewport maps the watched object to a
        // tree.
        TKelvoTreeView* tree = TreeOfViewport(watched);
        if (tree && type == QEvent::MouseButtonPress) {
            const auto* press = static_cast<QMouseEvent*>(event);
            // A press in a tree first drops any panel edge being dragged, so a sizing drag cannot
            // carry on into the tree.
            PanelSizingEdge = PanelEdge::None;
            NETreeMouseDown(tree, press->position().toPoint(), press->buttons(), press->modifiers());
        }
        // Mouse events over a tree are never swallowed; others are swallowed only when
        // PanelMouseEvent returns true.
        return !tree && PanelMouseEvent(watched, event);
    }
    if (type != QEvent::Resize)
        return false;
    // Resizes are acted on but never swallowed, so the widgets still handle them.
    if (watched == CabGridTiles) {
        CabTileBackPanelResize(*CabGridTiles);
        return false;
    }
    if (watched == PanelCabConfigNEs) {
        PanelCabConfigNEsResize();
        return false;
    }
    for (int n = 0; n < 12; ++n) {
        if (watched != CabConfigTreePanel[n])
            continue;
        const int w = CabConfigTreePanel[n]->width();
        const int h = CabConfigTreePanel[n]->height();
        const auto& border = CabConfigPanelBorder[n];
        // Borders go left, top, right, bottom. For a 200 by 100 panel, the right strip starts at x
        // 197 and the bottom strip at y 97.
        border[0]->setGeometry(0, 0, 3, h);
        border[1]->setGeometry(0, 0, w, 3);
        border[2]->setGeometry(w - 3, 0, 3, h);
        border[3]->setGeometry(0, h - 3, w, 3);
    }
    return false;
}

QWidget* TCabinetPage::BuildCommandArea(QWidget* parent)
{
    MenuCabinets = new QWidget(parent);
    MenuCabinets->setObjectName("MenuCabinets");
    auto* row = new QHBoxLayout(MenuCabinets);
    row->setContentsMargins(4, 0, 4, 0);
    row->setSpacing(2);
    NewCabinet = ToolButton(MenuCabinets, "NewCabinet", pictures::biNewCabinet, "New Cabinet");
    RenameCabinet = ToolButton(MenuCabinets, "RenameCabinet", pictures::biRename, "Rename Cabinet");
    DeleteCabinet = ToolButton(MenuCabinets, "DeleteCabinet", pictures::biDeleteCabinet, "Delete this Cabinet");
    NewCabinetConfiguration =
        ToolButton(MenuCabinets, "NewCabinetConfiguration", pictures::biClearPanels, "Clear Panels");
    SaveThisConfiguration = ToolButton(MenuCabinets, "SaveThisConfiguration", pictures::biSave,
                                       "Save this Cabinet Configuration");
    SaveThisConfiguration->setProperty("Tag", 9);
    connect(NewCabinet, &QToolButton::clicked, this, [this] { MenuNewCabinetClick(); });
    connect(RenameCabinet, &QToolButton::clicked, this, [this] { MenuRenameCabinetClick(); });
    connect(DeleteCabinet, &QToolButton::clicked, this, [this] { MenuDeleteCabinetClick(); });
    connect(NewCabinetConfiguration, &QToolButton::clicked, this, [this] { NewCabinetConfigurationClick(); });
    // The three cabinet buttons come first, then a 10-pixel gap, then the two configuration
    // buttons.
    for (QWidget* w : {NewCabinet, RenameCabinet, DeleteCabinet})
        row->addWidget(w);
    row->addSpacing(10);
    row->addWidget(NewCabinetConfiguration);
    row->addWidget(SaveThisConfiguration);
    return MenuCabinets;
}

bool TCabinetPage::IsView(ViewId id) const { return id == ViewId::Cabinets; }

// The page sits at index 2 of the notebook.
int TCabinetPage::NotebookPage() const { return 2; }

QWidget* TCabinetPage::CommandArea() const { return MenuCabinets; }

// The command area shows both for the cabinets view and for any shell view.
bool TCabinetPage::ShowsCommandArea(ViewId id) const { return IsView(id) || IsShellView(id); }

void TCabinetPage::Activate(ViewId)
{
    // All five tool buttons are made visible, and the tile-list drop target, when there is one, is
    // pointed at this page's tile grid.
    for (QToolButton* button : {NewCabinet, NewCabinetConfiguration, RenameCabinet, DeleteCabinet, SaveThisConfiguration})
        button->setVisible(true);
    if (TileListDropTarget)
        TileListDropTarget->SetControl(CabGridTiles);
}

void TCabinetPage::Deactivate()
{
    // Hides the same five buttons that Activate shows.
    for (QToolButton* button : {NewCabinet, NewCabinetConfiguration, RenameCabinet, DeleteCabinet, SaveThisConfiguration})
        button->setVisible(false);
}

}  // namespace views
