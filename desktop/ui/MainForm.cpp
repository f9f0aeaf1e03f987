#include "desktop/ui/MainForm.h"

#include <QAction>
#include <QFontMetrics>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QScreen>
#include <QStackedWidget>
#include <QSystemTrayIcon>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "desktop/components/KelvoTreeView.h"
#include "desktop/components/StringGrid.h"
#include "desktop/components/pictures/Pictures.h"
#include "desktop/store/BenchIntake.h"
#include "desktop/store/Desktop.h"
#include "desktop/ui/ActivityLogForm.h"
#include "desktop/ui/SplashForm.h"
#include "desktop/ui/frame/BenchPanel.h"
#include "desktop/ui/frame/FrameControls.h"
#include "desktop/ui/frame/MenuStripOverflow.h"
#include "desktop/ui/frame/MoveForm.h"
#include "desktop/ui/frame/ResizeForm.h"
#include "desktop/ui/frame/ShellDropTarget.h"
#include "desktop/ui/views/CabinetPage.h"
#include "desktop/ui/views/DesktopPage.h"
#include "desktop/ui/views/HelpPage.h"
#include "desktop/ui/views/IOPage.h"
#include "desktop/ui/views/MapsPage.h"
#include "desktop/ui/views/NEMapPage.h"
#include "desktop/ui/views/ShellPage.h"
#include "desktop/ui/views/SpillPage.h"
#include "desktop/ui/viewers/TileViewers.h"
#include "desktop/ui/ViewTiles.h"
#include "desktop/store/MediaPreviewQueue.h"
#include "desktop/ui/drag/DragService.h"
#include "platform/db/Session.h"
#include "platform/paths/Paths.h"
#include "platform/vcl/WindowFit.h"
#include "platform/vcl/Application.h"
#include "desktop/ui/trees/DeskViews.h"

namespace pictures = desktop::pictures;
using frame::TFramePanel;
using frame::TMenuStripButton;
using frame::TPictureButton;
using frame::TSectionPicture;
using frame::TSectionTrigger;


namespace {

// The window's border and the fixed heights of the frame around the upper part and the bench.
constexpr int kBorder = 1;
constexpr int kTopStrip = 28;
constexpr int kSizer = 5;
constexpr int kStatusBar = 20;
// The section column's margins and gaps: as designed, and close together when the room is short.
constexpr int kSectionGap = 6;
constexpr int kCompactSectionGap = 2;
// The views' menu strip and command bar, and the least page below them.
constexpr int kViewBars = 60;
constexpr int kMinimumPage = 120;
// The bench item's picture and the caption lines a whole row shows.
constexpr int kBenchItemHeight = 48;
constexpr int kBenchCaptionLines = 2;
constexpr int kCaptionLineHeight = 16;

// A palette whose every colour counts as set, so that it does not take the
// border's colour from the window around it.
QPalette OwnPalette(const QPalette& from)
{
    QPalette own;
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        for (int role = 0; role < QPalette::NColorRoles; ++role)
            own.setBrush(group, static_cast<QPalette::ColorRole>(role),
                         from.brush(group, static_cast<QPalette::ColorRole>(role)));
    return own;
}

QWidget* EmptyPage(const char* name)
{
    auto* page = new QWidget;
    page->setObjectName(name);
    return page;
}

}  // namespace

TMainForm::TMainForm(TDesktop& desk, TSplashForm* splash) : QWidget(nullptr), Desk(desk), SplashForm(splash)
{
    pluginsFolder_ = platform::paths::Join(platform::paths::ExecutableFolder(), "plugins");
    setObjectName("MainForm");
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setWindowIcon(pictures::ApplicationIcon());
    // Every window and dialog of the program opens on the screen.
    platform::vcl::KeepWindowsOnScreen();
    resize(1436, 730);
    views_ = new TDeskViewSet(Desk, this);
    BuildFrame();
    // The smallest window in which the section column, every view's command
    // bar and a row of the bench show whole; it still fits a 1600 x 1000
    // screen at twice the scale (800 x 500).
    setMinimumSize(800, MinimumFrameHeight());
    BuildViewers();
    AttachViews();
    BuildSearchWindow();
    ListenToStore();
    FormCreate();
    // The view set goes last of the window's children, so that it outlives the
    // views and parts whose handlers reach it while they are destroyed.
    views_->setParent(nullptr);
    views_->setParent(this);
}

TMainForm::~TMainForm()
{
    // The context outlives the window: its message bus must not call a window that has gone.
    if (handle_)
        Desk.Bus().Unlisten(handle_);
}

void TMainForm::AttachViews()
{
    connect(views_, &TDeskViewSet::SwitchViewRequested, this, [this](ViewId view) { SwitchView(view); });
    connect(views_, &TDeskViewSet::LateViewsMade, this, [this] { PlaceLateViews(); });
    connect(views_, &TDeskViewSet::LateViewsBuilt, this, [this] { ShowLateViews(); });
    connect(views_, &TDeskViewSet::HelpPageMade, this, [this] { PutInPlace(&views_->Help(), pgHelp); });
    TDeskViewSet::TFramePlaces places;
    places.BenchPanel = BenchPanel;
    places.SectionCabinetsTrigger = SectionCabinetsTrigger;
    places.Spills1 = Spills1;
    places.Spills2 = Spills2;
    places.ManagemySpills1 = ManagemySpills1;
    places.ManagemyConfigurations1 = ManagemyConfigurations1;
    places.TileViews = &OwnViews();
    places.ClipSelection = clipselection;
    places.CurrentView = [this] { return CurrentView(); };
    // Opening an NE item shows its tiles in the tile list window; the section
    // pictures SectionDesktop and SectionCabinets show 12 and 1.
    places.ShowNETiles = [this](int neId) {
        SectionDesktop->SetImageIndex(12);
        SectionCabinets->SetImageIndex(1);
        if (view_tiles) {
            view_tiles->ShowNETiles(neId);
            view_tiles->ShowTileWindow();
            view_tiles->raise();
        }
    };
    views_->AttachFrame(places);
}

void TMainForm::BuildFrame()
{
    // The one-pixel border is the window's own ground around its content.
    setAutoFillBackground(true);
    QPalette border = palette();
    border.setColor(QPalette::Window, QColor(0x4A, 0x5A, 0x6C));
    setPalette(border);

    // The views, in the notebook's page order.
    _Notebook = new QStackedWidget;
    _Notebook->setObjectName("_Notebook");
    for (QWidget* page : std::initializer_list<QWidget*>{
             &views_->Desktop(), EmptyPage("ShellPlace"), EmptyPage("CabinetsPlace"), EmptyPage("Page3"),
             EmptyPage("HelpPlace"), &views_->NEMap(), EmptyPage("Search"), EmptyPage("MapsPlace"), EmptyPage("SpillPlace"),
             EmptyPage("CabinetConfigurations"), EmptyPage("Google"), &views_->IO(), EmptyPage("Benches")})
        _Notebook->addWidget(page);
    _Notebook->widget(pgDesktop)->setAutoFillBackground(true);

    BuildMenus();

    // Everything inside the border keeps the application's own colours.
    auto* content = new QWidget(this);
    content->setObjectName("FrameContent");
    content->setPalette(OwnPalette(QApplication::palette()));
    content->setAutoFillBackground(true);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(kBorder, kBorder, kBorder, kBorder);
    outer->addWidget(content);
    auto* root = new QVBoxLayout(content);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    root->addWidget(BuildTopStrip());

    // The upper part: the section pictures, the menu strip, the command areas and the views.
    BackgroundMin = new QWidget(this);
    BackgroundMin->setObjectName("BackgroundMin");
    auto* upper = new QHBoxLayout(BackgroundMin);
    upper->setContentsMargins(0, 0, 0, 0);
    upper->setSpacing(0);
    upper->addWidget(BuildSectionColumn(BackgroundMin));
    auto* views = new QVBoxLayout;
    views->setSpacing(0);
    views->addWidget(BuildMenuStrip(BackgroundMin));
    views->addWidget(BuildCommandBar(BackgroundMin));
    views->addWidget(_Notebook, 1);
    upper->addLayout(views, 1);
    auto* rightWall = new TFramePanel("BackgroundRightWall", pictures::fpBackgroundRightWall, BackgroundMin);
    rightWall->setFixedWidth(8);
    upper->addWidget(rightWall);
    root->addWidget(BackgroundMin);

    // The bar between the views and the bench: dragged within the limits LimitMainHeight sets.
    benchSizer_ = new frame::TPanelSizer("BenchSizer", Qt::Horizontal, BackgroundMin, 1, this);
    connect(benchSizer_, &frame::TPanelSizer::Moved, this, [this] {
        mainHeight_ = BackgroundMin->minimumHeight();
        LimitMainHeight();
    });
    root->addWidget(benchSizer_);

    // The bench.
    BenchPanel = new frame::TBenchPanel(this);
    AniWizard = BenchPanel->AniWizard;
    AniWizard->setEnabled(false);
    root->addWidget(BenchPanel, 1);
    root->addWidget(BuildStatusBar());
    SetMainHeight(400);

    // The move and resize windows are made when first opened (Move1Click, Resize1Click).
    struct ResizeTarget : frame::TResizeTarget {
        explicit ResizeTarget(TMainForm& form) : form_(form) {}
        QSize ClientSize() const override { return form_.ClientSize(); }
        void SetClientWidth(int width) override { form_.SetClientWidth(width); }
        void SetClientHeight(int height) override { form_.SetClientHeight(height); }
        QSize ScreenSize() const override
        {
            const QScreen* screen = form_.screen();
            return screen ? screen->geometry().size() : QSize(1024, 768);
        }
        int SizeMode() const override { return form_.resizeMode_; }
        void SetSizeMode(int mode) override { form_.resizeMode_ = mode; }
        void RestoreWindow() override
        {
            if (form_.isMinimized())
                form_.showNormal();
        }
        TMainForm& form_;
    };
    resizeTarget_ = std::make_unique<ResizeTarget>(*this);

    // Timers.
    AfterFirstShow = new QTimer(this);
    AfterFirstShow->setObjectName("AfterFirstShow");
    AfterFirstShow->setInterval(100);
    AfterFirstShow->setSingleShot(true);
    connect(AfterFirstShow, &QTimer::timeout, this, [this] { AfterFirstShowTimer(); });
    StatusTimer = new QTimer(this);
    StatusTimer->setObjectName("StatusTimer");
    StatusTimer->setInterval(500);
    connect(StatusTimer, &QTimer::timeout, this, [this] { StatusTimerTimer(); });
}

QWidget* TMainForm::BuildTopStrip()
{
    MenuTop = new TFramePanel("MenuTop", pictures::fpLMDBackPanel1, this);
    MenuTop->setFixedHeight(28);
    auto* row = new QHBoxLayout(MenuTop);
    row->setContentsMargins(8, 0, 6, 0);
    row->setSpacing(2);
    auto* icon = new QLabel(MenuTop);
    icon->setObjectName("ProgramIcon");
    icon->setPixmap(pictures::ApplicationIcon().pixmap(16, 16));
    icon->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(icon);
    row->addSpacing(4);
    auto* caption = new QLabel(MenuTop);
    caption->setObjectName("Caption");
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    caption->setStyleSheet("color: #1e3246;");
    caption->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(caption);
    row->addStretch();

    ButtonHelp = new TPictureButton("ButtonHelp", frame::FrameButtonKind::Help, "Help", MenuTop);
    ButtonResizeApp = new TPictureButton("ButtonResizeApp", frame::FrameButtonKind::ResizeApp,
                                         "Resize", MenuTop);
    ButtonMinimize = new TPictureButton("ButtonMinimize", frame::FrameButtonKind::Minimize, "Minimize", MenuTop);
    ButtonMaximize = new TPictureButton("ButtonMaximize", frame::FrameButtonKind::Maximize, "Maximize", MenuTop);
    ButtonRestore = new TPictureButton("ButtonRestore", frame::FrameButtonKind::Restore, "Restore", MenuTop);
    ButtonClose = new TPictureButton("ButtonClose", frame::FrameButtonKind::Close, "Close", MenuTop);
    ButtonRestore->hide();
    row->addWidget(ButtonHelp);
    row->addWidget(ButtonResizeApp);
    row->addSpacing(10);
    for (QWidget* button : {ButtonMinimize, ButtonMaximize, ButtonRestore, ButtonClose})
        row->addWidget(button);

    connect(ButtonHelp, &TPictureButton::clicked, this, [this] { ButtonHelpClick(); });
    connect(ButtonResizeApp, &TPictureButton::Released, this, [this](QPoint at) { ButtonResizeAppMouseUp(at); });
    connect(ButtonMinimize, &TPictureButton::clicked, this, [this] { ButtonMinimizeClick(); });
    connect(ButtonMaximize, &TPictureButton::clicked, this, [this] { ButtonMaximizeClick(); });
    connect(ButtonRestore, &TPictureButton::clicked, this, [this] { ButtonMaximizeClick(); });
    connect(ButtonClose, &TPictureButton::clicked, this, [this] { ButtonCloseClick(); });
    connect(MenuTop, &TFramePanel::MouseDown, this, [this](Qt::MouseButton, Qt::MouseButtons, Qt::KeyboardModifiers,
                                                          QPoint at) { MenuTopMouseDown(at); });
    connect(MenuTop, &TFramePanel::MouseMove, this,
            [this](Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, QPoint at) {
                MenuTopMouseMove(buttons, shift, at);
            });
    connect(MenuTop, &TFramePanel::MouseUp, this,
            [this](Qt::MouseButton, Qt::MouseButtons, Qt::KeyboardModifiers, QPoint at) { MenuTopMouseUp(at); });
    return MenuTop;
}

QWidget* TMainForm::BuildSectionColumn(QWidget* parent)
{
    auto* column = new TFramePanel("LMDBackPanel1", pictures::fpLMDBackPanel1, parent);
    column->setFixedWidth(pictures::SectionWidth + 2 * kSectionGap);
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(kSectionGap, kSectionGap, kSectionGap, kSectionGap);
    layout->setSpacing(kSectionGap);
    sectionColumn_ = column;
    const struct {
        const char* picture;
        const char* trigger;
        int first;
        int view;
        TSectionPicture** member;
        TSectionTrigger** triggerMember;
    } sections[] = {
        {"SectionDesktop", "SectionDesktopTrigger", pictures::spDesktop, 1, &SectionDesktop, &SectionDesktopTrigger},
        {"SectionCabinets", "SectionCabinetsTrigger", pictures::spCabinets, 9, &SectionCabinets,
         &SectionCabinetsTrigger},
        {"SectionSpill", "SectionSpillTrigger", pictures::spSpill, 13, &SectionSpill, &SectionSpillTrigger},
        {"SectionIO", "SectionIOTrigger", pictures::spInternetManager, 16, &SectionIO, &SectionIOTrigger},
    };
    for (const auto& s : sections) {
        auto* picture = new TSectionPicture(s.picture, s.first, column);
        auto* trigger = new TSectionTrigger(s.trigger, s.view, picture);
        connect(trigger, &TSectionTrigger::MouseEnter, this, [this](TSectionTrigger* t) { SectionTriggerMouseEnter(t); });
        connect(trigger, &TSectionTrigger::MouseExit, this, [this](TSectionTrigger* t) { SectionTriggerMouseExit(t); });
        connect(trigger, &TSectionTrigger::MouseMove, this,
                [this](TSectionTrigger* t, int x, int y) { SectionTriggerMouseMove(t, x, y); });
        connect(trigger, &TSectionTrigger::MouseUp, this,
                [this](TSectionTrigger* t, Qt::MouseButton, QPoint at) { SectionTriggerMouseUp(t, at); });
        layout->addWidget(picture);
        *s.member = picture;
        *s.triggerMember = trigger;
    }
    layout->addStretch();
    KelvoAddins = new frame::TAnimation("KelvoAddins", pictures::KelvoAddinsFrames(), 180, column);
    KelvoAddins->setToolTip("Kelvo Add-Ins");
    KelvoAddins->setCursor(Qt::PointingHandCursor);
    connect(KelvoAddins, &frame::TAnimation::Clicked, this, [this] { KelvoAddinsClick(); });
    layout->addWidget(KelvoAddins, 0, Qt::AlignHCenter);
    return column;
}

QWidget* TMainForm::BuildMenuStrip(QWidget* parent)
{
    auto* panel = new TFramePanel("MenuPanel", pictures::fpMenuPanel, parent);
    panel->setFixedHeight(30);
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* left = new TFramePanel("MenuLeft", pictures::fpMenuLeft, panel);
    left->setFixedWidth(16);
    MenuCenter = new TFramePanel("MenuCenter", pictures::fpMenuCenter, panel);
    auto* right = new TFramePanel("MenuRight", pictures::fpMenuRight, panel);
    right->setFixedWidth(16);
    row->addWidget(left);
    row->addWidget(MenuCenter, 1);
    row->addWidget(right);
    auto* inside = new QHBoxLayout(MenuCenter);
    inside->setContentsMargins(0, 0, 0, 0);
    MenuCenterMenu = new QWidget(MenuCenter);
    MenuCenterMenu->setObjectName("MenuCenterMenu");
    inside->addWidget(MenuCenterMenu);

    const struct {
        const char* name;
        const char* caption;
        TMenuStripButton** member;
        QMenu* popup;
    } buttons[] = {
        {"File2", "Desktop", &File2, PopupDesktop},
        {"Cabinets2", "Cabinets", &Cabinets2, PopupCabinets},
        {"Spill2", "Spill", &Spill2, PopupSpill},
        {"InternetManager2", "Internet Manager", &InternetManager2, views_->IO().PopupInternetManager},
        {"Settings2", "Settings", &Settings2, PopupSettings},
        {"Bench2", "Bench", &Bench2, PopupBench},
        {"Favorites2", "Favorites", &Favorites2, PopupFavorites},
        {"Microsoft2", "Windows", &Microsoft2, PopupMicrosoft},
        {"Search2", "Search for .......", &Search2, PopupSearch},
        {"Plugins", "Plug-ins", &Plugins, PopupPlugins},
        {"Help2", "Help", &Help2, PopupHelp},
    };
    for (const auto& b : buttons) {
        auto* button = new TMenuStripButton(b.name, b.caption, MenuCenterMenu);
        button->SetPopupMenu(b.popup);
        connect(button, &TMenuStripButton::clicked, this, [this, button] { MainMenuClick(button); });
        *b.member = button;
    }
    menuStripOverflow_ = new frame::TMenuStripOverflow(*MenuCenterMenu);
    PlaceMenuStrip(ViewId::Desktop);
    return panel;
}

QWidget* TMainForm::BuildCommandBar(QWidget* parent)
{
    auto* bar = new TFramePanel("CommandBar", pictures::fpMenuPanel, parent);
    bar->setFixedHeight(30);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(2, 0, 6, 0);
    row->setSpacing(0);
    row->addWidget(views_->Desktop().BuildCommandArea(bar));
    // The areas of the late views (cabinets, shell folder, spill, maps) join
    // it when those views are built (PlaceLateViews).
    row->addWidget(views_->IO().BuildCommandArea(bar));
    row->addStretch();
    commandRow_ = row;
    ButtonUpOneLevel = frame::ToolButton(bar, "ButtonUpOneLevel", pictures::biUpOneLevel, "Up One Level");
    row->addWidget(ButtonUpOneLevel);
    connect(ButtonUpOneLevel, &QToolButton::clicked, this, [this] { ButtonUpOneLevelClick(); });
    return bar;
}

QWidget* TMainForm::BuildStatusBar()
{
    auto* status = new QWidget(this);
    status->setObjectName("StatusBar1");
    status->setFixedHeight(20);
    auto* row = new QHBoxLayout(status);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto* center = new TFramePanel("StatusBarCenter", pictures::fpStatusBarCenter, status);
    auto* message = new QHBoxLayout(center);
    message->setContentsMargins(8, 0, 8, 0);
    StatusBar1Message = new QLabel(center);
    StatusBar1Message->setObjectName("StatusBar1Message");
    message->addWidget(StatusBar1Message);
    row->addWidget(center, 1);
    // The panel picture's left edge is the separator; tiled wider it would cut through the version text.
    auto* separator = new TFramePanel("StatusBarSeparator", pictures::fpStatusBarRight, status);
    separator->setFixedWidth(2);
    row->addWidget(separator);
    auto* right = new TFramePanel("StatusBarRight", pictures::fpStatusBarCenter, status);
    right->setFixedWidth(148);
    auto* version = new QHBoxLayout(right);
    version->setContentsMargins(10, 0, 6, 0);
    StatusBar1Version = new QLabel(right);
    StatusBar1Version->setObjectName("StatusBar1Version");
    version->addWidget(StatusBar1Version);
    row->addWidget(right);

    LMDBackPanel2 = new TFramePanel("LMDBackPanel2", pictures::fpStatusBarRight, status);
    LMDBackPanel2->setFixedWidth(20);
    LMDBackPanel2->setCursor(Qt::SizeFDiagCursor);
    auto* grip = new QLabel(LMDBackPanel2);
    grip->setObjectName("ResizeGrip");
    grip->setPixmap(pictures::ResizeGrip());
    grip->setAttribute(Qt::WA_TransparentForMouseEvents);
    grip->setGeometry(3, 3, 16, 16);
    row->addWidget(LMDBackPanel2);
    connect(LMDBackPanel2, &TFramePanel::MouseDown, this,
            [this](Qt::MouseButton, Qt::MouseButtons, Qt::KeyboardModifiers, QPoint at) { MenuTopMouseDown(at); });
    connect(LMDBackPanel2, &TFramePanel::MouseMove, this,
            [this](Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, QPoint at) {
                LMDBackPanel2MouseMove(buttons, shift, at);
            });
    connect(LMDBackPanel2, &TFramePanel::MouseUp, this,
            [this](Qt::MouseButton, Qt::MouseButtons, Qt::KeyboardModifiers, QPoint at) { LMDBackPanel2MouseUp(at); });
    return status;
}

QSize TMainForm::ClientSize() const { return size() - QSize(2 * kBorder, 2 * kBorder); }

void TMainForm::SetClientWidth(int width) { resize(width + 2 * kBorder, height()); }

void TMainForm::SetClientHeight(int height) { resize(width(), height + 2 * kBorder); }

int TMainForm::MainHeight() const { return BackgroundMin->minimumHeight(); }

void TMainForm::SetMainHeight(int height)
{
    // A stored height below the least (one saved at another scale, an old
    // setting) is raised to it; one above the room is held lower by the window.
    mainHeight_ = std::max(MinimumMainHeight(), height);
    LimitMainHeight();
}

void TMainForm::SetPanelWidths(int cabinet, int spill, int map)
{
    panelWidths_ = TPanelWidths{cabinet, spill, map};
    if (views_->LateViewsReady()) {
        views_->Cabinets().SetTilePanelWidth(cabinet);
        views_->Spill().SetTilePanelWidth(spill);
        views_->Maps().SetListPanelWidth(map);
    }
}

int TMainForm::MinimumMainHeight() const
{
    // The four section pictures close together, or the views' bars over the least page.
    const int sections = 4 * pictures::SectionHeight + 5 * kCompactSectionGap;
    return std::max(sections, kViewBars + kMinimumPage);
}

int TMainForm::MinimumBenchHeight() const
{
    // The strip at the bench's top, the top of the row where items arrive,
    // the item's picture and its caption lines in the bench's font.
    const int line = std::max(kCaptionLineHeight, QFontMetrics(BenchPanel->font()).height());
    return BenchPanel->BenchTop->height() + kBenchRowTop + kBenchItemHeight + kBenchCaptionLines * line + 4;
}

int TMainForm::MinimumFrameHeight() const
{
    return 2 * kBorder + kTopStrip + kSizer + kStatusBar + MinimumMainHeight() + MinimumBenchHeight();
}

void TMainForm::FitSectionColumn(int height)
{
    auto* layout = static_cast<QVBoxLayout*>(sectionColumn_->layout());
    const int full = 4 * pictures::SectionHeight + 6 * kSectionGap + KelvoAddins->sizeHint().height();
    const int gap = height >= full ? kSectionGap : kCompactSectionGap;
    layout->setContentsMargins(kSectionGap, gap, kSectionGap, gap);
    layout->setSpacing(gap);
    // The add-ins are also in the settings menu; the button gives way to the sections.
    KelvoAddins->setVisible(height >= full);
}

void TMainForm::LimitMainHeight()
{
    // The upper part leaves room for the top strip, a whole row of the bench
    // and the status bar, and never gets shorter than its section pictures.
    // A window too short for both (a screen smaller than the window's least
    // size) keeps the section pictures whole.
    const int least = MinimumMainHeight();
    const int room = std::max(least, height() - MinimumFrameHeight() + least);
    const int upper = std::clamp(mainHeight_, least, room);
    BackgroundMin->setFixedHeight(upper);
    FitSectionColumn(upper);
    benchSizer_->SetLimits(least, room);
}

void TMainForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (BackgroundMin && BenchPanel)
        LimitMainHeight();
}

void TMainForm::BroadcastChange(int tag)
{
    if (Desk.ChangeNotifyMessage)
        Desk.Bus().Broadcast(Desk.ChangeNotifyMessage, static_cast<platform::winmsg::WParam>(handle_), tag);
}

void TMainForm::ListenToStore()
{
    connect(&Desk.Data(), &TCab_Data::RecordChanged, this, &TMainForm::BroadcastChange);
    connect(&Desk.Events(), &TStoreEvents::LogLineWritten, this, &TMainForm::LogLineAdded);
    connect(&Desk.Events(), &TStoreEvents::StatusMessage, this, &TMainForm::ShowStatusMessage);
    connect(&Desk.Events(), &TStoreEvents::StatusNote, this, &TMainForm::ShowStatusNote);
}


void TMainForm::LogLineAdded(const std::string& line)
{
    if (ActivityLog)
        ActivityLog->AppendLine(QString::fromStdString(line));
}

void TMainForm::ShowStatusMessage(const std::string& message)
{
    StatusBar1Message->setText(QString::fromStdString(message));
    RepaintStatus();
    // A running timer is not restarted: the label is emptied 500 ms after the first of several messages.
    if (!StatusTimer->isActive())
        StatusTimer->start();
}

void TMainForm::ShowStatusNote(const std::string& note)
{
    // A note stays until the next status text: a running timer would empty it.
    StatusTimer->stop();
    StatusBar1Message->setText(QString::fromStdString(note));
    RepaintStatus();
}

void TMainForm::RepaintStatus()
{
    const auto now = std::chrono::steady_clock::now();
    if (now - statusPainted_ < std::chrono::milliseconds(50)) {
        StatusBar1Message->update();
        return;
    }
    statusPainted_ = now;
    StatusBar1Message->repaint();
}

void TMainForm::StatusTimerTimer()
{
    StatusTimer->stop();
    StatusBar1Message->clear();
}

void TMainForm::SetSplashForm(TSplashForm* splash) { SplashForm = splash; }
