// TMainForm: loading the settings into the window's controls and saving them back.
#include <QAction>
#include <QComboBox>
#include <QGuiApplication>
#include <QScreen>
#include <QTabBar>

#include <algorithm>

#include "desktop/components/KelvoTreeView.h"
#include "desktop/store/Desktop.h"
#include "desktop/ui/trees/NETrees.h"
#include "desktop/store/SettingsFile.h"
#include "desktop/store/SettingsStore.h"
#include "desktop/ui/MainForm.h"
#include "desktop/ui/frame/WindowPlacement.h"
#include "desktop/ui/trees/DeskViews.h"
#include "desktop/ui/frame/BenchPanel.h"
#include "desktop/ui/views/CabinetPage.h"
#include "desktop/ui/views/DesktopPage.h"
#include "desktop/ui/views/MapsPage.h"
#include "desktop/ui/views/SpillPage.h"

int TMainForm::LoadSettings()
{
    // The values, with Left and Top kept on the desktop.
    QSize desktop(1024, 768);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        desktop = screen->virtualSize();
    const TSettingValues& v = LoadSettingValues(Desk, desktop.width(), desktop.height());
    // A size larger than the screen takes the screen's available area, and the window lies on it.
    // A size under the window's least (one saved at a larger scale) is raised to it; on a screen
    // too small for that least the window takes the screen.
    const QRect saved(v.Left, v.Top, v.Width, v.Height);
    const QRect available = frame::AvailableScreenArea(saved.topLeft());
    if (!available.isEmpty())
        setMinimumHeight(std::min(MinimumFrameHeight(), available.height()));
    setGeometry(frame::FitWindowToScreen(QRect(saved.topLeft(), saved.size().expandedTo(minimumSize())), available));
    views::TDesktopPage& page = views_->Desktop();
    page.CreateShortcuts->setCurrentIndex(v.CreateShortcuts);
    page.ButtonLineSelector->setCurrentIndex(v.Desktop_LineChoice);
    SetMainHeight(v.Main_Height);
    SetPanelWidths(v.Cabinet_Width, v.Spill_Width, v.Map_Width);
    // "My Pages" and "My Bench".
    EnsureSettingFolders(Desk);
    // The desktop pages as tabs ("Default" when there is none).
    EnsureDefaultDeskPage(Desk);
    while (page.TabControlKelvo->count() > 0)
        page.TabControlKelvo->removeTab(0);
    for (const std::string& name : LoadDeskPageNames(Desk))
        page.TabControlKelvo->addTab(QString::fromStdString(name));
    // The shell view style.
    for (int i = 0; i < 4; ++i)
        Win[i]->setChecked(i == v.Windows_Default);
    ApplyWindowsViewStyle();
    return v.LastPage;
}

void TMainForm::SaveSettings()
{
    TSettingValues v = Desk.SettingVars;
    const QRect bounds = geometry();
    v.Left = bounds.left();
    v.Top = bounds.top();
    v.Width = bounds.width();
    v.Height = bounds.height();
    const views::TDesktopPage& desktop = views_->Desktop();
    v.LastPage = desktop.TabControlKelvo->currentIndex() < 0 ? 0 : desktop.TabControlKelvo->currentIndex();
    v.CreateShortcuts = desktop.CreateShortcuts->currentIndex();
    v.Desktop_LineChoice = desktop.ButtonLineSelector->currentIndex();
    // The panels keep the sizes set or dragged, also on views not shown yet.
    v.Main_Height = MainHeight();
    v.Cabinet_Width = views_->Cabinets().CabTileBackPanel->minimumWidth();
    v.Spill_Width = views_->Spill().SpillTileBackPanel->minimumWidth();
    v.Map_Width = views_->Maps().BackgroundMapFileList->minimumWidth();
    v.Bench_Height = BenchPanel->height();
    // The last checked shell-view style wins; none checked writes nothing.
    v.Windows_Default = -1;
    for (int i = 0; i < 4; ++i)
        if (Win[i]->isChecked())
            v.Windows_Default = i;
    Desk.SettingVars = v;
    SaveSettingsText(Desk, v);

    std::array<int, 12> panels{};
    for (int n = 1; n <= 12; ++n)
        panels[n - 1] = views_->Cabinets().CabConfigTree[static_cast<size_t>(n - 1)]->NE_Id();
    SaveCabinetSectionsIni(Desk, panels);
}
