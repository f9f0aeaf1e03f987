/*
 * Builds the desktop context around a database session and creates the message bus on first use.
 * It also writes timestamped activity log lines to memory, to a file and to the store's events.
 */
#include "desktop/store/Desktop.h"


#include "desktop/store/DataModule_Cabinets.h"
#include "platform/paths/Paths.h"
#include "platform/shell/Starter.h"
#include "platform/vcl/DateTime.h"
#include "platform/vcl/Dialogs.h"
#include "platform/winmsg/MessageBus.h"

// data_ is declared after events_ and logFile_, so both already exist when the data module is
// built; its log callback captures this and never writes to the status bar.
TDesktop::TDesktop(platform::db::TSession& session)
    : session_(session),
      data_(std::make_unique<TCab_Data>(
          session, TDataModuleLinks{.events = events_,
                                    .settings = DesktopSettings,
                                    .log = [this](const std::string& message) { WriteLog(message, false); },
                                    .deskThumbnailsFolder = DeskThumbnailsFolder}))
{
}

TDesktop::~TDesktop() = default;

platform::vcl::DialogService& TDesktop::Dialogs() const { return platform::vcl::Dialogs(); }

platform::shell::Starter& TDesktop::Shell() const { return platform::shell::CurrentStarter(); }

platform::winmsg::MessageBus& TDesktop::Bus()
{
    // Created on the first call and kept for the life of the desktop.
    if (!bus_)
        bus_ = std::make_unique<platform::winmsg::MessageBus>();
    return *bus_;
}

void TDesktop::WriteLog(const std::string& message, bool showInStatusBar)
{
    std::string line = platform::vcl::FormatDateTime("[hh:nn:ss] ", platform::vcl::Now());
    line += message;
    // The stamped line goes to the list, the file and LogLineWritten, while the status bar gets
    // only the bare message.
    ActivityLogLines.push_back(line);
    // A test that drives the whole program reads the log from the file named
    // by KELVO_ACTIVITY_LOG, as it learns of the finished start-up from a file.
    logFile_.Write(line);
    emit events_.LogLineWritten(line);
    if (showInStatusBar)
        emit events_.StatusMessage(message);
}

void TDesktop::SetStartFolder(const std::string& folder)
{
    StartFolder = folder;
    // DeskThumbnailsFolder is built by appending to ThumbnailsFolder, so it always lies inside it;
    // the other folders are left as they were.
    ThumbnailsFolder = platform::paths::Join(folder, "Thumbnails/");
    DeskThumbnailsFolder = ThumbnailsFolder + "Desk/";
}
