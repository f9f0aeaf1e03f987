#pragma once
// The desktop's wallpaper, where the desktop keeps it in GSettings (schema
// org.gnome.desktop.background, as GNOME and desktops built on its settings
// do): both picture-uri and picture-uri-dark (where the schema has it) are
// set to the picture's file:// address with the `gsettings` program, found on
// PATH and run with an argument vector. The setting is kept in the user's
// settings and lasts beyond the session.

#include <string>

namespace pexo {

// The file:// address of an absolute path, its bytes outside letters,
// digits, "-._~/" percent-encoded.
std::string FileUri(const std::string& absolutePath);

// Sets the picture as the wallpaper; true only when the settings read back
// hold its address afterwards (without a session bus `gsettings` reports
// success but keeps nothing). False where there is no `gsettings` or no such
// schema.
bool SetDesktopWallpaper(const std::string& absolutePath);

}  // namespace pexo
