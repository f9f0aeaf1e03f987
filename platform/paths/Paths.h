#pragma once
// The one path module of the system: splitting and joining paths at "/",
// finding files and folders without regard to case, checking names that
// become paths, and the per-user folders (XDG) the layers keep their files in.
// Plain C++ so that the shared library and the add-ins can use it too.

#include <optional>
#include <string>
#include <string_view>

namespace platform::paths {

// --- Splitting and joining (only "/" separates; "\" and ":" are ordinary characters) ---

// The text after the last "/" (the whole path when it has none).
std::string FileName(std::string_view path);
// The text before the last "/" ("" when the path has none; "/" for a file in the root).
std::string FolderOf(std::string_view path);
// The text up to and including the last "/" ("" when the path has none).
std::string FolderWithSep(std::string_view path);
// The extension of the file-name part with its dot (".doc"), "" when there is none.
std::string Extension(std::string_view path);
// The file-name part without its extension.
std::string BaseName(std::string_view path);
// The path with its extension replaced by `ext` (given with its dot, or "" to drop it).
std::string ChangeExtension(std::string_view path, std::string_view ext);
// Joins two parts with exactly one "/" between them; an empty part yields the other.
std::string Join(std::string_view folder, std::string_view name);
// The folder with exactly one trailing "/" ("" stays "").
std::string WithSep(std::string_view folder);
// The folder without trailing "/" (the root "/" stays "/").
std::string WithoutSep(std::string_view folder);

// --- Case ---

// ASCII letters compared without regard to case; every other byte exactly.
bool EqualNoCase(std::string_view a, std::string_view b);
std::string LowerAscii(std::string_view s);
std::string UpperAscii(std::string_view s);

// The entry of `folder` whose name equals `name` without regard to case; an
// exact match wins over other spellings. Returns the full path, or nothing.
std::optional<std::string> FindNoCase(std::string_view folder, std::string_view name);
// The path with each component that does not exist as written replaced by an
// existing spelling of it in its folder, where one exists. A path whose
// components cannot all be found is returned with the found prefix resolved.
std::string ResolveNoCase(std::string_view path);

// --- Names that become paths ---

// False for "", ".", "..", and names holding "/" or a control character.
bool IsSafeName(std::string_view name);
// True when `path` lies inside `folder` (after lexical normalisation; the
// folder itself does not count as inside).
bool IsInside(std::string_view folder, std::string_view path);

// --- Files and folders ---

bool FileExists(std::string_view path);       // a regular file (links followed)
bool DirectoryExists(std::string_view path);  // a folder (links followed)
bool PathExists(std::string_view path);       // anything, a dangling link included
// Creates one folder level; true when the folder exists afterwards.
bool CreateFolder(std::string_view path);
// Creates the folder and every missing parent; true when it exists afterwards.
bool CreateFolders(std::string_view path);
std::string CurrentFolder();
// Folder of the running executable (without trailing "/").
std::string ExecutableFolder();

// --- Per-user folders ---

std::string HomeFolder();
std::string ConfigHome();        // $XDG_CONFIG_HOME or ~/.config
std::string DataHome();          // $XDG_DATA_HOME or ~/.local/share
std::string FirstConfigDir();    // first of $XDG_CONFIG_DIRS or /etc/xdg
// The user's application-data folder (the original's per-user "Application Data").
std::string AppDataFolder();
// "<config home>/Quillmar Inc": the maker's folder of registry hives and aliases.
std::string MakerConfigFolder();

// The private folder for sockets and lock files: $XDG_RUNTIME_DIR/kelvo, or
// /tmp/kelvo-<uid> without XDG_RUNTIME_DIR. Created with mode 0700 when
// missing; refused (nothing, with `error` set) when it is not a real folder
// owned by this user with mode 0700.
std::optional<std::string> RuntimeFolder(std::string* error = nullptr);
// The path RuntimeFolder uses, whether or not it can be had.
std::string RuntimeFolderPath();
// "<runtime folder>/Kelvo Desktop", the database engine's private folder.
std::optional<std::string> EnginePrivateFolder(std::string* error = nullptr);
// The path EnginePrivateFolder uses, whether or not it can be had.
std::string EnginePrivateFolderPath();

}  // namespace platform::paths
