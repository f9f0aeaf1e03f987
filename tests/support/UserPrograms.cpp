#include "tests/support/UserPrograms.h"

#include <cstdlib>

namespace fs = std::filesystem;

namespace kelvo::test {
namespace {

// What xdg-open looks at to choose how it opens: no desktop session to hand
// the request to, a display (so desktop entries are used), and no browser or
// mailcap entry to fall back on.
const char* const kUnset[] = {"XDG_CURRENT_DESKTOP", "XDG_SESSION_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION",
                              "GNOME_DESKTOP_SESSION_ID", "MATE_DESKTOP_SESSION_ID", "LXQT_SESSION_CONFIG",
                              "DBUS_SESSION_BUS_ADDRESS", "WAYLAND_DISPLAY"};

// Read anew on each call, so it follows whichever per-test data folder is current.
fs::path ApplicationsFolder() { return fs::path(std::getenv("XDG_DATA_HOME")) / "applications"; }

}  // namespace

UserPrograms::UserPrograms()
{
    auto set = [this](const char* name, const char* value) {
        const char* old = std::getenv(name);
        // nullopt marks a variable that was unset, so the destructor unsets it instead of setting
        // it empty.
        savedEnvironment_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    };
    for (const char* name : kUnset)
        set(name, nullptr);
    // An existing display is kept; only a missing one gets a placeholder.
    if (!std::getenv("DISPLAY"))
        set("DISPLAY", ":kelvo-test");
    set("BROWSER", "false");
    // An empty mailcap gives xdg-open no mailcap entry to fall back on.
    WriteFile(folder_ / "no-mailcap", "");
    set("MAILCAPS", (folder_ / "no-mailcap").c_str());
    fs::create_directories(ApplicationsFolder());
}

UserPrograms::~UserPrograms()
{
    std::error_code ec;
    for (const auto& entry : entries_)
        fs::remove(entry, ec);
    fs::remove(fs::path(std::getenv("XDG_CONFIG_HOME")) / "mimeapps.list", ec);
    for (const auto& [name, value] : savedEnvironment_) {
        if (value)
            setenv(name.c_str(), value->c_str(), 1);
        else
            unsetenv(name.c_str());
    }
}

fs::path UserPrograms::Record(const std::string& program) const { return folder_ / (program + ".args"); }

void UserPrograms::Register(const std::string& mimeType, const std::string& program, const std::string& arguments,
                            int exitCode)
{
    const fs::path bin = folder_ / "bin";
    const fs::path script = bin / program;
    const std::string record = Record(program).string();
    // Forgets an earlier run, so Ran reports only runs after this registration.
    fs::remove(Record(program));
    // printf writes each argument followed by a NUL; writing to .part and then renaming makes the
    // record appear only once complete, so Ran never sees half of it.
    WriteFile(script, "#!/bin/sh\nprintf '%s\\0' \"$@\" > '" + record + ".part'\nmv '" + record + ".part' '" +
                          record + "'\nexit " + std::to_string(exitCode) + "\n");
    // add keeps the bits WriteFile's file already had and adds owner read, write and execute.
    fs::permissions(script, fs::perms::owner_all, fs::perm_options::add);
    const std::string id = "kelvo-test-" + program + ".desktop";
    const fs::path entry = ApplicationsFolder() / id;
    WriteFile(entry, "[Desktop Entry]\nType=Application\nName=" + program + "\nExec=" + script.string() + " " +
                         arguments + "\nMimeType=" + mimeType + ";\nTerminal=false\n");
    entries_.push_back(entry);
    // A later registration for the same type replaces the earlier program.
    defaults_[mimeType] = id;
    WriteDefaults();
}

void UserPrograms::WriteDefaults()
{
    std::string list = "[Default Applications]\n";
    for (const auto& [type, id] : defaults_)
        list += type + "=" + id + "\n";
    WriteFile(fs::path(std::getenv("XDG_CONFIG_HOME")) / "mimeapps.list", list);
}

bool UserPrograms::Ran(const std::string& program) const { return fs::exists(Record(program)); }

std::optional<std::vector<std::string>> UserPrograms::Arguments(const std::string& program) const
{
    if (!Ran(program))
        return std::nullopt;
    const std::string text = ReadFile(Record(program));
    std::vector<std::string> args;
    std::size_t start = 0;
    // Each argument ends with a NUL, so "a\0b c\0" splits into "a" and "b c" and nothing trails.
    for (std::size_t end; (end = text.find('\0', start)) != std::string::npos; start = end + 1)
        args.push_back(text.substr(start, end - start));
    return args;
}

}  // namespace kelvo::test
