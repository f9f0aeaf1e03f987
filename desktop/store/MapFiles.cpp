/*
 * Lists the map drawing files of a folder and keeps the per-page flags of the shape tool's
 * one-time hint in an ini file. ListMapFiles reads the folder's entries, sorted by name without
 * regard to case, keeps the ones ending in the map extension, and turns each into a name, a
 * modification date and a full path. FindMapFile looks a path up in that list. The hint functions
 * read and write the key "Show" of the section "Hint_<page>"; the overloads that take a TDesktop
 * use the ini file in its start folder.
 */
#include "desktop/store/MapFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

#include "desktop/store/Desktop.h"
#include "platform/ini/IniFile.h"
#include "platform/paths/Paths.h"

namespace paths = platform::paths;

namespace {

constexpr const char* kMapExtension = ".kelvopmap";

// Each page has its own section: page 3 gives "Hint_3".
std::string HintSection(int page) { return "Hint_" + std::to_string(page); }

}  // namespace

std::string MapsFolder(const TDesktop& desk) { return paths::Join(desk.InstallRootFolder, "Backups"); }

std::vector<TMapFile> ListMapFiles(const std::string& folder)
{
    std::vector<TMapFile> maps;
    const QDir dir(QString::fromStdString(folder));
    if (!dir.exists())
        return maps;
    // Plain files only: folders, hidden files and anything but a file stay out.
    const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& entry : entries) {
        const std::string name = entry.fileName().toStdString();
        // The extension is compared without regard to case, so "Town.KELVOPMAP" is listed as well.
        if (entry.isHidden() || !entry.isFile() || !paths::EqualNoCase(paths::Extension(name), kMapExtension))
            continue;
        // The date is the local modification time, formatted as zero-padded year-month-day.
        maps.push_back({paths::BaseName(name), entry.lastModified().toString("yyyy-MM-dd").toStdString(),
                        paths::Join(folder, name)});
    }
    return maps;
}

int FindMapFile(const std::vector<TMapFile>& maps, const std::string& fileName)
{
    // Matches against the full Path, not Name, without regard to case; when two entries match, the
    // first one wins.
    const auto found = std::find_if(maps.begin(), maps.end(),
                                    [&](const TMapFile& map) { return paths::EqualNoCase(map.Path, fileName); });
    return found == maps.end() ? -1 : static_cast<int>(found - maps.begin());
}

std::string HintCenterFile(const TDesktop& desk) { return paths::Join(desk.StartFolder, "HintCenter.ini"); }

bool HintWanted(const std::string& iniFile, int page)
{
    const platform::ini::TIniFile ini(iniFile);
    // Only the exact text "True" asks for the hint, so "true" or "False" turn it off; a missing
    // key gives the default "True".
    return ini.ReadString(HintSection(page), "Show", "True") == "True";
}

void HintNeverAgain(const std::string& iniFile, int page)
{
    platform::ini::TIniFile ini(iniFile);
    // Writes the value that HintWanted reads as off; nothing here turns the hint back on.
    ini.WriteString(HintSection(page), "Show", "False");
}

bool HintWanted(const TDesktop& desk, int page) { return HintWanted(HintCenterFile(desk), page); }

void HintNeverAgain(const TDesktop& desk, int page) { HintNeverAgain(HintCenterFile(desk), page); }
