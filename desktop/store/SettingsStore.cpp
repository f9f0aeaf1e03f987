/*
 * Prepares what the desktop needs before its pages and settings are shown, and moves the settings
 * between the working text and the database. Saving writes the values into DesktopSettings first
 * and then copies that whole text into the DeskMisc row.
 */
#include "desktop/store/SettingsStore.h"

#include "desktop/store/ActivityLog.h"
#include "desktop/store/DataModule_Cabinets.h"
#include "desktop/store/Desktop.h"
#include "platform/paths/Paths.h"

namespace paths = platform::paths;

void EnsureSettingFolders(TDesktop& desk)
{
    paths::CreateFolder(paths::Join(desk.StartFolder, "My Pages"));
    paths::CreateFolder(paths::Join(desk.StartFolder, "My Bench"));
    // BenchFolder keeps a trailing slash, unlike the folders created above.
    desk.BenchFolder = paths::Join(desk.StartFolder, "My Bench/");
}

void EnsureDefaultDeskPage(TDesktop& desk)
{
    auto& pages = desk.Data().DeskPages;
    if (!pages.IsEmpty())
        return;
    pages.Append();
    pages.FieldByName("Id").SetAsInteger(desk.Data().NextDesktopId());
    pages.FieldByName("Page_Name").SetAsString("Default");
    pages.FieldByName("Order").SetAsInteger(1);
    pages.Post();
}

std::vector<std::string> LoadDeskPageNames(TDesktop& desk)
{
    std::vector<std::string> names;
    auto& pages = desk.Data().DeskPages;
    for (pages.First(); !pages.Eof(); pages.Next()) {
        if (pages.FieldByName("Id").AsInteger() == -1)
            continue;  // the bench's own row
        const std::string name = pages.FieldByName("Page_Name").AsString();
        // The name is listed even when the check below gives it no folder.
        names.push_back(name);
        // A page name that could leave "My Pages" gets no folder.
        if (!paths::IsSafeName(name))
            continue;
        const std::string folder = paths::Join(paths::Join(desk.StartFolder, "My Pages"), name);
        // The log line is written only for a folder that was missing and was then created.
        if (!paths::DirectoryExists(folder) && paths::CreateFolder(folder))
            WriteActivityLog(desk, "Created Directory: " + folder, true);
    }
    return names;
}

const TSettingValues& LoadSettingValues(TDesktop& desk, int desktopWidth, int desktopHeight)
{
    // The returned reference points into desk, so the next load overwrites what a caller holds.
    desk.SettingVars = ReadSettingValues(desk.DesktopSettings, desktopWidth, desktopHeight);
    return desk.SettingVars;
}

void SaveSettingsText(TDesktop& desk, const TSettingValues& values)
{
    WriteSettingValues(desk.DesktopSettings, values);
    // Lines for keys that are not in the key table stay in the saved text, because PutSettingStr
    // replaces matching lines in place.
    auto& misc = desk.Data().DeskMisc;
    misc.First();
    misc.Edit();
    misc.FieldByName("Settings").SetAsString(desk.DesktopSettings.Text());
    misc.Post();
}
