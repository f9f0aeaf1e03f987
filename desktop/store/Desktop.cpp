#include "desktop/store/Desktop.h"

#include "desktop/store/DataModule_Cabinets.h"
#include "platform/paths/Paths.h"
#include "platform/shell/Starter.h"
#include "platform/vcl/Dialogs.h"
#include "platform/winmsg/MessageBus.h"

TDesktop::TDesktop(platform::db::TSession& session)
    : session_(session), data_(std::make_unique<TCab_Data>(*this, session))
{
}

TDesktop::~TDesktop() = default;

platform::vcl::DialogService& TDesktop::Dialogs() const { return platform::vcl::Dialogs(); }

platform::shell::Starter& TDesktop::Shell() const { return platform::shell::CurrentStarter(); }

platform::winmsg::MessageBus& TDesktop::Bus()
{
    if (!bus_)
        bus_ = std::make_unique<platform::winmsg::MessageBus>();
    return *bus_;
}

void TDesktop::SetStartFolder(const std::string& folder)
{
    StartFolder = folder;
    ThumbnailsFolder = platform::paths::Join(folder, "Thumbnails/");
    DeskThumbnailsFolder = ThumbnailsFolder + "Desk/";
}
