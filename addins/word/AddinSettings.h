#pragma once
// The registry values of the Word add-in, under HKEY_CURRENT_USER
// "Software\VB and VBA Program Settings\Kelvo\General": the desktop program's
// drag-in folder (where link files go) and the install folder (button
// pictures in its "Programs" folder, the library Pexo in the folder itself).
// The add-ins installer PexoLink writes them.

#include <optional>
#include <string>

namespace addins::word {

inline constexpr char kSettingsKey[] = "\\Software\\VB and VBA Program Settings\\Kelvo\\General";
inline constexpr char kDragInDirValue[] = "Drag_In_Dir";
inline constexpr char kInstallDirValue[] = "Install_Dir";

// The value as text with leading and trailing blanks and control characters
// removed; "" when the key or value is missing or not a text.
std::string ReadSetting(const std::string& name);

// The text of Drag_In_Dir, the folder link files are written to.
inline std::string ReadDragInDir() { return ReadSetting(kDragInDirValue); }

// A folder setting that files may be written to: an absolute path other than
// the root, returned without trailing "/"; nothing for anything else (missing,
// blank, relative).
std::optional<std::string> UsableFolder(const std::string& value);

}  // namespace addins::word
