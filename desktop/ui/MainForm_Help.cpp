// TMainForm: the help page, the about box, the settings dialog ("Application
// Defaults"), the add-ins commands and the activity-log window.
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextBrowser>
#include <QUrl>

#include <fstream>

#include "desktop/store/Desktop.h"
#include "desktop/ui/ActivityLogForm.h"
#include "desktop/ui/MainForm.h"
#include "desktop/ui/SettingsForm.h"
#include "desktop/ui/frame/AboutBox.h"
#include "desktop/ui/views/HelpPage.h"
#include "platform/paths/Paths.h"
#include "platform/shell/Programs.h"
#include "platform/shell/Starter.h"
#include "platform/vcl/Dialogs.h"

namespace paths = platform::paths;

namespace {

constexpr int kHelpPage = 4;
// The snap-to-grid steps of the settings dialog's list, by item.
constexpr int kSnapSteps[] = {0, 12, 24, 48, 96};

QUrl HelpFile(const std::string& file, const QString& topic = {})
{
    QUrl url = QUrl::fromLocalFile(QString::fromStdString(file));
    if (!topic.isEmpty())
        url.setFragment(topic);
    return url;
}

}  // namespace

void TMainForm::ButtonHelpClick()
{
    _Notebook->setCurrentIndex(kHelpPage);
    if (HelpPageLoaded)
        return;
    HelpPageLoaded = true;
    const std::string folder = paths::Join(Desk.StartFolder, "Help");
    const std::string file = paths::Join(folder, "index.html");
    if (!paths::FileExists(file)) {
        paths::CreateFolder(folder);
        std::ofstream out(file, std::ios::binary);
        for (const QString& line : views::THelpPage::DefaultHelpLines())
            out << line.toStdString() << "\r\n";
    }
    QTextBrowser* browser = HelpPage->WebBrowser;
    if (paths::FileExists(file) && browser->source() == HelpFile(file))
        browser->reload();
    else if (paths::FileExists(file))
        browser->setSource(HelpFile(file));
    else
        browser->setHtml(views::THelpPage::DefaultHelpLines().join('\n'));
}

void TMainForm::Contents1Click()
{
    // The help of this program is its help page; its contents are at the top.
    ButtonHelpClick();
    HelpPage->WebBrowser->verticalScrollBar()->setValue(0);
}

void TMainForm::KelvoAddinsClick()
{
    // The topic "Subdocuments" of the help.
    ButtonHelpClick();
    HelpPage->WebBrowser->scrollToAnchor("Subdocuments");
}

void TMainForm::HelpAboutItemClick()
{
    frame::TAboutBox about(this);
    about.exec();
}

void TMainForm::ShowActivityLog1Click()
{
    if (!ActivityLog)
        return;
    ActivityLog->show();
    ActivityLog->raise();
}

void TMainForm::KelvoAddIns1Click()
{
    const std::string programs = paths::Join(Desk.StartFolder, "Programs");
    const std::string installer = platform::shell::ProgramFile(paths::Join(programs, "PexoLink.exe"));
    if (!paths::FileExists(installer)) {
        platform::vcl::ShowMessage("Could not locate the installation file");
        return;
    }
    platform::shell::StartProgram(installer, {}, programs);
}

void TMainForm::Settings1Click()
{
    if (!SettingsForm)
        return;
    TSettingsForm& dialog = *SettingsForm;
    // ClearDeskSelection (desk items) deselects every desk item here.
    // The page of the view shown.
    switch (_Notebook->currentIndex()) {
    case 0: dialog.SettingPages->setCurrentIndex(0); break;
    case 2: dialog.SettingPages->setCurrentIndex(1); break;
    case 8: dialog.SettingPages->setCurrentIndex(2); break;
    default: break;
    }
    // The controls from the setting variables. Choosing a location runs its
    // click, as choosing it in the dialog does.
    TSettingValues& v = Desk.SettingVars;
    dialog.OpenFolder->setChecked(v.HideFolder);
    dialog.CascadeDragnDrop->setChecked(v.CascadeDrop);
    dialog.ShowImages->setChecked(v.ShowImages);
    TSettingsForm::SetItemIndex(dialog.DesktopTabLocation, v.Desktop_Location);
    dialog.DesktopTabLocationClick();
    TSettingsForm::SetItemIndex(dialog.DesktopTabStyle, v.Desktop_Style);
    TSettingsForm::SetItemIndex(dialog.CabinetTabLocation, v.Cabinet_Location);
    dialog.CabinetTabLocationClick();
    TSettingsForm::SetItemIndex(dialog.CabinetTabStyle, v.Cabinet_Style);
    for (int i = 0; i < 5; ++i)
        if (kSnapSteps[i] == v.SnapStep)
            dialog.SnapSize->setCurrentIndex(i);
    dialog.ConnPoints->setCurrentIndex(v.ConnectionPoints ? 0 : 1);
    dialog.CabDepth->setCurrentIndex(0);
    dialog.VideoPreviewDepth->setCurrentIndex(v.SpillVideoDepth);
    // Anything but OK changes nothing.
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The answers.
    v.Desktop_Location = TSettingsForm::ItemIndex(dialog.DesktopTabLocation);
    v.Desktop_Style = TSettingsForm::ItemIndex(dialog.DesktopTabStyle);
    v.Cabinet_Location = TSettingsForm::ItemIndex(dialog.CabinetTabLocation);
    v.Cabinet_Style = TSettingsForm::ItemIndex(dialog.CabinetTabStyle);
    if (dialog.SnapSize->currentIndex() >= 0)
        v.SnapStep = kSnapSteps[dialog.SnapSize->currentIndex()];
    v.ConnectionPoints = dialog.ConnPoints->currentIndex() == 0;
    v.SpillVideoDepth = dialog.VideoPreviewDepth->currentIndex();
    ApplyTabStyles();
    v.HideFolder = dialog.OpenFolder->isChecked();
    v.CascadeDrop = dialog.CascadeDragnDrop->isChecked();
    v.ShowImages = dialog.ShowImages->isChecked();
}
