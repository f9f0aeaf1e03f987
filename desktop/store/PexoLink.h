#pragma once
// Reading link files (".pexo", any case): the keys of section "General" with
// the defaults of missing keys, the tile kind each Type makes, and the places
// the reader looks in (the drag-in folder, the snapshot pictures).

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

class TDesktop;

// What a link file says, as read; a missing key reads as its default.
struct TPexoLink {
    std::string Type = "ERROR";
    std::string DocumentName = "ERROR";
    // DocumentFolder, or for the Adobe types the folder made from FPath.
    std::string DocumentFolder = "ERROR";
    std::string IsASelection = "False";
    // The linked place, as it stands after "Selection = " (not trimmed, quotes kept).
    std::string Selection;
    std::string IsImport = "False";
};

// The largest link file read: a writer's file is a few hundred bytes.
inline constexpr std::size_t kMaxPexoFileSize = 64 * 1024;

// Reads a link file, once. Throws std::runtime_error when it is no readable
// file, larger than kMaxPexoFileSize, not text (it holds a control character
// other than a tab or a line end) or holds no "key = value" line at all.
TPexoLink ReadPexoLink(const std::string& file);

// The folder of an Adobe document from its FPath (the document's full path as
// Acrobat gives it): FPath without its last (length of the name + 1)
// characters, the name and its slash, trimmed. A shorter FPath gives "".
std::string AdobeDocumentFolder(const std::string& fpath, const std::string& documentName);

// The file-type code a Type makes: the codes of the link, selection and
// snapshot Types; `otherwise` for every other value (for "RemoteFileReference"
// the caller passes the code by the document's extension, else 1).
int PexoTypeCode(const std::string& type, int otherwise);
// "Word_Snapshot", "Excel_Snapshot", "PowerPoint_Snapshot", "Visio_Snapshot", "Adobe_Snapshot".
bool IsSnapshotPexoType(const std::string& type);

// The install root's drag-in folder "Data/Files To Drag In" (with "/"), found
// without regard to case; made with this spelling when missing.
std::string DragInFolder(TDesktop& desk);
// True when the file lies directly in the drag-in folder.
bool IsInDragInFolder(TDesktop& desk, const std::string& file);
// The link files waiting in the drag-in folder: plain files whose extension is
// ".pexo" in any case, by name.
std::vector<std::string> WaitingPexoFiles(TDesktop& desk);

// The snapshot picture of a link file: its base name with ".bmp" (any case)
// in the store folder, else in the drag-in folder.
std::optional<std::string> SnapshotPicturePath(TDesktop& desk, const std::string& linkFile);
