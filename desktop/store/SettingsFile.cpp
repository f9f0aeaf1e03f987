/*
 * Builds the paths of the settings INI and saves per-panel and per-spill-line integers into it.
 * Each save goes through WriteBothCopies, which writes the install-root copy and then the
 * application-data copy, with a caller's lambda turning the key number, counted from 1, into a
 * section and key. Reading uses the single path that SettingsIniToRead picks.
 */
#include "desktop/store/SettingsFile.h"

#include "desktop/store/Desktop.h"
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
            // The first key that fails to write ends this copy, and the keys after it keep their
            // old values.
            if (!ini.WriteInteger(section, key, values[i]))
                return;
        }
    } catch (...) {
    }
}

template <size_t N, typename SectionKey>
void WriteBothCopies(TDesktop& desk, const std::array<int, N>& values, SectionKey sectionKey)
{
    WriteCopy(InstallRootSettingsIni(desk), values, sectionKey);
    const std::string maker = paths::Join(paths::AppDataFolder(), "Quillmar Inc");
    // Each folder level is created by its own call, and the second copy is written only when all
    // three calls report success; these folder names must stay in step with the path in
    // AppDataSettingsIni.
    if (paths::CreateFolder(paths::AppDataFolder()) && paths::CreateFolder(maker) &&
        paths::CreateFolder(paths::Join(maker, "Kelvo Desktop")))
        WriteCopy(AppDataSettingsIni(), values, sectionKey);
}

}  // namespace

std::string InstallRootSettingsIni(TDesktop& desk) { return paths::Join(desk.InstallRootFolder, "KelvoSettings.ini"); }

std::string AppDataSettingsIni()
{
    return paths::Join(paths::AppDataFolder(), "Quillmar Inc/Kelvo Desktop/KelvoSettings.ini");
}

std::string SettingsIniToRead(TDesktop& desk)
{
    const std::string installRoot = InstallRootSettingsIni(desk);
    // When neither file exists, the install-root path is still returned.
    if (paths::FileExists(installRoot) || !paths::FileExists(AppDataSettingsIni()))
        return installRoot;
    return AppDataSettingsIni();
}

void SaveCabinetSectionsIni(TDesktop& desk, const std::array<int, 12>& panelNEs)
{
    WriteBothCopies(desk, panelNEs, [](int n) {
        return std::pair<std::string, std::string>("Cabinet_Section_" + std::to_string(n), "ParentNE");
    });
}

void SaveSpillLinesIni(TDesktop& desk, const std::array<int, 5>& spillNEs)
{
    WriteBothCopies(desk, spillNEs,
                    [](int n) { return std::pair<std::string, std::string>("Spills", "Line_" + std::to_string(n)); });
}
