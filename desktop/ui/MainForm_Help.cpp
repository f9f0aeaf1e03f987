// TMainForm: the help page, the about box, the settings dialog ("Application
// Defaults"), the add-ins commands, the activity-log window, the update
// check and the web search form.
#include <QLabel>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextBrowser>
#include <QUrl>

#include <fstream>

#include "desktop/store/Desktop.h"
#include "desktop/ui/ActivityLogForm.h"
#include "desktop/ui/MainForm.h"
#include "desktop/ui/views/DesktopPage.h"
#include "desktop/ui/GoogleForm.h"
#include "desktop/ui/SettingsForm.h"
#include "desktop/ui/views/TileCommands.h"
#include "desktop/ui/WebUpdate.h"
#include "desktop/ui/frame/AboutBox.h"
#include "desktop/ui/views/HelpPage.h"
#include "platform/paths/Paths.h"
#include "platform/shell/Programs.h"
#include "platform/shell/Starter.h"
#include "platform/vcl/Dialogs.h"

namespace paths = platform::paths;

namespace {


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
    views_->Help();  // made and placed when first opened
    _Notebook->setCurrentIndex(pgHelp);
    if (helpPageLoaded_)
        return;
    helpPageLoaded_ = true;
    const std::string folder = paths::Join(Desk.StartFolder, "Help");
    const std::string file = paths::Join(folder, "index.html");
    if (!paths::FileExists(file)) {
        paths::CreateFolder(folder);
        std::ofstream out(file, std::ios::binary);
        for (const QString& line : views::THelpPage::DefaultHelpLines())
            out << line.toStdString() << "\r\n";
    }
    QTextBrowser* browser = views_->Help().WebBrowser;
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
    views_->Help().WebBrowser->verticalScrollBar()->setValue(0);
}

void TMainForm::KelvoAddinsClick()
{
    // The topic "Subdocuments" of the help.
    ButtonHelpClick();
    views_->Help().WebBrowser->scrollToAnchor("Subdocuments");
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

std::string TMainForm::AddinsProgramsFolder() const { return paths::Join(Desk.StartFolder, "Programs"); }

std::string TMainForm::AddinsInstallerFile() const
{
    return platform::shell::ProgramFile(paths::Join(AddinsProgramsFolder(), "PexoLink.exe"));
}

void TMainForm::KelvoAddIns1Click()
{
    const std::string installer = AddinsInstallerFile();
    if (!paths::FileExists(installer)) {
        platform::vcl::ShowMessage("Could not locate the installation file");
        return;
    }
    if (!platform::shell::StartProgram(installer, {}, AddinsProgramsFolder()))
        platform::vcl::ShowMessage("The installation file could not be started");
}

void TMainForm::WebSearch1Click()
{
    if (!GoogleForm) {
        GoogleForm = new TGoogleForm(Desk, Desk.StartFolder, nullptr, this);
        connect(GoogleForm, &TGoogleForm::StatusLine, StatusBar1Message, &QLabel::setText);
        views_->TileCommands().AttachSharedHandlers(GoogleForm->GoogleGridTiles);
    }
    GoogleForm->show();
    GoogleForm->raise();
    GoogleForm->activateWindow();
}

void TMainForm::CheckforUpdates1Click()
{
    if (!WebUpdate)
        WebUpdate = new TWebUpdate(this);
    WebUpdate->exec();
}

void TMainForm::Settings1Click()
{
    // The dialog is made when first asked for, unless one was given.
    if (!SettingsForm)
        SettingsForm = new TSettingsForm(this);
    TSettingsForm& dialog = *SettingsForm;
    views_->Desktop().ClearDeskSelection(false);
    dialog.ShowPageOfView(_Notebook->currentIndex());
    dialog.FillFrom(Desk.SettingVars);
    // Anything but OK changes nothing.
    if (dialog.exec() != QDialog::Accepted)
        return;
    dialog.WriteInto(Desk.SettingVars);
    ApplyTabStyles();
    // Written at once, not only at the close, so that a crash keeps them.
    SaveSettingsOrSay();
}
