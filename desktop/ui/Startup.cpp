/*
 * Reads and writes the product's registry values, decides the first-run steps from the FirstRun
 * value, builds the tutorial page text, reads panel and spill-line NEs from a settings file and
 * lists plug-in folders. Registry reads go through ReadValue, which raises only when the registry
 * reports an error; the public readers catch that and fall back to a fixed answer. Writes go
 * through WriteProductKey, which creates the product key when needed and drops any failure. No
 * state is kept between calls except the tutorial table, which is built once.
 */
#include "desktop/ui/Startup.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "desktop/store/MakerAddress.h"
#include "platform/ini/IniFile.h"
#include "platform/paths/Paths.h"
#include "platform/vcl/StrUtils.h"
#include "platform/registry/Registry.h"
#include "platform/shell/Programs.h"

namespace startup {
namespace {

using platform::vcl::Trim;


// A missing key or value reads as empty; a hive that cannot be read raises.
std::string ReadValue(const char* key, const char* name)
{
    platform::registry::TRegistry reg;
    // A key that fails to open with no error recorded is simply absent, so it reads as empty; only
    // a recorded error is raised.
    if (!reg.OpenKeyReadOnly(key)) {
        if (!reg.LastError().empty())
            throw platform::registry::ERegistryException(reg.LastError());
        return {};
    }
    // The same rule holds for the value: a missing name leaves no error and comes back empty.
    std::string value = reg.ReadString(name);
    if (!reg.LastError().empty())
        throw platform::registry::ERegistryException(reg.LastError());
    return value;
}

// The product key is made by an installer on the original's platform; here
// nothing else makes it, so the program creates it when it first writes.
template <typename Write>
void WriteProductKey(Write write)
{
    // Any exception from opening or writing is swallowed, so callers at start-up and close never
    // fail on the registry.
    try {
        platform::registry::TRegistry reg;
        // The second argument asks for the key to be created when absent; when it still cannot be
        // opened, write is not called.
        if (reg.OpenKey(kProductKey, true))
            write(reg);
    } catch (const std::exception&) {
        // An unwritable registry only costs the remembered values.
    }
}

}  // namespace

std::string ReadProductValue(const char* name)
{
    try {
        // A raised registry error becomes "", the same answer as a missing value.
        return ReadValue(kProductKey, name);
    } catch (const std::exception&) {
        return {};
    }
}

std::string ReadFirstRun()
{
    try {
        return ReadValue(kProductKey, "FirstRun");
    } catch (const std::exception&) {
        // An unreadable value answers "false", so FirstRunSetupDue and InstallerDue both say no: a
        // registry that cannot be read never starts first-run work.
        return "false";
    }
}

// Only the exact text "false" skips set-up: "" (missing), "False" or "true" all make it due.
bool FirstRunSetupDue(const std::string& firstRun) { return firstRun != "false"; }

// "" or "  " trims to empty and is due, and "True" is due, but "true" or " True" is not, though
// both still make FirstRunSetupDue true.
bool InstallerDue(const std::string& firstRun) { return Trim(firstRun).empty() || firstRun == "True"; }

void WriteFirstRunDone()
{
    WriteProductKey([](platform::registry::TRegistry& reg) { reg.WriteString("FirstRun", "false"); });
}

std::string ReadInstallRoot(const std::string& startFolder)
{
    const std::string root = ReadRecordedInstallRoot();
    // An empty record falls back to the folder the program started from.
    return root.empty() ? startFolder : root;
}

std::string ReadRecordedInstallRoot()
{
    std::string root;
    try {
        root = ReadValue(kMakerKey, "INSTALLROOT");
    } catch (const std::exception&) {
        root.clear();
    }
    // A maker value that is only spaces counts as missing, so the product key is tried next.
    if (Trim(root).empty()) {
        try {
            root = ReadValue(kProductKey, "INSTALLROOT");
        } catch (const std::exception&) {
            root.clear();
        }
    }
    // A value that is only spaces counts as none; any other value is returned untrimmed.
    return Trim(root).empty() ? std::string() : root;
}

// With no dot, find gives npos and substr takes the whole text: "2" stays "2", and "2.0.38" gives
// "2".
std::string VersionPart(const std::string& versionText) { return versionText.substr(0, versionText.find('.')); }

std::string ReleasePart(const std::string& versionText)
{
    const auto dot = versionText.find('.');
    // The release is at most six characters after the first dot: "2.0.38" gives "0.38", and "2"
    // gives "".
    return dot == std::string::npos ? std::string() : versionText.substr(dot + 1, 6);
}

void WriteProductValues(const std::string& installRoot)
{
    WriteProductKey([&](platform::registry::TRegistry& reg) {
        reg.WriteString("InstallRoot", installRoot);
        // Both values are split from the literal version text "2.0.38", giving "2" and "0.38".
        reg.WriteString("Version", VersionPart("2.0.38"));
        reg.WriteString("Release", ReleasePart("2.0.38"));
    });
}

void WriteWindowPosition(int left, int top)
{
    WriteProductKey([&](platform::registry::TRegistry& reg) {
        reg.WriteInteger("DesktopLeft", left);
        reg.WriteInteger("DesktopTop", top);
    });
}

const std::vector<TutorialEntry>& TutorialTable()
{
    // Built on the first call only; the returned reference stays valid for the rest of the
    // program. Each desk item Id pairs a page file with its player file.
    static const std::vector<TutorialEntry> table = {
        {"intro.html", 3, "desktopintro_controller.swf"},
        {"dragin.html", 4, "desktopdragin_controller.swf"},
        {"addins.html", 5, "desktopaddins_controller.swf"},
        {"subdocuments.html", 6, "desktopsubdocuments_controller.swf"},
        {"internet.html", 7, "desktopinternet_controller.swf"},
        {"bench.html", 8, "desktopbench_controller.swf"},
        {"NE.html", 13, "desktopNE_controller.swf"},
        {"tiles.html", 14, "desktoptiles_controller.swf"},
        {"preview.html", 17, "desktoppreview_controller.swf"},
        {"internetmanager.html", 20, "desktopinternetmanager_controller.swf"},
        {"desktop.html", 21, "desktopdesktop_controller.swf"},
        {"spill.html", 22, "desktopspill_controller.swf"},
        {"cabinet.html", 23, "desktopcabinet_controller.swf"},
        {"configurations.html", 28, "desktopconfigurations_controller.swf"},
    };
    return table;
}

std::string TutorialPageText(const std::string& playerFile)
{
    const std::string q = "\"";
    auto quoted = [&](const std::string& s) { return q + s + q; };
    auto param = [&](const std::string& name, const std::string& value) {
        return "<param name=" + quoted(name) + " value=" + quoted(value) + " />";
    };
    // The player file goes into both the object's movie parameter and the embed's src, so both
    // load the same file.
    const std::string lines[] = {
        "<html>",
        "<head>",
        "<meta http-equiv=" + quoted("Content-Type") + " content=" + quoted("text/html; charset=UTF-8") + " />",
        "<Title>Quillmar Kelvo Tutorials</Title>",
        "</head>",
        "<body id=" + quoted("cs_flashBody") + " >",
        "<center>",
        "<object classid=" + quoted("clsid:d27cdb6e-ae6d-11cf-96b8-444553540000") + " width=" + quoted("567") +
            " height=" + quoted("480") + " codebase=" +
            quoted("http://download.macromedia.com/pub/shockwave/cabs/flash/swflash.cab#version=7,0,0,0") +
            " id=" + quoted("swf") + " align=" + quoted("middle") + ">",
        param("allowScriptAccess", "sameDomain"),
        param("movie", playerFile),
        param("quality", "fhigh"),
        param("bgcolor", "#ffffff"),
        " <PARAM NAME=wmode VALUE=transparent />",
        "<embed src=" + quoted(playerFile) + " width=" + quoted("567") + " height=" + quoted("480") +
            " quality=" + quoted("high") + " wmode=" + quoted("transparent") + " bgcolor=" + quoted("#ffffff") +
            " name=" + quoted("swf") + " align=" + quoted("middle") + " allowScriptAccess=" + quoted("sameDomain") +
            " type=" + quoted("application/x-shockwave-flash") + " pluginspage=" +
            quoted("http://www.macromedia.com/go/getflashplayer") + " />",
        "</object>",
        "</center>",
        "</body>",
        "</html>",
    };
    std::string text;
    for (const auto& line : lines)
        text += line + "\r\n";
    return text;
}

std::array<int, 12> ReadPanelNEs(const std::string& iniFile)
{
    std::array<int, 12> ids{};
    platform::ini::TIniFile ini(iniFile);
    // Panel n reads key ParentNE of section Cabinet_Section_n into slot n-1; a missing section,
    // key or file leaves 0.
    for (int n = 1; n <= 12; ++n)
        ids[n - 1] = ini.ReadInteger("Cabinet_Section_" + std::to_string(n), "ParentNE", 0);
    return ids;
}

std::array<int, 5> ReadSpillLineNEs(const std::string& iniFile)
{
    std::array<int, 5> ids{};
    platform::ini::TIniFile ini(iniFile);
    // All five lines share section Spills, keys Line_1 to Line_5; a missing one reads 0.
    for (int n = 1; n <= 5; ++n)
        ids[n - 1] = ini.ReadInteger("Spills", "Line_" + std::to_string(n), 0);
    return ids;
}

std::vector<std::string> FindPlugins(const std::string& pluginsFolder, size_t limit)
{
    std::vector<std::string> names;
    std::error_code ec;
    // The error_code overloads do not throw: a folder that cannot be opened gives an empty list,
    // and an iteration error ends the walk with the names found so far.
    for (std::filesystem::directory_iterator it(pluginsFolder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // Entries beginning with a dot and anything that is not a directory are skipped.
        if (name.empty() || name.front() == '.' || !it->is_directory(ec))
            continue;
        // A folder counts only when it holds a program named after itself, e.g. Notes holding
        // Notes.exe, as ProgramFile gives that path.
        const std::string program = platform::shell::ProgramFile(
            platform::paths::Join(platform::paths::Join(pluginsFolder, name), name + ".exe"));
        if (platform::paths::FileExists(program))
            names.push_back(name);
    }
    // Sorting comes before the cut, so the limit keeps the first names in byte order whatever
    // order the folder lists them; a limit of 0 gives none.
    std::sort(names.begin(), names.end());
    if (names.size() > limit)
        names.resize(limit);
    return names;
}

std::string PrivateDirectoryMessage(const std::string& folder)
{
    // The parts are joined by a bare CR, as in ExceptionReportText.
    return "unable to create private directory " + folder + ".\rTerminating the Kelvo Desktop";
}

std::string ExceptionReportText(const std::string& className, const std::string& message)
{
    // Five parts joined by CR, with no CR at the end; the last part ends with the maker's web
    // address.
    return className + "\r" + message + "\r" + "Critical Error" + "\r" + "Please restart the Kelvo Desktop" + "\r" +
           "If the error persists, please report it to " + kMakerWebAddress;
}

}  // namespace startup
