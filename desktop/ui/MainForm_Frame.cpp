// TMainForm: the view switch, the menu strip, the section pictures, the frame
// buttons, dragging and sizing the window by its frame, and the tab and shell
// view styles.
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QStackedWidget>
#include <QToolButton>

#include "desktop/components/KelvoTreeView.h"
#include "desktop/components/pictures/Pictures.h"
#include "desktop/store/DataModule_Cabinets.h"
#include "desktop/ui/views/DeskMenus.h"
#include "desktop/store/Desktop.h"
#include "desktop/ui/trees/StringGridFunctions.h"
#include "desktop/store/NERows.h"
#include "desktop/ui/trees/NETrees.h"
#include "desktop/ui/MainForm.h"
#include "desktop/ui/frame/FrameControls.h"
#include "desktop/ui/frame/MenuStripOverflow.h"
#include "desktop/ui/frame/ShellDropTarget.h"
#include "desktop/ui/views/CabinetPage.h"
#include "desktop/ui/views/DesktopPage.h"
#include "desktop/ui/views/IOPage.h"
#include "desktop/ui/views/MapsPage.h"
#include "desktop/ui/views/NEMapPage.h"
#include "desktop/ui/views/ShellListView.h"
#include "desktop/ui/views/ShellPage.h"
#include "desktop/ui/views/SpillPage.h"
#include "desktop/ui/wizards/LocalTree.h"
#include "platform/paths/Paths.h"
#include "desktop/ui/trees/DeskViews.h"

#include <array>
#include <utility>

namespace pictures = desktop::pictures;
using frame::TSectionTrigger;


namespace {

// What each section picture shows and says.
struct Section {
    frame::TSectionPicture* picture;
    int first;  // its first picture: normal, then current view, menu strip, go-to area
    int page;
    const char* goTo;
    const char* menu;
    const char* open;
};

}  // namespace

std::vector<views::TView*> TMainForm::Views() const { return views_->Views(); }

void TMainForm::SwitchView(ViewId view)
{
    // Any view but the desktop may be one of the late views, or show their parts.
    if (view != ViewId::Desktop)
        views_->BuildLateViews();
    currentView_ = static_cast<int>(view);
    // Every change of view hides the local-tree window.
    views_->LocalTree().hide();
    PlaceMenuStrip(view);

    // The popup menus of the section pictures: the view's own menu on its section.
    SectionDesktopTrigger->SetPopupMenu(view == ViewId::Desktop ? PopupDesktop : Desktops2);
    SectionCabinetsTrigger->SetPopupMenu(view == ViewId::Cabinets ? PopupCabinets : Configurations2);
    SectionSpillTrigger->SetPopupMenu(view == ViewId::Spill ? PopupSpill : Spills2);
    SectionIOTrigger->SetPopupMenu(view == ViewId::InternetManager ? views_->IO().PopupInternetManager : views_->IO().IO2);

    for (QToolButton* size : {views_->Desktop().ResetSize, views_->Desktop().MakeLarger, views_->Desktop().MakeSmaller})
        size->hide();
    ButtonUpOneLevel->setEnabled(IsShellView(view));
    views_->Desktop().ClearDeskSelection(false);

    // The menu items of one view.
    for (QAction* item : SpillViewItems) {
        item->setVisible(view == ViewId::Spill);
        item->setEnabled(view == ViewId::Spill);
    }
    for (QAction* item : CabinetViewItems)
        item->setVisible(view == ViewId::Cabinets);
    for (QAction* item : {SaveThisBench1, ManagemyBenches1})
        item->setEnabled(view == ViewId::BenchCommands);

    // The section pictures: the current view's in its current state.
    SectionDesktop->SetImageIndex(pictures::spDesktop);
    SectionCabinets->SetImageIndex(pictures::spCabinets);
    SectionSpill->SetImageIndex(pictures::spSpill);
    SectionIO->SetImageIndex(pictures::spInternetManager);
    switch (view) {
    case ViewId::Desktop: SectionDesktop->SetImageIndex(pictures::spDesktop + pictures::spCurrent); break;
    case ViewId::Cabinets: SectionCabinets->SetImageIndex(pictures::spCabinets + pictures::spCurrent); break;
    case ViewId::Spill: SectionSpill->SetImageIndex(pictures::spSpill + pictures::spCurrent); break;
    case ViewId::InternetManager:
        SectionIO->SetImageIndex(pictures::spInternetManager + pictures::spCurrent);
        break;
    default: break;
    }

    // The desktop leaves the shell folder view without a folder.
    // (A shell view not built yet has none.)
    if (view == ViewId::Desktop && views_->LateViewsReady())
        LeaveShellWithoutFolder();
    // Each view shows its command area while it should and is told whether it is shown.
    for (views::TView* each : Views())
        ShowViewState(*each, view);
}

void TMainForm::ShowViewState(views::TView& each, ViewId view)
{
    if (QWidget* area = each.CommandArea())
        area->setVisible(each.ShowsCommandArea(view));
    if (each.IsView(view)) {
        _Notebook->setCurrentIndex(each.NotebookPage());
        each.Activate(view);
    } else {
        each.Deactivate();
    }
}

void TMainForm::PlaceLateViews()
{
    views::TShellPage& shell = views_->Shell();
    views::TCabinetPage& cabinets = views_->Cabinets();
    views::TMapsPage& maps = views_->Maps();
    views::TSpillPage& spill = views_->Spill();
    // Their notebook pages take the places kept for them.
    PutInPlace(&shell, pgWindows);
    PutInPlace(&cabinets, pgCabinets);
    PutInPlace(&maps, pgMaps);
    PutInPlace(&spill, pgSpill);
    cabinets.setAutoFillBackground(true);
    maps.setAutoFillBackground(true);
    // Their command areas, in the bar's order: desktop, cabinets, shell
    // folder, spill, Internet Manager, maps.
    QWidget* bar = commandRow_->parentWidget();
    commandRow_->insertWidget(commandRow_->indexOf(views_->Desktop().CommandArea()) + 1, cabinets.BuildCommandArea(bar));
    commandRow_->insertWidget(commandRow_->indexOf(cabinets.CommandArea()) + 1,
                              shell.BuildCommandArea(bar, WindowsViewMenu));
    commandRow_->insertWidget(commandRow_->indexOf(shell.CommandArea()) + 1, spill.BuildCommandArea(bar));
    commandRow_->insertWidget(commandRow_->indexOf(views_->IO().CommandArea()) + 1, maps.BuildCommandArea(bar));
    // The refresh button belongs to the shell view's command area.
    ButtonRefresh = frame::ToolButton(shell.MenuWindows, "ButtonRefresh", pictures::biRefresh, "Refresh the Screen - F5");
    static_cast<QBoxLayout*>(shell.MenuWindows->layout())->insertWidget(1, ButtonRefresh);
    connect(ButtonRefresh, &QToolButton::clicked, this, [this] { ButtonRefreshClick(); });
    // The shell folder's popup is the Windows view menu, in the style its items chose.
    shell.DesktopView->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(shell.DesktopView, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        WindowsViewMenu->popup(views_->Shell().DesktopView->viewport()->mapToGlobal(at));
    });
    ApplyWindowsViewStyle();
    if (currentView_ == static_cast<int>(ViewId::Desktop))
        LeaveShellWithoutFolder();
    cabinets.WireCabinetMenu(cabinetMenuItems_.newCabinet, cabinetMenuItems_.renameCabinet,
                             cabinetMenuItems_.deleteCabinet, cabinetMenuItems_.clearPanels);
    if (panelWidths_) {
        cabinets.SetTilePanelWidth(panelWidths_->cabinet);
        spill.SetTilePanelWidth(panelWidths_->spill);
        maps.SetListPanelWidth(panelWidths_->map);
    }
}

void TMainForm::LeaveShellWithoutFolder()
{
    views_->Shell().DesktopView->setEnabled(false);
    views_->Shell().DesktopView->ShowNoFolder();
}

void TMainForm::PutInPlace(QWidget* page, int index)
{
    QWidget* place = _Notebook->widget(index);
    const bool shown = _Notebook->currentWidget() == place;
    _Notebook->insertWidget(index, page);
    _Notebook->removeWidget(place);
    delete place;
    if (shown)
        _Notebook->setCurrentIndex(index);
}

void TMainForm::ShowLateViews()
{
    // Their command areas shown, and the views told, as the view shown asks.
    for (views::TView* view : std::initializer_list<views::TView*>{&views_->Shell(), &views_->Cabinets(),
                                                                    &views_->Maps(), &views_->Spill()})
        ShowViewState(*view, static_cast<ViewId>(currentView_));
    if (!lateViewsStartDue_)
        return;
    try {
        StartLateViews();
    } catch (const std::exception& e) {
        FailLateStart(e.what());
    }
}

void TMainForm::PlaceMenuStrip(ViewId view)
{
    constexpr int top = 4;
    int x = 8;
    // The buttons placed, left to right: the ones that do not fit the strip
    // go into its overflow menu.
    std::vector<frame::TMenuStripButton*> placed;
    const auto place = [&](frame::TMenuStripButton* button) {
        button->move(x, top);
        x += button->width();
        placed.push_back(button);
    };
    const std::pair<frame::TMenuStripButton*, bool> sections[] = {{File2, view == ViewId::Desktop},
                                                                  {Cabinets2, view == ViewId::Cabinets},
                                                                  {Spill2, view == ViewId::Spill},
                                                                  {InternetManager2, view == ViewId::InternetManager}};
    for (const auto& [button, visible] : sections) {
        button->setVisible(visible);
        if (visible)
            place(button);
    }
    for (frame::TMenuStripButton* button : {Settings2, Bench2, Favorites2, Microsoft2, Search2})
        place(button);
    const bool plugins = platform::paths::DirectoryExists(pluginsFolder_);
    Plugins->setGeometry(x, top, plugins ? 71 : 0, Plugins->height());
    Plugins->setVisible(plugins);
    if (plugins)
        place(Plugins);
    place(Help2);
    menuStripOverflow_->Fit(std::move(placed));
}

void TMainForm::MainMenuClick(frame::TMenuStripButton* button)
{
    // Right below the button.
    if (QMenu* menu = button->PopupMenu())
        menu->popup(button->mapToGlobal(QPoint(0, button->height())));
}

// --- Frame buttons and dragging ------------------------------------------------

void TMainForm::ButtonMinimizeClick() { showMinimized(); }

void TMainForm::ButtonMaximizeClick()
{
    if (isMinimized())
        return;
    const bool maximize = !isMaximized();
    if (maximize)
        showMaximized();
    else
        showNormal();
    ButtonMaximize->setVisible(!maximize);
    ButtonRestore->setVisible(maximize);
}

void TMainForm::ButtonCloseClick() { close(); }

// Only a press on the strip or the grip itself starts a drag; moves and
// releases that come without one (a press that began elsewhere) do nothing.
void TMainForm::MenuTopMouseDown(const QPoint& global)
{
    dragPoint_ = global;
    framePressed_ = true;
}

void TMainForm::MenuTopMouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, const QPoint& global)
{
    if (!framePressed_ || buttons != Qt::LeftButton || shift != Qt::NoModifier)
        return;
    move(pos() + (global - dragPoint_));
    dragPoint_ = global;
}

void TMainForm::MenuTopMouseUp(const QPoint& global)
{
    if (!std::exchange(framePressed_, false))
        return;
    move(pos() + (global - dragPoint_));
    dragPoint_ = global;
}

void TMainForm::LMDBackPanel2MouseMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers shift, const QPoint& global)
{
    if (!framePressed_ || buttons != Qt::LeftButton || shift != Qt::NoModifier)
        return;
    const QPoint step = global - dragPoint_;
    resize(width() + step.x(), height() + step.y());
    dragPoint_ = global;
    resizeMode_ = 0;
}

void TMainForm::LMDBackPanel2MouseUp(const QPoint& global)
{
    if (!std::exchange(framePressed_, false))
        return;
    const QPoint step = global - dragPoint_;
    resize(width() + step.x(), height() + step.y());
    dragPoint_ = global;
}

void TMainForm::ButtonResizeAppMouseUp(const QPoint& global) { resize(global.x() - x(), global.y() - y()); }

// --- Section pictures ------------------------------------------------------------

namespace {

// `sections`: the desktop, cabinet, spill and Internet Manager section pictures.
Section SectionOf(const std::array<frame::TSectionPicture*, 4>& sections, const TSectionTrigger* trigger)
{
    switch (trigger->Tag()) {
    case 9:
        return {sections[1], pictures::spCabinets, TMainForm::pgCabinets, "Go to Cabinet", "Cabinet menu",
                "Open a saved Cabinet Configuration"};
    case 13:
        return {sections[2], pictures::spSpill, TMainForm::pgSpill, "Go to Spill", "Spill menu",
                "Open a saved Spill Configuration"};
    case 16:
        return {sections[3], pictures::spInternetManager, TMainForm::pgIO, "Go to Internet Manager", "Internet Manager menu",
                "Open a saved Browse Session"};
    default:
        return {sections[0], pictures::spDesktop, TMainForm::pgDesktop, "Go to Desktops", "Desktop menu",
                "Open a saved Desktop"};
    }
}

}  // namespace

void TMainForm::SectionTriggerMouseEnter(TSectionTrigger* trigger)
{
    const Section s = SectionOf({SectionDesktop, SectionCabinets, SectionSpill, SectionIO}, trigger);
    if (_Notebook->currentIndex() != s.page)
        s.picture->SetImageIndex(s.first + pictures::spGoTo);
}

void TMainForm::SectionTriggerMouseMove(TSectionTrigger* trigger, int x, int)
{
    const Section s = SectionOf({SectionDesktop, SectionCabinets, SectionSpill, SectionIO}, trigger);
    const bool shown = _Notebook->currentIndex() == s.page;
    if (x >= 25) {
        s.picture->SetImageIndex(s.first + pictures::spGoTo);
        trigger->setToolTip(shown ? QString() : s.goTo);
    } else {
        s.picture->SetImageIndex(s.first + pictures::spMenu);
        trigger->setToolTip(shown ? s.menu : s.open);
    }
}

void TMainForm::SectionTriggerMouseExit(TSectionTrigger* trigger)
{
    const Section s = SectionOf({SectionDesktop, SectionCabinets, SectionSpill, SectionIO}, trigger);
    const bool shown = _Notebook->currentIndex() == s.page;
    s.picture->SetImageIndex(s.first + (shown ? pictures::spCurrent : pictures::spNormal));
}

void TMainForm::SectionTriggerMouseUp(TSectionTrigger* trigger, const QPoint& global)
{
    const Section s = SectionOf({SectionDesktop, SectionCabinets, SectionSpill, SectionIO}, trigger);
    if (trigger->Tag() != 9 && views_->LateViewsReady())
        views_->Cabinets().Current_CConfig->hide();
    const bool shown = _Notebook->currentIndex() == s.page;
    if (s.picture->ImageIndex() == s.first + pictures::spMenu) {
        s.picture->SetImageIndex(s.first + (shown ? pictures::spCurrent : pictures::spNormal));
        if (QMenu* menu = trigger->PopupMenu())
            menu->popup(global);
    } else if (!shown) {
        SwitchView(trigger->Tag());
    }
}

// --- Tabs and the shell view -------------------------------------------------------

void TMainForm::ApplyTabStyles()
{
    views_->Desktop().SetTabStyle(Desk.SettingVars.Desktop_Location, Desk.SettingVars.Desktop_Style);
    // A cabinet view built later takes the style as it is started.
    if (views_->LateViewsReady())
        views_->Cabinets().SetTabStyle(Desk.SettingVars.Cabinet_Location, Desk.SettingVars.Cabinet_Style);
}

void TMainForm::ApplyWindowsViewStyle()
{
    // The last checked item wins; none checked leaves the style as it is.
    int style = -1;
    for (int i = 0; i < 4; ++i)
        if (Win[i]->isChecked())
            style = i;
    // A shell view not built yet takes it when it is built.
    if (style >= 0 && views_->LateViewsReady())
        views_->Shell().DesktopView->SetViewStyle(static_cast<TShellListView::TViewStyle>(style));
}

void TMainForm::Win4Click(QAction* item)
{
    item->setChecked(true);
    ApplyWindowsViewStyle();
}

void TMainForm::KelvoModeMenuClick(QAction* item) { SwitchView(MenuItemTag(item)); }

void TMainForm::ButtonUpOneLevelClick()
{
    // The button acts on the trees while the cabinet or spill view is shown, else on the shell folder view.
    const int page = _Notebook->currentIndex();
    if (page == pgSpill || page == pgCabinets)
        views_->Cabinets().UpOneLevelClick();
    else
        views_->Shell().DesktopView->UpOneLevel();
}

void TMainForm::ButtonRefreshClick()
{
    views_->Shell().DesktopView->setFocus();
    views_->Shell().DesktopView->Refresh();
}
