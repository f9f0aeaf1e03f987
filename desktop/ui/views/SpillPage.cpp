#include "desktop/ui/views/SpillPage.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QSlider>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "desktop/components/KelvoTreeView.h"
#include "desktop/components/StringGrid.h"
#include "desktop/components/pictures/Pictures.h"
#include "desktop/ui/frame/FrameControls.h"
#include "platform/vcl/Numbers.h"
#include "desktop/ui/frame/ShellDropTarget.h"
#include "desktop/ui/trees/DeskViews.h"

namespace views {

namespace pictures = desktop::pictures;
using desktop::components::TKelvoTreeView;
using desktop::components::TStringGrid;
using frame::ToolButton;

namespace {

// The ground of a line that is not the current one.
constexpr platform::vcl::TColor kOtherLineColor = 0x00C4C4C4;
constexpr int kBorderZone = 3;

// The hint of a line that shows no NE.
const QString kDropNEHint = "Drag n Drop an NE here!";

// A file or stack list: one row per tile in 17 columns (the thumbnail's
// width and height in columns 14 and 15).
TStringGrid* HiddenGrid(QWidget* parent, const QString& name)
{
    // The grid is kept hidden and serves only as row storage for a line's lists.
    auto* grid = new TStringGrid(parent);
    grid->setObjectName(name);
    grid->SetColCount(17);
    grid->hide();
    return grid;
}

}  // namespace

TSpillPage::TSpillPage(TDesktop& desk, TDeskViews& views, TMediaPreviewQueue& previews, QWidget* parent)
    : QWidget(parent), desk_(desk), views_(views), viewsAlive_(&views), previews_(previews)
{
    setObjectName("SpillConfigurations");
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    PanelSpillNEs = new QWidget(this);
    PanelSpillNEs->setObjectName("PanelSpillNEs");
    // Any resize of the lines' panel rearranges all five lines.
    PanelSpillNEs->installEventFilter(this);
    for (int n = 1; n <= 5; ++n)
        Lines[n - 1] = BuildLine(n);
    row->addWidget(PanelSpillNEs, 1);

    // The button bar of the current line, on line 1 until a line is chosen.
    SpillButtons = new QWidget(Lines[0].Header);
    SpillButtons->setObjectName("SpillButtons");
    auto* buttons = new QHBoxLayout(SpillButtons);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(0);
    const struct {
        int image;
        const char* hint;
    } bar[] = {{pictures::biShowTree, "Show Tree"},
               {pictures::biMinimizeRestore, "Minimize/Restore"},
               {pictures::biFullScreen, "Show Full Screen"},
               {pictures::biClear, "Clear this Line"}};
    for (int i = 0; i < 4; ++i) {
        SpillButton[i] = ToolButton(SpillButtons, QString("SpillButton%1").arg(i + 1), bar[i].image, bar[i].hint);
        SpillButton[i]->setProperty("Tag", 1);
        buttons->addWidget(SpillButton[i]);
    }
    Lines[0].Header->layout()->addWidget(SpillButtons);
    connect(SpillButton[0], &QToolButton::clicked, this, [this] { SpillButton1Click(); });
    connect(SpillButton[1], &QToolButton::clicked, this, [this] { SpillButton2Click(); });
    connect(SpillButton[2], &QToolButton::clicked, this, [this] { SpillButton3Click(); });
    connect(SpillButton[3], &QToolButton::clicked, this, [this] { SpillButton4Click(); });

    // The tile list of the current line's NE and the stack grid.
    SpillTileBackPanel = new QWidget(this);
    SpillTileBackPanel->setObjectName("SpillTileBackPanel");
    SpillTileBackPanel->setProperty("Tag", 1);
    auto* tiles = new QVBoxLayout(SpillTileBackPanel);
    tiles->setContentsMargins(0, 0, 0, 0);
    tiles->setSpacing(0);
    auto* titleBar = new frame::TFramePanel("SpillNENameBar", pictures::fpMenuPanel, SpillTileBackPanel);
    titleBar->setFixedHeight(24);
    auto* titleRow = new QHBoxLayout(titleBar);
    titleRow->setContentsMargins(6, 0, 6, 0);
    SpillNEName = new QLabel(titleBar);
    SpillNEName->setObjectName("SpillNEName");
    QFont bold = SpillNEName->font();
    bold.setBold(true);
    SpillNEName->setFont(bold);
    titleRow->addWidget(SpillNEName);
    tiles->addWidget(titleBar);
    // Pages are added in this order, so tiles are index 0 and stacks index 1 of _SpillNotebook.
    _SpillNotebook = new QStackedWidget(SpillTileBackPanel);
    _SpillNotebook->setObjectName("_SpillNotebook");
    auto* tilesPage = new QWidget;
    tilesPage->setObjectName("Tiles");
    auto* tilesLayout = new QVBoxLayout(tilesPage);
    tilesLayout->setContentsMargins(0, 0, 0, 0);
    SpillGridTiles = new TStringGrid(tilesPage);
    SpillGridTiles->setObjectName("SpillGridTiles");
    SpillGridTiles->SetTag(1);
    tilesLayout->addWidget(SpillGridTiles);
    auto* stacksPage = new QWidget;
    stacksPage->setObjectName("Stacks");
    auto* stacksLayout = new QVBoxLayout(stacksPage);
    stacksLayout->setContentsMargins(0, 0, 0, 0);
    SpillGridTiles6 = new TStringGrid(stacksPage);
    SpillGridTiles6->setObjectName("SpillGridTiles6");
    SpillGridTiles6->SetTag(6);
    stacksLayout->addWidget(SpillGridTiles6);
    SpillGridFileList6 = HiddenGrid(stacksPage, "SpillGridFileList6");
    _SpillNotebook->addWidget(tilesPage);
    _SpillNotebook->addWidget(stacksPage);
    BuildVideoFramePage(previews);
    tiles->addWidget(_SpillNotebook, 1);
    Splitter2 = new frame::TPanelSizer("Splitter2", Qt::Vertical, SpillTileBackPanel, -1, this);
    Splitter2->SetLimits(30, 1200);
    // While the page is hidden, a splitter move arranges nothing.
    connect(Splitter2, &frame::TPanelSizer::Moved, this, [this] {
        if (isVisible())
            ArrangeSpillLines();
    });
    row->addWidget(Splitter2);
    row->addWidget(SpillTileBackPanel);
    // TilePanelWidth reads the minimum width back, which setFixedWidth has set to this value too.
    SetTilePanelWidth(240);

    DragTimer = new QTimer(this);
    DragTimer->setObjectName("DragTimer");
    DragTimer->setInterval(100);
    connect(DragTimer, &QTimer::timeout, this, [this] { DragTimerTimer(); });
    // The grids, the timer and the buttons all exist by now, so ConnectGrids can reach every one
    // of them.
    ConnectGrids();
    // Line 1 is current until a line is chosen; every line keeps the colour of
    // a line that is not current until one shows an NE.
    CurrentSpillLine = 1;
    CurrentSpillGrid = Lines[0].ThumbGrid;
    FillDragSideHooks();
    // TileList is attached before its Shown hook is set, and FollowStore comes last, once the page
    // is registered.
    TileList.Attach(SpillGridTiles, SpillNEName, this);
    TileList.Shown = [this](int treeIndex, const std::string& name, int neId) {
        ShowTileListNE(treeIndex, name, neId);
    };
    views_.SpillTileList = &TileList;
    FollowStore();
}

TSpillPage::~TSpillPage()
{
    // The entry is cleared only while viewsAlive_ is still set and the registered list is still
    // this page's own, so another page's registration is left in place.
    if (viewsAlive_ && views_.SpillTileList == &TileList)
        views_.SpillTileList = nullptr;
}

TSpillLineWidgets TSpillPage::BuildLine(int n)
{
    TSpillLineWidgets line;
    // The 3-pixel margin leaves a visible strip of the border panel around the line, which is the
    // zone its mouse events come from.
    line.BorderPanel = new QWidget(PanelSpillNEs);
    line.BorderPanel->setObjectName(QString("PanelSpill%1Border").arg(n));
    line.BorderPanel->setAutoFillBackground(true);
    QPalette edge = line.BorderPanel->palette();
    edge.setColor(QPalette::Window, QColor(0x8D, 0x9C, 0xAE));
    line.BorderPanel->setPalette(edge);
    line.BorderPanel->setProperty("Tag", n);
    auto* border = new QVBoxLayout(line.BorderPanel);
    border->setContentsMargins(3, 3, 3, 3);

    line.LinePanel = new QWidget(line.BorderPanel);
    line.LinePanel->setObjectName(QString("PanelSpill%1").arg(n));
    line.LinePanel->setProperty("Tag", n);
    line.LinePanel->setAutoFillBackground(true);
    QPalette ground = line.LinePanel->palette();
    ground.setColor(QPalette::Window, QColor(196, 196, 196));
    line.LinePanel->setPalette(ground);
    border->addWidget(line.LinePanel);
    auto* inside = new QVBoxLayout(line.LinePanel);
    inside->setContentsMargins(0, 0, 0, 0);
    inside->setSpacing(0);

    auto* header = new frame::TFramePanel(QString("SpillListNEPanel%1").arg(n), pictures::fpMenuPanel, line.LinePanel);
    header->setProperty("Tag", n);
    header->setFixedHeight(24);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(4, 0, 2, 0);
    headerRow->setSpacing(4);
    line.Header = header;
    line.NEImage = new QLabel(header);
    line.NEImage->setObjectName(QString("SpillNEImage%1").arg(n));
    line.NEImage->setPixmap(frame::ButtonIcon(pictures::biKnowledgeElement).pixmap(16, 16));
    headerRow->addWidget(line.NEImage);
    line.Title = new QLabel(header);
    line.Title->setObjectName(QString("SpillListTitle%1").arg(n));
    QFont bold = line.Title->font();
    bold.setBold(true);
    line.Title->setFont(bold);
    headerRow->addWidget(line.Title, 1);
    inside->addWidget(header);

    line.ThumbGrid = new TStringGrid(line.LinePanel);
    line.ThumbGrid->setObjectName(QString("SpillGridTiles%1").arg(n));
    line.ThumbGrid->SetTag(n);
    // A picture grid: no fixed cells, no lines, rows only scroll; empty until the line shows an NE.
    line.ThumbGrid->SetFixedCols(0);
    line.ThumbGrid->SetFixedRows(0);
    line.ThumbGrid->SetColCount(1);
    line.ThumbGrid->SetRowCount(1);
    line.ThumbGrid->SetOptions(0);
    line.ThumbGrid->SetColor(kOtherLineColor);
    // Width and height 0 hide the single cell until the line shows an NE.
    line.ThumbGrid->SetColWidths(0, 0);
    line.ThumbGrid->SetRowHeights(0, 0);
    line.ThumbGrid->setFrameShape(QFrame::NoFrame);
    line.ThumbGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    inside->addWidget(line.ThumbGrid, 1);
    line.FileList = HiddenGrid(line.LinePanel, QString("SpillGridFileList%1").arg(n));
    line.StackList = HiddenGrid(line.LinePanel, QString("SpillGridStackList%1").arg(n));
    line.Tree = new TKelvoTreeView(line.LinePanel);
    line.Tree->setObjectName(QString("SpillTree%1").arg(n));
    line.Tree->SetTag(n);
    line.Tree->hide();
    line.Title->setToolTip(kDropNEHint);
    line.NEImage->setToolTip(kDropNEHint);
    // These three parts are watched so that a press on any of them makes the line current.
    for (QWidget* part : {line.Header, static_cast<QWidget*>(line.Title), static_cast<QWidget*>(line.NEImage)})
        part->installEventFilter(this);
    // Mouse tracking lets moves without a pressed button reach the filter, as well as drags.
    line.BorderPanel->setMouseTracking(true);
    line.BorderPanel->installEventFilter(this);
    return line;
}

int TSpillPage::TilePanelWidth() const { return SpillTileBackPanel->minimumWidth(); }

void TSpillPage::SetTilePanelWidth(int width) { SpillTileBackPanel->setFixedWidth(std::max(0, width)); }

// Gives the line number 1..5 whose border panel is watched, or 0 for any other object.
int TSpillPage::LineOfBorder(QObject* watched) const
{
    for (int n = 1; n <= 5; ++n)
        if (Lines[n - 1].BorderPanel == watched)
            return n;
    return 0;
}

bool TSpillPage::eventFilter(QObject* watched, QEvent* event)
{
    const auto type = event->type();
    if (watched == PanelSpillNEs) {
        if (type == QEvent::Resize)
            ArrangeSpillLines();
        return false;
    }
    if (watched == SpillGridTiles) {
        if (type == QEvent::Resize)
            FitTileListColumns(*SpillGridTiles);
        return false;
    }
    // A header press is passed on (false) after selecting the line, so the header still gets it.
    if (type == QEvent::MouseButtonPress) {
        // A press on a line's header, title or picture makes the line current.
        for (int n = 1; n <= 5; ++n) {
            const TSpillLineWidgets& line = Lines[n - 1];
            if (watched == line.Header || watched == line.Title || watched == line.NEImage) {
                SelectSpillLine(n);
                return false;
            }
        }
    }
    // Only mouse events move a border; a border also gets others (polish, paint).
    auto* mouse = dynamic_cast<QMouseEvent*>(event);
    // Every mouse event on a border is consumed, but only a left press starts a resize.
    if (const int n = LineOfBorder(watched); n && mouse) {
        switch (type) {
        case QEvent::MouseButtonPress:
            if (mouse->button() == Qt::LeftButton)
                PanelSpillBorderMouseDown(n, mouse->position().toPoint().y());
            return true;
        case QEvent::MouseMove:
            PanelSpillBorderMouseMove(n, mouse->buttons(), mouse->position().toPoint().y());
            return true;
        case QEvent::MouseButtonRelease:
            PanelSpillBorderMouseUp(n);
            return true;
        default: break;
        }
    }
    return false;
}

QWidget* TSpillPage::BuildCommandArea(QWidget* parent)
{
    MenuSpill = new QWidget(parent);
    MenuSpill->setObjectName("MenuSpill");
    auto* row = new QHBoxLayout(MenuSpill);
    row->setContentsMargins(4, 0, 4, 0);
    row->setSpacing(4);
    SaveSpill = ToolButton(MenuSpill, "SaveSpill", pictures::biSave, "Save this Spill Configuration");
    SaveSpill->setProperty("Tag", 8);
    row->addWidget(SaveSpill);
    ClearSpillButton = ToolButton(MenuSpill, "ClearSpillButton", pictures::biClear, "Clear Spill", "Clear Spill");
    row->addWidget(ClearSpillButton);
    row->addSpacing(10);
    auto* small = new QLabel(MenuSpill);
    small->setPixmap(frame::ButtonIcon(pictures::biZoomOut).pixmap(16, 16));
    row->addWidget(small);
    SpillTrackBar = new QSlider(Qt::Horizontal, MenuSpill);
    SpillTrackBar->setObjectName("SpillTrackBar");
    // Positions 0..5 are the range ThumbSizeOfPosition accepts; the start value 1 is size 60.
    SpillTrackBar->setRange(0, 5);
    SpillTrackBar->setPageStep(1);
    SpillTrackBar->setValue(1);
    SpillTrackBar->setTickPosition(QSlider::TicksBelow);
    SpillTrackBar->setFixedWidth(120);
    // With no focus, the keyboard never moves the slider.
    SpillTrackBar->setFocusPolicy(Qt::NoFocus);
    row->addWidget(SpillTrackBar);
    auto* large = new QLabel(MenuSpill);
    large->setPixmap(frame::ButtonIcon(pictures::biZoomIn).pixmap(16, 16));
    row->addWidget(large);
    connect(ClearSpillButton, &QToolButton::clicked, this, [this] { ClearSpill1Click(); });
    connect(SpillTrackBar, &QSlider::valueChanged, this, [this] { SpillTrackBarChange(); });
    return MenuSpill;
}

bool TSpillPage::IsView(ViewId id) const { return id == ViewId::Spill; }

int TSpillPage::NotebookPage() const { return 8; }

QWidget* TSpillPage::CommandArea() const { return MenuSpill; }

void TSpillPage::Activate(ViewId)
{
    // The drop target may not exist yet, and then nothing is pointed at the tile grid.
    if (TileListDropTarget)
        TileListDropTarget->SetControl(SpillGridTiles);
    // The first showing with no spill NE named shows the lines of the last run.
    if (TileList.NE == 0)
        FillFirstTime();
}

}  // namespace views
