/*
 * Builds the desktop view: page tabs above the PanelGrid surface, whose tiled background fills it,
 * plus the item and line models, their views, and three outlines drawn over the page. The
 * constructor routes the items view's selection and mouse signals and the double-click timer to
 * the page's handlers, and the tab bar's changes to the page switch. BuildCommandArea creates the
 * command-bar buttons and lists. EnableArrangeButtons, EnableSizeButtons and the line handlers use
 * those buttons, so it has to run before any selection change or line command reaches them.
 * Activate and Deactivate turn shell drops and the page buttons on and off.
 */
#include "desktop/ui/views/DesktopPage.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QPainter>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>

#include "desktop/components/KelvoDeskImage.h"
#include "desktop/components/pictures/Pictures.h"
#include "desktop/store/DeskItemModel.h"
#include "desktop/store/DeskLines.h"
#include "desktop/store/Desktop.h"
#include "desktop/store/ItemPictures.h"
#include "desktop/store/NERecords.h"
#include "desktop/ui/views/DeskItemsView.h"
#include "desktop/ui/views/DeskArrangeTools.h"
#include "desktop/ui/views/DeskLinesView.h"
#include "desktop/ui/views/DeskPageView.h"
#include "desktop/ui/frame/FrameControls.h"
#include "desktop/ui/frame/ShellDropTarget.h"
#include "desktop/ui/views/TabStyle.h"

namespace views {

namespace pictures = desktop::pictures;
using desktop::components::TKelvoDeskImage;
using frame::ToolButton;

TDesktopBackground::TDesktopBackground(QWidget* parent) : QWidget(parent)
{
    setObjectName("PanelGridBackground");
}

void TDesktopBackground::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // White goes down first so the tile's transparent parts show white; when picture 0 gives a
    // null image, the background stays plain white.
    painter.fillRect(rect(), Qt::white);
    const QImage tile = pictures::BackgroundImages().DrawImage(0);
    if (!tile.isNull())
        painter.drawTiledPixmap(rect(), QPixmap::fromImage(tile));
}

TDesktopPage::TDesktopPage(TDesktop& desk, QWidget* parent, TDragService* drags) : QWidget(parent), desk_(desk)
{
    setObjectName("Desktop");
    layout_ = new QBoxLayout(QBoxLayout::TopToBottom, this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);

    TabControlKelvo = new TPictureTabBar("TabControlKelvo", pictures::biCurrentDesktopPage, pictures::biDesktopPage, this);
    layout_->addWidget(TabControlKelvo);

    // The surface the desk items lie on, over its background.
    PanelGrid = new QWidget(this);
    PanelGrid->setObjectName("PanelGrid");
    auto* surface = new QVBoxLayout(PanelGrid);
    surface->setContentsMargins(0, 0, 0, 0);
    // The background fills PanelGrid through a zero-margin layout, and PanelGrid gets stretch 1,
    // so the surface takes all the height below the tabs.
    PanelGridBackground = new TDesktopBackground(PanelGrid);
    surface->addWidget(PanelGridBackground);
    layout_->addWidget(PanelGrid, 1);

    MoreRight = ToolButton(PanelGrid, "MoreRight", -1, "Resize to see hidden items right");
    MoreRight->setIcon(QIcon(pictures::ArrowButton(pictures::ArrowDirection::Right)));
    MoreRight->hide();
    MoreBottom = ToolButton(PanelGrid, "MoreBottom", -1, "Resize to see hidden items down");
    MoreBottom->setIcon(QIcon(pictures::ArrowButton(pictures::ArrowDirection::Down)));
    MoreBottom->hide();

    // A zero-sized combo box can't be seen but can still hold the keyboard focus, which
    // SelectAllDeskItems moves to it.
    test = new QComboBox(this);
    test->setObjectName("test");
    test->setFixedWidth(0);
    test->setGeometry(0, 0, 0, 0);

    WindowsDragnDropDesktop = new frame::TShellDropTarget("WindowsDragnDropDesktop", 1, PanelGrid, this);
    // Location 0 puts the tabs on top with style 0.
    SetTabStyle(0, 0);

    GridData = new TDeskItemModel(0, this);
    GridData->setObjectName("GridData");
    ItemsView = new TDeskPageView(desk_, *GridData, PanelGrid, PanelGridBackground, drags, this);
    ItemsView->MoreRight = MoreRight;
    ItemsView->MoreBottom = MoreBottom;
    GridConnLines = new TDeskLineModel(this);
    GridConnLines->setObjectName("GridConnLines");
    ItemsView->Lines = GridConnLines;
    // The page's items follow their renamed tiles and NEs, on screen and stored.
    DeskItemsFollowStore(desk_, *GridData, GridConnLines);
    LinesView = new TDeskLinesView(desk_, *GridData, *GridConnLines, PanelGrid, PanelGridBackground, this);
    // Signals `count` selected items: align and the size buttons need one or more, distribute two
    // or more. For example, count 1 enables align and size but not distribute.
    connect(ItemsView, &TDeskPageView::SelectionChanged, this, [this](int count) {
        EnableArrangeButtons(count >= 1, count >= 2);
        EnableSizeButtons(count >= 1);
    });
    connect(ItemsView, &TDeskPageView::ItemMouseDown, this, &TDesktopPage::MapFileMouseDown);
    connect(ItemsView, &TDeskPageView::ItemMouseMove, this, &TDesktopPage::MapFileMouseMove);
    // MapFileMouseUp takes only the item and the button, so the modifiers and the point are
    // dropped here.
    connect(ItemsView, &TDeskPageView::ItemMouseUp, this,
            [this](TKelvoDeskImage* item, Qt::MouseButton button, Qt::KeyboardModifiers, QPoint) {
                MapFileMouseUp(item, button);
            });
    connect(ItemsView->TimerDblClick, &QTimer::timeout, this, &TDesktopPage::TimerDblClickTimer);
    // Pen widths are 1 for the rubber band and the shape outline and 3 for the corner-drag
    // outline.
    BoundingBox = new TPageOutline("BoundingBox", 1, PanelGrid);
    BoundingBoxShape = new TPageOutline("BoundingBoxShape", 1, PanelGrid);
    BoundingBoxResize = new TPageOutline("BoundingBoxResize", 3, PanelGrid);
    // The background's events pass through this page's eventFilter.
    PanelGridBackground->installEventFilter(this);
    // Tab changes do nothing before showing_ is set, and nothing while quietTabs_ marks a change
    // made by a command. Otherwise Changing runs before Change, so the page left is saved before
    // the new one loads.
    connect(TabControlKelvo, &QTabBar::currentChanged, this, [this] {
        if (!showing_ || quietTabs_)
            return;
        TabControlKelvoChanging();
        TabControlKelvoChange();
    });
    BuildItemPopup();
}

TDesktopPage::~TDesktopPage() = default;

void TDesktopPage::SetTabStyle(int location, int style) { PlaceTabs(*TabControlKelvo, *layout_, location, style); }

QList<TKelvoDeskImage*> TDesktopPage::DeskItems() const
{
    QList<TKelvoDeskImage*> items;
    // Rows are 1-based, from 1 to Count inclusive; a row without a control adds nothing to the
    // list.
    for (int row = 1; row <= GridData->Count(); ++row)
        if (TKelvoDeskImage* item = ItemsView->Control(row))
            items.push_back(item);
    return items;
}

int TDesktopPage::SelectAllDeskItems()
{
    const QList<TKelvoDeskImage*> items = DeskItems();
    for (TKelvoDeskImage* item : items) {
        item->SetSelected(true);
        item->SetSelectedStyle(1);
        item->update();
    }
    // Moves the keyboard focus off whatever widget held it onto the invisible `test` box.
    test->setFocus();
    const int count = static_cast<int>(items.size());
    EnableArrangeButtons(count >= 1, count >= 2);
    EnableSizeButtons(count >= 1);
    return count;
}

void TDesktopPage::ClearDeskSelection(bool keepLineMode)
{
    ItemsView->ClearSelection();
    if (BenchItems)
        BenchItems->ClearSelection();
    UpdateLineDrawMode(keepLineMode);
    EnableSizeButtons(false);
}

void TDesktopPage::RedrawAllDeskItems()
{
    for (int row = 1; row <= GridData->Count(); ++row)
        SetDeskItemImage(desk_, *GridData, row);
    // The first clear keeps line drawing, but the final clear at 275 passes false, so after a
    // refresh LineDrawMode is always 0.
    ClearDeskSelection(true);
    if (BenchItems)
        for (int row = 1; row <= BenchItems->Model().Count(); ++row)
            SetDeskItemImage(desk_, BenchItems->Model(), row);
    ClearDeskSelection(false);
}

void TDesktopPage::UpdateLineDrawMode(bool on)
{
    // `&&` binds tighter than `?:`, so all three tests choose between the style and 0. A null
    // ButtonDrawLine gives 0 before the selector is read. For example, with "End Head" (index 1)
    // and the button down, the mode is 2.
    LineDrawMode = on && ButtonDrawLine && ButtonDrawLine->isChecked() ? ButtonLineSelector->currentIndex() + 1 : 0;
}

void TDesktopPage::ButtonDrawLineClick()
{
    // Clearing with false first sets the mode to 0; the next line then sets it again from the
    // button's new checked state.
    ClearDeskSelection(false);
    LineDrawMode = ButtonDrawLine->isChecked() ? ButtonLineSelector->currentIndex() + 1 : 0;
}

void TDesktopPage::ButtonLineSelectorChange()
{
    // Choosing any style, even the one already shown, presses the line button and turns drawing
    // on.
    ButtonDrawLine->setChecked(true);
    LineDrawMode = ButtonLineSelector->currentIndex() + 1;
}

void TDesktopPage::ResetDesktopTools()
{
    UpdateLineDrawMode(false);
    EnableSizeButtons(false);
}

void TDesktopPage::CreateShortcutsChange()
{
    // Drops read the drop mode from the setting, so it follows the list at once.
    if (CreateShortcuts->currentIndex() >= 0)
        desk_.SettingVars.CreateShortcuts = CreateShortcuts->currentIndex();
}

void TDesktopPage::EnableArrangeButtons(bool align, bool distribute)
{
    AlignShapes->setEnabled(align);
    DistributeShapes->setEnabled(distribute);
}

void TDesktopPage::EnableSizeButtons(bool enabled)
{
    for (QToolButton* button : {ResetSize, MakeLarger, MakeSmaller})
        button->setEnabled(enabled);
}

QWidget* TDesktopPage::BuildCommandArea(QWidget* parent)
{
    MenuDesktop = new QWidget(parent);
    MenuDesktop->setObjectName("MenuDesktop");
    auto* row = new QHBoxLayout(MenuDesktop);
    row->setContentsMargins(4, 0, 4, 0);
    row->setSpacing(2);

    NewDesktop = ToolButton(MenuDesktop, "NewDesktop", pictures::biDesktopPage, "New Desktop");
    RenameDesktop = ToolButton(MenuDesktop, "RenameDesktop", pictures::biRename, "Rename this Desktop");
    DeleteDesktop = ToolButton(MenuDesktop, "DeleteDesktop", pictures::biDelete, "Delete this Desktop");
    connect(NewDesktop, &QToolButton::clicked, this, &TDesktopPage::actNewExecute);
    connect(RenameDesktop, &QToolButton::clicked, this, &TDesktopPage::ActRenameExecute);
    connect(DeleteDesktop, &QToolButton::clicked, this, &TDesktopPage::FileDeleteItemClick);
    for (QWidget* w : {NewDesktop, RenameDesktop, DeleteDesktop})
        row->addWidget(w);
    row->addSpacing(10);

    AlignShapes = ToolButton(MenuDesktop, "AlignShapes", pictures::biAlignShapes, "Align Shapes");
    DistributeShapes = ToolButton(MenuDesktop, "DistributeShapes", pictures::biDistributeShapes, "Distribute Shapes");
    AlignShapes->setEnabled(false);
    DistributeShapes->setEnabled(false);
    ResetSize = ToolButton(MenuDesktop, "ResetSize", pictures::biResetSize, "Reset Size");
    MakeLarger = ToolButton(MenuDesktop, "MakeLarger", pictures::biMakeLarger, "Make Larger");
    MakeSmaller = ToolButton(MenuDesktop, "MakeSmaller", pictures::biMakeSmaller, "Make Smaller");
    UndoDesktop = ToolButton(MenuDesktop, "UndoDesktop", pictures::biUndo, "Undo");
    ResetSize->setProperty("Tag", 1);
    MakeLarger->setProperty("Tag", 2);
    MakeSmaller->setProperty("Tag", 3);
    // The size buttons and the undo button stay hidden; their enabled state follows the selection.
    for (QToolButton* b : {ResetSize, MakeLarger, MakeSmaller, UndoDesktop}) {
        b->setEnabled(false);
        b->hide();
    }
    for (QWidget* w : {AlignShapes, DistributeShapes, ResetSize, MakeLarger, MakeSmaller, UndoDesktop})
        row->addWidget(w);
    row->addSpacing(10);

    ButtonDrawLine = ToolButton(MenuDesktop, "ButtonDrawLine", pictures::biDrawLine, "Turn Line Drawing On/Off");
    ButtonDrawLine->setCheckable(true);
    connect(ButtonDrawLine, &QToolButton::clicked, this, &TDesktopPage::ButtonDrawLineClick);
    row->addWidget(ButtonDrawLine);
    ButtonLineSelector = new QComboBox(MenuDesktop);
    ButtonLineSelector->setObjectName("ButtonLineSelector");
    // Entries 0 to 3 become LineDrawMode 1 to 4 through `currentIndex() + 1`.
    ButtonLineSelector->addItems({"Straight", "End Head", "Begin Head", "Double Head"});
    ButtonLineSelector->setFocusPolicy(Qt::NoFocus);
    // `activated` fires on every choice the user makes, including the current one, but not when
    // code changes the index.
    connect(ButtonLineSelector, &QComboBox::activated, this, &TDesktopPage::ButtonLineSelectorChange);
    row->addWidget(ButtonLineSelector);
    row->addSpacing(10);

    DrawaSquare = ToolButton(MenuDesktop, "DrawaSquare", -1, "Draw a Rectangle", "Rectangle");
    DrawaCircle = ToolButton(MenuDesktop, "DrawaCircle", -1, "Draw an Ellipse", "Ellipse");
    for (QToolButton* b : {DrawaSquare, DrawaCircle}) {
        b->setCheckable(true);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        row->addWidget(b);
    }
    row->addSpacing(10);

    DropModeLabel = new QLabel("Files dropped in:", MenuDesktop);
    DropModeLabel->setObjectName("DropModeLabel");
    row->addWidget(DropModeLabel);
    CreateShortcuts = new QComboBox(MenuDesktop);
    CreateShortcuts->setObjectName("CreateShortcuts");
    // The chosen entry's index, 0 to 3, becomes the CreateShortcuts setting in
    // CreateShortcutsChange.
    CreateShortcuts->addItems({"Always ask me", "Move my files/folders", "Make shortcuts", "Copy files/folders"});
    CreateShortcuts->setFocusPolicy(Qt::NoFocus);
    // The box shows its entries whole in the user's font; in a bar too
    // narrow for the box and its label, the label gives way (FitDropModeLabel)
    // and its text stays the box's tip.
    CreateShortcuts->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // With AdjustToContents, the minimum width taken from the size hint keeps the box wide enough
    // for its longest entry.
    CreateShortcuts->setMinimumWidth(CreateShortcuts->sizeHint().width());
    CreateShortcuts->setToolTip("Files dropped in");
    // The command bar's events go to this page's eventFilter.
    parent->installEventFilter(this);
    connect(CreateShortcuts, &QComboBox::currentIndexChanged, this, &TDesktopPage::CreateShortcutsChange);
    row->addWidget(CreateShortcuts);
    // ArrangeTools is created here, so it exists only once the command area has been built.
    ArrangeTools = new TDeskArrangeTools(desk_, *this);
    return MenuDesktop;
}

void TDesktopPage::FitDropModeLabel()
{
    QWidget* bar = MenuDesktop ? MenuDesktop->parentWidget() : nullptr;
    // Nothing happens before BuildCommandArea has run or while the bar has no layout.
    if (!bar || !bar->layout())
        return;
    int need = bar->layout()->sizeHint().width();
    // The bar's layout hint counts the label only while it shows. When the label is hidden, its
    // width and the row spacing are added back so the test stays the same. For example, a hint of
    // 600 with the label hidden, a label of 110 and a spacing of 2 give 712, so a bar 700 wide
    // keeps the label hidden.
    if (DropModeLabel->isHidden())
        need += DropModeLabel->sizeHint().width() + MenuDesktop->layout()->spacing();
    DropModeLabel->setVisible(bar->width() >= need);
}

bool TDesktopPage::IsView(ViewId id) const { return id == ViewId::Desktop; }

int TDesktopPage::NotebookPage() const { return 0; }

QWidget* TDesktopPage::CommandArea() const { return MenuDesktop; }

void TDesktopPage::Activate(ViewId)
{
    // The view id is not used; showing the desktop view accepts shell drops and shows the three
    // page buttons, and Deactivate undoes both.
    WindowsDragnDropDesktop->SetEnabled(true);
    for (QToolButton* button : {NewDesktop, RenameDesktop, DeleteDesktop})
        button->setVisible(true);
}

void TDesktopPage::Deactivate()
{
    WindowsDragnDropDesktop->SetEnabled(false);
    for (QToolButton* button : {NewDesktop, RenameDesktop, DeleteDesktop})
        button->setVisible(false);
}

}  // namespace views
