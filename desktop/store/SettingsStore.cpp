#include "desktop/store/SettingsStore.h"

#include "desktop/store/ActivityLog.h"
#include "desktop/store/DataModule_Cabinets.h"
#include "desktop/store/Globals.h"
#include "platform/paths/Paths.h"

namespace paths = platform::paths;

void EnsureSettingFolders()
{
    paths::CreateFolder(paths::Join(StartFolder, "My Pages"));
    paths::CreateFolder(paths::Join(StartFolder, "My Bench"));
    BenchFolder = paths::Join(StartFolder, "My Bench/");
}

void EnsureDefaultDeskPage()
{
    auto& pages = Cab_Data->DeskPages;
    if (!pages.IsEmpty())
        return;
    pages.Append();
    pages.FieldByName("Id").SetAsInteger(Cab_Data->NextDesktopId());
    pages.FieldByName("Page_Name").SetAsString("Default");
    pages.FieldByName("Order").SetAsInteger(1);
    pages.Post();
}

std::vector<std::string> LoadDeskPageNames()
{
    std::vector<std::string> names;
    auto& pages = Cab_Data->DeskPages;
    for (pages.First(); !pages.Eof(); pages.Next()) {
        if (pages.FieldByName("Id").AsInteger() == -1)
            continue;  // the bench's own row
        const std::string name = pages.FieldByName("Page_Name").AsString();
        names.push_back(name);
        // A page name that could leave "My Pages" gets no folder.
        if (!paths::IsSafeName(name))
            continue;
        const std::string folder = paths::Join(paths::Join(StartFolder, "My Pages"), name);
        if (!paths::DirectoryExists(folder) && paths::CreateFolder(folder))
            WriteActivityLog("Created Directory: " + folder, true);
    }
    return names;
}

const TSettingValues& LoadSettingValues(int desktopWidth, int desktopHeight)
{
    SettingVars = ReadSettingValues(DesktopSettings, desktopWidth, desktopHeight);
    return SettingVars;
}

void SaveSettingsText(const TSettingValues& values)
{
    WriteSettingValues(DesktopSettings, values);
    auto& misc = Cab_Data->DeskMisc;
    misc.First();
    misc.Edit();
    misc.FieldByName("Settings").SetAsString(DesktopSettings.Text());
    misc.Post();
}
