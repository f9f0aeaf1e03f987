/*
 * Helpers of the visio:: add-on. AddonFolders derives the add-on's folders from an absolute
 * install root, and ExistingDataFolder finds such a folder under any case or creates it with the
 * desktop spelling. The path helpers trim trailing blanks before splitting. TileName and
 * WritePexoFile produce the tile name and the record file for a tile. SendKelvoRequest builds a
 * bounded request and sends it as a macro over a DDE conversation.
 */
#include "addins/visio/AddonRoutines.h"

#include <array>
#include <cstdio>
#include <cstring>

#include "pexolib/InstallRoot.h"
#include "pexolib/KelvoMacro.h"
#include "pexolib/PexoFile.h"
#include "platform/dde/DdeClientConv.h"
#include "platform/paths/Paths.h"

namespace addins::visio {
namespace paths = platform::paths;

namespace {

constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The data folders as the desktop program spells them when it makes them.
constexpr const char* kDesktopSpellings[] = {"Files To Drag In", "Files in System"};

std::string_view WithoutTrailingBlanks(std::string_view text)
{
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

// The request as it travels: a zero-filled buffer of 255 bytes holding the
// command digit, a CR and the argument; only the text is sent, never the
// bytes after it.
class RequestBuffer {
public:
    static constexpr std::size_t kSize = 255;

    // Nothing when the text and its NUL do not fit.
    static std::optional<RequestBuffer> Make(int command, std::string_view argument)
    {
        const std::string text = pexo::KelvoMacro(command, argument);
        // The text must leave room for a NUL: 254 characters fit, and 255 are refused.
        if (text.size() >= kSize)
            return std::nullopt;
        RequestBuffer buffer;
        std::memcpy(buffer.bytes_.data(), text.data(), text.size());
        buffer.length_ = text.size();
        return buffer;
    }

    std::string_view Text() const { return {bytes_.data(), length_}; }

private:
    std::array<char, kSize> bytes_{};
    std::size_t length_ = 0;
};

bool HoldsControlCharacter(std::string_view text)
{
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7f)
            return true;
    return false;
}

}  // namespace

std::string ReadMachineString(const std::string& subKey, const std::string& name)
{
    // A missing or unreadable value gives kUnreadable instead of an empty optional.
    return pexo::ReadStringValue(platform::registry::HKEY_LOCAL_MACHINE, subKey, name).value_or(kUnreadable);
}

AddonFolders AddonFolders::For(std::optional<std::string> installRoot)
{
    AddonFolders folders;
    // Only a root starting with '/' is accepted. Any other root leaves the folders as
    // default-constructed.
    if (!installRoot || installRoot->empty() || installRoot->front() != '/')
        return folders;
    const std::string root = paths::WithoutSep(*installRoot);
    folders.installRoot = root;
    // These spellings differ from the ones the desktop program creates, and ExistingDataFolder
    // resolves the difference.
    folders.dragIn = paths::Join(root, "Data/Files to Drag In");
    folders.pictures = paths::Join(root, "Data/Files In System");
    folders.programs = paths::Join(root, "Programs");
    return folders;
}

AddonFolders AddonFolders::Read() { return For(pexo::InstallRoot()); }

std::optional<std::string> ExistingDataFolder(const std::string& folder)
{
    if (folder.empty())
        return std::nullopt;
    const std::string existing = paths::ResolveNoCase(folder);
    if (paths::DirectoryExists(existing))
        return existing;
    // A missing folder is created with the desktop spelling when the name matches one without
    // regard to case. For example, Data/Files to Drag In becomes Data/Files To Drag In, placed
    // inside the Data folder as spelled on disk.
    std::string name = paths::FileName(folder);
    for (const char* spelling : kDesktopSpellings)
        if (paths::EqualNoCase(name, spelling))
            name = spelling;
    const std::string created = paths::Join(paths::ResolveNoCase(paths::FolderOf(folder)), name);
    if (!paths::CreateFolders(created))
        return std::nullopt;
    return created;
}

std::string FileNameOfPath(std::string_view path)
{
    return paths::FileName(WithoutTrailingBlanks(path));
}

std::string DocumentFolderOf(std::string_view path)
{
    const std::string_view trimmed = WithoutTrailingBlanks(path);
    const auto slash = trimmed.rfind('/');
    // The trailing slash is kept, so "/a/b.vsd " gives "/a/". A path without a slash is returned
    // whole after trimming.
    return std::string(slash == std::string_view::npos ? trimmed : trimmed.substr(0, slash + 1));
}

std::string BaseShapeName(std::string_view shapeName)
{
    // The search starts at index 1, so a leading dot is kept. "Box.12" gives "Box", while ".x" and
    // any one-character name stay unchanged.
    const auto dot = shapeName.size() > 1 ? shapeName.find('.', 1) : std::string_view::npos;
    return std::string(dot == std::string_view::npos ? shapeName : shapeName.substr(0, dot));
}

std::string TileName(const std::tm& t)
{
    // An out-of-range month falls back to index 0, which keeps the kMonths lookup inside the
    // array.
    const int month = t.tm_mon >= 0 && t.tm_mon < 12 ? t.tm_mon : 0;
    char name[48];
    // The year is reduced to two digits and the hour, minute and second are zero-padded. The day
    // is padded with a space instead, so day 5 appears as " 5".
    std::snprintf(name, sizeof name, "Pexo_%02d%s%2d%02d%02d%02d", (t.tm_year + 1900) % 100, kMonths[month],
                  t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
    return name;
}

bool IsUsableTileName(std::string_view name) { return pexo::IsValidTileName(name); }

bool WritePexoFile(const PexoRecord& record, std::string* error)
{
    pexo::PexoRecord file;
    file.documentFolder = record.documentFolder;
    file.linkFolder = record.linkFolder;
    // Only the file name of the document goes into the record, with trailing blanks removed.
    file.documentName = FileNameOfPath(record.document);
    file.tileName = record.tileName;
    file.isSelection = record.isSelection;
    file.pexoFileType = record.pexoFileType;
    file.isImport = record.isImport;
    return pexo::WritePexoFile(file, error);
}

RequestResult SendKelvoRequest(int command, std::string_view argument)
{
    const auto buffer = RequestBuffer::Make(command, argument);
    if (!buffer || HoldsControlCharacter(argument))
        return RequestResult::Refused;
    platform::dde::DdeClientConv conv;
    if (!conv.Connect(pexo::kKelvoService, pexo::kKelvoTopic))
        return RequestResult::NoServer;
    // The connection is closed whether or not the macro was sent. A failed send is reported as
    // NoServer, the same result as a failed connect.
    const bool sent = conv.ExecuteMacro(buffer->Text(), false);
    conv.Close();
    return sent ? RequestResult::Sent : RequestResult::NoServer;
}

int SendTileCommand(const std::string& tileName)
{
    // Maps the result to 1 only when the request was sent. A refused request and a missing server
    // both give 0.
    return SendKelvoRequest(pexo::TakeInPexoCommand, tileName) == RequestResult::Sent ? 1 : 0;
}

}  // namespace addins::visio
