/*
 * Sets the wallpaper by running gsettings several times. It first lists the schema's keys to learn
 * which picture keys exist, then sets each to the quoted file address, then reads each back and
 * requires an exact match. A run counts only when it started, did not time out and exited with 0.
 */
#include "pexolib/Wallpaper.h"

#include <chrono>
#include <sstream>
#include <vector>

#include "platform/shell/Programs.h"

namespace pexo {
namespace {

constexpr char kSchema[] = "org.gnome.desktop.background";
constexpr char kPictureKey[] = "picture-uri";
constexpr char kDarkPictureKey[] = "picture-uri-dark";
// gsettings answers at once; a hung session bus must not hang the caller.
constexpr std::chrono::seconds kLimit{10};

struct Output {
    bool ok = false;
    std::string text;
};

Output GSettings(const std::vector<std::string>& args)
{
    const auto run = platform::shell::RunProgramWithin("gsettings", args, "", kLimit);
    return {run.started && !run.timedOut && run.exitCode == 0, run.output};
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

bool Contains(const std::vector<std::string>& lines, const std::string& line)
{
    for (const auto& l : lines) {
        if (l == line)
            return true;
    }
    return false;
}

}  // namespace

std::string FileUri(const std::string& absolutePath)
{
    static const char* hex = "0123456789ABCDEF";
    std::string uri = "file://";
    for (const char ch : absolutePath) {
        const auto c = static_cast<unsigned char>(ch);
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-'
            || c == '.' || c == '_' || c == '~' || c == '/';
        if (plain) {
            uri.push_back(ch);
        } else {
            uri.push_back('%');
            uri.push_back(hex[c >> 4]);
            uri.push_back(hex[c & 15]);
        }
    }
    return uri;
}

bool SetDesktopWallpaper(const std::string& absolutePath)
{
    const Output keys = GSettings({"list-keys", kSchema});
    if (!keys.ok)
        return false;
    const std::vector<std::string> names = Lines(keys.text);
    // Without picture-uri in the listed keys nothing is set and the result is false.
    if (!Contains(names, kPictureKey))
        return false;
    std::vector<std::string> pictureKeys{kPictureKey};
    if (Contains(names, kDarkPictureKey))
        pictureKeys.push_back(kDarkPictureKey);

    // A GVariant string; the address holds no quote or backslash to escape.
    std::string value(1, '\'');
    value += FileUri(absolutePath);
    value += '\'';
    for (const auto& key : pictureKeys) {
        // Stops at the first failed set, so picture-uri may already be changed when false comes
        // back.
        if (!GSettings({"set", kSchema, key, value}).ok)
            return false;
    }
    for (const auto& key : pictureKeys) {
        const Output now = GSettings({"get", kSchema, key});
        // gsettings prints a string value in the same single-quoted form it was set with, so its
        // output must be exactly one line equal to `value`.
        if (!now.ok || Lines(now.text) != std::vector<std::string>{value})
            return false;
    }
    return true;
}

}  // namespace pexo
