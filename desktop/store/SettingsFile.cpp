#include "desktop/store/SettingsFile.h"

#include "desktop/store/Globals.h"
#include "platform/ini/IniFile.h"
#include "platform/paths/Paths.h"

namespace paths = platform::paths;

namespace {

// Writes the values into one copy; an unwritable folder or file ends that copy silently.
template <size_t N, typename SectionKey>
void WriteCopy(const std::string& file, const std::array<int, N>& values, SectionKey sectionKey)
{
    try {
        platform::ini::TIniFile ini(file);
        for (size_t i = 0; i < N; ++i) {
            const auto [section, key] = sectionKey(static_cast<int>(i) + 1);
            if (!ini.WriteInteger(section, key, values[i]))
                return;
        }
    } catch (...) {
    }
}

template <size_t N, typename SectionKey>
void WriteBothCopies(const std::array<int, N>& values, SectionKey sectionKey)
{
    WriteCopy(InstallRootSettingsIni(), values, sectionKey);
    const std::string maker = paths::Join(paths::AppDataFolder(), "Quillmar Inc");
    if (paths::CreateFolder(paths::AppDataFolder()) && paths::CreateFolder(maker) &&
        paths::CreateFolder(paths::Join(maker, "Kelvo Desktop")))
        WriteCopy(AppDataSettingsIni(), values, sectionKey);
}

}  // namespace

std::string InstallRootSettingsIni() { return paths::Join(InstallRootFolder, "KelvoSettings.ini"); }

std::string AppDataSettingsIni()
{
    return paths::Join(paths::AppDataFolder(), "Quillmar Inc/Kelvo Desktop/KelvoSettings.ini");
}

std::string SettingsIniToRead()
{
    const std::string installRoot = InstallRootSettingsIni();
    if (paths::FileExists(installRoot) || !paths::FileExists(AppDataSettingsIni()))
        return installRoot;
    return AppDataSettingsIni();
}

void SaveCabinetSectionsIni(const std::array<int, 12>& panelNEs)
{
    WriteBothCopies(panelNEs, [](int n) {
        return std::pair<std::string, std::string>("Cabinet_Section_" + std::to_string(n), "ParentNE");
    });
}

void SaveSpillLinesIni(const std::array<int, 5>& spillNEs)
{
    WriteBothCopies(spillNEs,
                    [](int n) { return std::pair<std::string, std::string>("Spills", "Line_" + std::to_string(n)); });
}
