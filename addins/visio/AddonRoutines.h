#pragma once
// The Visio add-on's shared routines: registry values of the machine hive,
// the folders under the install root, the path and name rules of its link
// files and shapes, its tile names, its link-file writer (the one format of
// pexolib/PexoFile.h, with the add-on's own DocumentName rule) and its
// requests to the running desktop program.

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace addins::visio {

inline constexpr char kKelvoKey[] = "SOFTWARE\\Quillmar Inc\\Kelvo";
inline constexpr char kDdeKey[] = "SOFTWARE\\Quillmar Inc\\Kelvo\\Settings\\DDE";
// What ReadMachineString gives when a value cannot be read.
inline constexpr char kUnreadable[] = "99";

// The text of a value under HKEY_LOCAL_MACHINE, or "99" when the key or the
// value cannot be read.
std::string ReadMachineString(const std::string& subKey, const std::string& name);

// The folders of the add-on, fixed when the host loads it.
struct AddonFolders {
    // The install root: absolute, or nothing when it cannot be read; then
    // every folder below is empty, and nothing is written or started.
    std::optional<std::string> installRoot;
    std::string dragIn;    // <root>/Data/Files to Drag In
    std::string pictures;  // <root>/Data/Files In System
    std::string programs;  // <root>/Programs

    static AddonFolders For(std::optional<std::string> installRoot);
    // The desktop program's install root, as the library Pexo reads it.
    static AddonFolders Read();
};

// A data folder as it exists under any spelling of its name (the desktop
// program spells them "Files To Drag In" and "Files in System"), created
// with the desktop program's spelling when missing; nothing when it cannot
// be created.
std::optional<std::string> ExistingDataFolder(const std::string& folder);

// The text after the last "/", trailing blanks first removed; the whole
// text when there is none.
std::string FileNameOfPath(std::string_view path);
// The text up to and including the last "/", trailing blanks first removed;
// the whole text when there is none.
std::string DocumentFolderOf(std::string_view path);
// The text before the first "."; the whole name when it has no "." after its
// first character.
std::string BaseShapeName(std::string_view shapeName);

// "Pexo_" and the local time: two-digit year, English month abbreviation,
// day padded with a blank to two places, hours (24-hour clock), minutes and
// seconds. 14:05:09 on 3 February 2002 gives "Pexo_02Feb 3140509".
std::string TileName(const std::tm& localTime);

// A name that can be a tile name: the base name of a link file in the
// drag-in folder and the argument of a request (pexo::IsValidTileName).
bool IsUsableTileName(std::string_view name);

// What WritePexoFile writes, in the add-on's terms.
struct PexoRecord {
    std::string documentFolder;  // normally ending with "/"
    std::string linkFolder;
    std::string document;        // a path or a file name; its FileNameOfPath is written
    std::string tileName;
    bool isSelection = false;
    std::int32_t pexoFileType = 0;
    bool isImport = false;
};

// `PexoFileType` values the add-on writes.
inline constexpr std::int32_t kVisioSelection = 4;
inline constexpr std::int32_t kVisioLink = 5;
inline constexpr std::int32_t kVisioSnapshot = 6;

// Writes the link file through the one writer of the format; false, with
// `error` set, when nothing was written.
bool WritePexoFile(const PexoRecord& record, std::string* error = nullptr);

// A request to the desktop program: a command digit, a CR and the argument,
// sent as one execute to service "Kelvo", topic "KelvoServer", and the
// conversation closed at once (no reply awaited).
enum class RequestResult { Sent, NoServer, Refused };
// Refuses (nothing sent) an argument that does not fit the 255-byte request
// with its NUL, or that holds a control character.
RequestResult SendKelvoRequest(int command, std::string_view argument);

// Asks the desktop program to take in the link file of the tile; 1 when its
// DDE server answered, 0 otherwise.
int SendTileCommand(const std::string& tileName);

}  // namespace addins::visio
