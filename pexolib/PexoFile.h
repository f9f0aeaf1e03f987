#pragma once
// The link file (".PEXO") that hands a document, a place inside a document or
// a snapshot to the desktop program: the one definition of its bytes for the
// whole system, and its writer. Plain C++, so that every writer of link
// files (the library, the add-ins) uses it.
//
// The file is INI text, section "[General]", lines "Key = value" ending in
// CR LF, in this order: Type (only for PexoFileType 0 to 6), DocumentName,
// DocumentFolder, IsASelection, Selection (only for a selection), IsImport.
// PexoFileType 3 writes the DDE_Link form instead: [General], its Type line and
// "DocumentName = <documentFolder>.PEXO".

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace pexo {

// The longest tile name: a request to the desktop program carries it in
// 255 bytes after the command digit and a CR.
inline constexpr std::size_t kMaxTileNameLength = 252;

// What a link file says, as its writer gives it.
struct PexoRecord {
    // The linked document's folder, normally with a trailing "/"; for the
    // DDE_Link form the name written as its DocumentName.
    std::string documentFolder;
    // The folder the file is created in, without a trailing "/".
    std::string linkFolder;
    // The document's file name (each writer takes it from its path by its own rule).
    std::string documentName;
    // The file's base name, and the linked place of a selection.
    std::string tileName;
    bool isSelection = false;
    std::int32_t pexoFileType = 0;
    bool isImport = false;
};

// The Type value of PexoFileType 0 to 6 ("Word_Selection" ... "Visio_Snapshot");
// empty for other values, which write no Type line.
std::string_view PexoFileTypeName(std::int32_t pexoFileType);

// The text after the last "/" of a path, the whole path without one. Only "/"
// separates: on Linux "\" and ":" are ordinary file-name characters.
std::string DocumentNameOf(std::string_view documentPath);

// The file's bytes.
std::string PexoFileText(const PexoRecord& record);

// <link folder>/<tile name>.PEXO
std::string PexoFilePath(std::string_view linkFolder, std::string_view tileName);

// A tile name that can be the file's base name and travel in a request: not
// empty, ".", "..", no "/" or control character, at most kMaxTileNameLength bytes.
bool IsValidTileName(std::string_view tileName);

// True when the text holds a control character (a byte below 32, or 127):
// a CR or LF in a value would start a line of its own, a key the reader obeys.
bool HasControlCharacter(std::string_view text);

// Writes the file: refuses an invalid tile name, an empty link folder, and a
// document folder or name holding a control character; writes a temp file in
// the link folder and renames it over the link file, so that a reader never
// sees half a file and a failed write leaves nothing. False with `error` set
// when nothing was written.
bool WritePexoFile(const PexoRecord& record, std::string* error = nullptr);

}  // namespace pexo
