/*
 * Builds the bytes of a link file and writes them so that the target name only ever points at a
 * complete file. PexoFileText builds CR LF lines in a fixed order. WritePexoFile first checks the
 * record. It then creates a new temp file in the link folder with O_EXCL, writes it fully, fsyncs
 * it, closes it and renames it over the target. On any failure after creation the temp file is
 * removed.
 */
#include "pexolib/PexoFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <random>

#include <fcntl.h>
#include <unistd.h>

#include "pexolib/Fail.h"
#include "platform/paths/Paths.h"

namespace pexo {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

// Indexed by pexoFileType, so the order matters: index 3 must stay "DDE_Link" to match kDdeLink.
constexpr std::string_view kTypeNames[] = {"Word_Selection",  "Word_Link",  "Word_Snapshot",  "DDE_Link",
                                           "Visio_Selection", "Visio_Link", "Visio_Snapshot"};
constexpr std::int32_t kDdeLink = 3;

void AddLine(std::string& text, std::string_view line)
{
    text += line;
    text += kLineEnd;
}

// Drops the last character, all bytes of it when it is a multi-byte UTF-8 one.
void DropLastCharacter(std::string& text)
{
    // Walks back over at most three UTF-8 continuation bytes (10xxxxxx), then drops the lead byte.
    // Example: "é" (C3 A9) loses A9, then C3. A trailing "/" has no continuation bytes and is
    // dropped alone.
    for (int i = 0; i < 3 && !text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80; ++i)
        text.pop_back();
    if (!text.empty())
        text.pop_back();
}

// A name no link file has: hidden, and not ending in ".pexo", so that the
// desktop program's intake never picks a temp file up.
std::string TempName()
{
    // Each of the four draws adds four hex digits, taken from the draw's low 16 bits with the
    // lowest nibble first, so the name has 16 random hex digits.
    static constexpr char digits[] = "0123456789abcdef";
    std::random_device random;
    std::string name = ".pexo-tmp-";
    for (int i = 0; i < 4; ++i) {
        unsigned bits = random();
        for (int j = 0; j < 4; ++j, bits >>= 4)
            name.push_back(digits[bits & 15]);
    }
    return name;
}

bool WriteAllBytes(int fd, std::string_view bytes)
{
    // Partial writes are continued and EINTR is retried. A write of 0 bytes counts as failure, so
    // the loop cannot spin forever.
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

std::string_view PexoFileTypeName(std::int32_t pexoFileType)
{
    // Example: -1 or 7 gives an empty view, and PexoFileText then writes no Type line.
    if (pexoFileType < 0 || pexoFileType >= static_cast<std::int32_t>(std::size(kTypeNames)))
        return {};
    return kTypeNames[pexoFileType];
}

std::string DocumentNameOf(std::string_view documentPath)
{
    return platform::paths::FileName(documentPath);
}

std::string PexoFileText(const PexoRecord& record)
{
    std::string text;
    AddLine(text, "[General]");
    const std::string_view type = PexoFileTypeName(record.pexoFileType);
    if (!type.empty())
        AddLine(text, "Type = " + std::string(type));
    // The DDE_Link form ends here. The document name, selection and import fields are not written.
    if (record.pexoFileType == kDdeLink) {
        AddLine(text, "DocumentName = " + record.documentFolder + ".PEXO");
        return text;
    }
    AddLine(text, "DocumentName = " + record.documentName);
    // The folder is normally given with its trailing separator, which the
    // reader does not want: the line's last character goes, unless the
    // document lies in the link folder itself (then the text is kept as given).
    std::string folderLine = "DocumentFolder = " + record.documentFolder;
    // Example: documentFolder "/home/u/docs/" gives "DocumentFolder = /home/u/docs". The
    // comparison is exact, so only a folder equal byte for byte to linkFolder is kept whole.
    if (record.documentFolder != record.linkFolder)
        DropLastCharacter(folderLine);
    AddLine(text, folderLine);
    if (record.isSelection) {
        AddLine(text, "IsASelection = True");
        // A selection's linked place is the tile name itself.
        AddLine(text, "Selection = " + record.tileName);
    } else {
        AddLine(text, "IsASelection = False");
    }
    AddLine(text, record.isImport ? "IsImport = True" : "IsImport = False");
    return text;
}

std::string PexoFilePath(std::string_view linkFolder, std::string_view tileName)
{
    std::string path(linkFolder);
    path += '/';
    path += tileName;
    path += ".PEXO";
    return path;
}

bool IsValidTileName(std::string_view tileName)
{
    return tileName.size() <= kMaxTileNameLength && platform::paths::IsSafeName(tileName);
}

bool HasControlCharacter(std::string_view text)
{
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7f;
    });
}

bool WritePexoFile(const PexoRecord& record, std::string* error)
{
    // All checks run before anything in the folder is touched, so a refusal leaves no file.
    if (!IsValidTileName(record.tileName))
        return Fail(error, "the tile name \"" + record.tileName + "\" cannot name a link file");
    if (record.linkFolder.empty())
        return Fail(error, "no link folder was given");
    // Every value the file holds stays on its own line.
    if (HasControlCharacter(record.documentFolder))
        return Fail(error, "the document folder holds a control character");
    // The DDE_Link form never writes documentName, so it is not checked there.
    if (record.pexoFileType != kDdeLink && HasControlCharacter(record.documentName))
        return Fail(error, "the document name holds a control character");
    const std::string target = PexoFilePath(record.linkFolder, record.tileName);
    const std::string text = PexoFileText(record);

    std::string temp;
    int fd = -1;
    // Up to 100 names are tried, but only a name clash (EEXIST) leads to another try. Any other
    // error stops at once, and its errno is reported.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = record.linkFolder + "/" + TempName();
        // O_CREAT with O_EXCL fails when the name already exists, even as a symlink, so an
        // existing file is never opened or overwritten. The final mode is 0666 reduced by the
        // umask.
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0)
        return Fail(error, "cannot create a file in " + record.linkFolder + ": " + std::strerror(errno));
    // fsync runs before the rename, so the contents reach the disk before the target name shows
    // them. errno is saved at once because close may change it.
    bool written = WriteAllBytes(fd, text) && ::fsync(fd) == 0;
    int err = errno;
    // A close error replaces the result only when everything before it worked, so the first error
    // is the one reported.
    if (::close(fd) != 0 && written) {
        written = false;
        err = errno;
    }
    // The rename stays within one folder and replaces any existing link file of that name in a
    // single step.
    if (written && ::rename(temp.c_str(), target.c_str()) != 0) {
        written = false;
        err = errno;
    }
    // The temp file is removed on every failure after it was created.
    if (!written) {
        ::unlink(temp.c_str());
        return Fail(error, "cannot write " + target + ": " + std::strerror(err));
    }
    return true;
}

}  // namespace pexo
