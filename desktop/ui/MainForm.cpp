#include "desktop/ui/MainForm.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QSystemTrayIcon>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>

#include "desktop/components/KelvoTreeView.h"
#include "desktop/store/Globals.h"
#include "desktop/ui/ActivityLogForm.h"
#include "platform/db/Session.h"
#include "platform/vcl/Application.h"

using desktop::components::TKelvoTreeView;

TMainForm* MainForm = nullptr;

namespace {

QWidget* Panel(QWidget* parent, const char* name)
{
    auto* panel = new QWidget(parent);
    panel->setObjectName(name);
    return panel;
}

TKelvoTreeView* Tree(QWidget* parent, const QString& name)
{
    auto* tree = new TKelvoTreeView(parent);
    tree->setObjectName(name);
    return tree;
}

}  // namespace

TMainForm::TMainForm(platform::db::TSession& session) : QWidget(nullptr), session_(session)
{
    setObjectName("MainForm");
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    resize(1436, 730);
    BuildFrame();
    BuildAppTimer();
    FormCreate();
}

TMainForm::~TMainForm()
{
    if (MainForm == this)
        MainForm = nullptr;
}

void TMainForm::BuildFrame()
{
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(1, 1, 1, 1);
    root->setSpacing(0);

    // Top strip: the caption and the frame buttons.
    auto* menuTop = Panel(this, "MenuTop");
    menuTop->setFixedHeight(26);
    auto* top = new QHBoxLayout(menuTop);
    top->setContentsMargins(8, 0, 4, 0);
    auto* caption = new QLabel(menuTop);
    caption->setObjectName("Caption");
    top->addWidget(caption);
    top->addStretch();
    auto frameButton = [&](const char* name, const char* text, auto handler) {
        auto* button = new QPushButton(text, menuTop);
        button->setObjectName(name);
        button->setFlat(true);
        button->setFixedSize(26, 22);
        connect(button, &QPushButton::clicked, this, handler);
        top->addWidget(button);
        return button;
    };
    frameButton("ButtonMinimize", "_", [this] { showMinimized(); });
    frameButton("ButtonMaximize", "[]", [this] { isMaximized() ? showNormal() : showMaximized(); });
    frameButton("ButtonClose", "X", [this] { close(); });
    root->addWidget(menuTop);

    // The upper part: the notebook of views.
    BackgroundMin = Panel(this, "BackgroundMin");
    auto* upper = new QHBoxLayout(BackgroundMin);
    upper->setContentsMargins(0, 0, 0, 0);
    _Notebook = new QStackedWidget(BackgroundMin);
    _Notebook->setObjectName("_Notebook");
    const char* pages[] = {"Desktop", "Windows", "Cabinets", "Page3", "HelpPage", "NE", "Search",
                           "Maps", "SpillConfigurations", "CabinetConfigurations", "Google", "IO", "Benches"};
    for (const char* name : pages)
        _Notebook->addWidget(Panel(_Notebook, name));
    upper->addWidget(_Notebook);
    root->addWidget(BackgroundMin, 1);

    // Desktop page: the page tabs.
    QWidget* desktopPage = _Notebook->widget(0);
    auto* desktopLayout = new QVBoxLayout(desktopPage);
    desktopLayout->setContentsMargins(0, 0, 0, 0);
    TabControlKelvo = new QTabBar(desktopPage);
    TabControlKelvo->setObjectName("TabControlKelvo");
    desktopLayout->addWidget(TabControlKelvo);
    desktopLayout->addWidget(Panel(desktopPage, "DesktopArea"), 1);
    CreateShortcuts = new QComboBox(desktopPage);
    CreateShortcuts->setObjectName("CreateShortcuts");
    CreateShortcuts->addItems({"Always ask me", "Move my files/folders", "Make shortcuts", "Copy files/folders"});
    CreateShortcuts->hide();
    ButtonLineSelector = new QComboBox(desktopPage);
    ButtonLineSelector->setObjectName("ButtonLineSelector");
    ButtonLineSelector->addItems({"Straight", "End Head", "Begin Head", "Double Head"});
    ButtonLineSelector->hide();

    // Cabinet page: cabinet tabs, the cabinet tree and the tile panel.
    QWidget* cabinetPage = _Notebook->widget(2);
    auto* cabinetLayout = new QVBoxLayout(cabinetPage);
    cabinetLayout->setContentsMargins(0, 0, 0, 0);
    TabControlCabinets = new QTabBar(cabinetPage);
    TabControlCabinets->setObjectName("TabControlCabinets");
    cabinetLayout->addWidget(TabControlCabinets);
    auto* cabinetBody = new QHBoxLayout;
    CabTree = Tree(cabinetPage, "CabTree");
    cabinetBody->addWidget(CabTree, 1);
    CabTileBackPanel = Panel(cabinetPage, "CabTileBackPanel");
    CabTileBackPanel->setFixedWidth(240);
    cabinetBody->addWidget(CabTileBackPanel);
    cabinetLayout->addLayout(cabinetBody, 1);

    // Cabinet configuration page: twelve panels with their trees.
    QWidget* configPage = _Notebook->widget(9);
    for (int i = 0; i < 12; ++i) {
        CabConfigTree[i] = Tree(configPage, QString("CabConfigTree%1").arg(i + 1));
        CabConfigTree[i]->hide();
    }
    // Spill page: the trees of the five spill lines (shown in the local-tree window).
    QWidget* spillPage = _Notebook->widget(8);
    for (int i = 0; i < 5; ++i) {
        SpillTree[i] = Tree(spillPage, QString("SpillTree%1").arg(i + 1));
        SpillTree[i]->hide();
    }
    SpillTileBackPanel = Panel(spillPage, "SpillTileBackPanel");
    BackgroundMapFileList = Panel(_Notebook->widget(7), "BackgroundMapFileList");

    // The bench.
    PanelBench = Panel(this, "PanelBench");
    PanelBench->setFixedHeight(96);
    auto* benchLayout = new QVBoxLayout(PanelBench);
    benchLayout->setContentsMargins(0, 0, 0, 0);
    BenchMain = Panel(PanelBench, "BenchMain");
    benchLayout->addWidget(BenchMain);
    root->addWidget(PanelBench);

    // Status bar.
    auto* status = Panel(this, "StatusBar1");
    status->setFixedHeight(22);
    auto* statusLayout = new QHBoxLayout(status);
    statusLayout->setContentsMargins(8, 0, 8, 0);
    StatusBar1Message = new QLabel(status);
    StatusBar1Message->setObjectName("StatusBar1Message");
    statusLayout->addWidget(StatusBar1Message, 1);
    StatusBar1Version = new QLabel(status);
    StatusBar1Version->setObjectName("StatusBar1Version");
    statusLayout->addWidget(StatusBar1Version);
    root->addWidget(status);

    // Menus.
    PopupPlugins = new QMenu(this);
    PopupPlugins->setObjectName("PopupPlugins");
    PopupPlugins->addSeparator();
    HiddenMenu = new QMenu(this);
    HiddenMenu->setObjectName("HiddenMenu");
    connect(HiddenMenu->addAction("Move To top left"), &QAction::triggered, this, [this] { MoveTotopleft1Click(); });
    connect(HiddenMenu->addAction("Center"), &QAction::triggered, this, [this] { Center1Click(); });
    WindowsViewMenu = new QMenu(this);
    WindowsViewMenu->setObjectName("PopupWindows");
    const char* styles[] = {"Large Icons", "Small Icons", "List", "Details"};
    for (int i = 0; i < 4; ++i) {
        Win[i] = WindowsViewMenu->addAction(styles[i]);
        Win[i]->setObjectName(QString("Win%1").arg(i + 1));
        Win[i]->setCheckable(true);
    }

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

void TMainForm::BroadcastChange(int tag)
{
    if (bus_ && ChangeNotifyMessage)
        bus_->Broadcast(ChangeNotifyMessage, static_cast<platform::winmsg::WParam>(handle_), tag);
}

void TMainForm::FillAddressCache()
{
    // FillAddressCache of the cabinet view fills DbGridAddress here.
}

void TMainForm::ProcessMessages() { platform::vcl::ProcessMessages(); }

void TMainForm::LogLineAdded(const std::string& line)
{
    if (ActivityLog)
        ActivityLog->AppendLine(QString::fromStdString(line));
}

void TMainForm::ShowStatusMessage(const std::string& message)
{
    StatusBar1Message->setText(QString::fromStdString(message));
    StatusBar1Message->repaint();
    // A running timer is not restarted: the label is emptied 500 ms after the first of several messages.
    if (!StatusTimer->isActive())
        StatusTimer->start();
}

void TMainForm::StatusTimerTimer()
{
    StatusTimer->stop();
    StatusBar1Message->clear();
}
