#include "desktop/store/PexoLink.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include "desktop/store/Desktop.h"
#include "platform/ini/IniFile.h"
#include "platform/paths/Paths.h"

namespace fs = std::filesystem;
namespace paths = platform::paths;

namespace {

// The text without leading and trailing spaces and tabs.
std::string TrimSpacesAndTabs(std::string_view text)
{
    const auto begin = text.find_first_not_of(" \t");
    if (begin == std::string_view::npos)
        return {};
    const auto end = text.find_last_not_of(" \t");
    return std::string(text.substr(begin, end - begin + 1));
}

// The value of `key` in section "General" as the writer put it: the text after
// "=" less the one blank that follows it and the line's end. The profile
// reader trims values and drops enclosing quotes, which would change a linked
// place; this keeps it as it stands. Nothing when the key is missing.
std::optional<std::string> RawValue(const std::string& text, std::string_view key)
{
    bool inGeneral = false;
    bool sectionSeen = false;
    std::size_t start = 0;
    while (start < text.size()) {
        auto end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string_view line(text.data() + start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        const std::string trimmed = TrimSpacesAndTabs(line);
        if (!trimmed.empty() && trimmed.front() == '[') {
            if (sectionSeen && inGeneral)
                return std::nullopt;  // only the first "General" section counts
            inGeneral = trimmed.size() >= 2 && trimmed.back() == ']' &&
                        paths::EqualNoCase(TrimSpacesAndTabs(trimmed.substr(1, trimmed.size() - 2)), "General");
            sectionSeen = sectionSeen || inGeneral;
            continue;
        }
        const auto eq = line.find('=');
        if (!inGeneral || eq == std::string_view::npos ||
            !paths::EqualNoCase(TrimSpacesAndTabs(line.substr(0, eq)), key))
            continue;
        std::string_view value = line.substr(eq + 1);
        if (!value.empty() && value.front() == ' ')
            value.remove_prefix(1);
        return std::string(value);
    }
    return std::nullopt;
}

// True for a byte that no text holds: a control character other than the
// tab and the line ends.
bool IsBinaryByte(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return (byte < 0x20 && c != '\t' && c != '\r' && c != '\n') || byte == 0x7f;
}

// The bytes of a link file, read once and at most kMaxPexoFileSize of them.
std::string ReadPexoText(const std::string& file)
{
    std::error_code ec;
    if (!paths::FileExists(file))
        throw std::runtime_error("the link file " + file + " cannot be read");
    const auto size = fs::file_size(file, ec);
    if (!ec && size > kMaxPexoFileSize)
        throw std::runtime_error("the link file " + file + " is larger than a link file can be");
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw std::runtime_error("the link file " + file + " cannot be read");
    // The size may have changed since it was looked at: one byte more than
    // the limit tells.
    std::string text(kMaxPexoFileSize + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (in.bad())
        throw std::runtime_error("the link file " + file + " cannot be read");
    text.resize(static_cast<std::size_t>(in.gcount()));
    if (text.size() > kMaxPexoFileSize)
        throw std::runtime_error("the link file " + file + " is larger than a link file can be");
    if (std::any_of(text.begin(), text.end(), IsBinaryByte))
        throw std::runtime_error("the file " + file + " is not text");
    return text;
}

}  // namespace

TPexoLink ReadPexoLink(const std::string& file)
{
    const std::string text = ReadPexoText(file);
    const platform::ini::TIniText ini(text);
    // A writer always puts keys in; a file without any is not a link file
    // (empty, cut short before its first key, or something else altogether).
    if (!ini.HasKeys())
        throw std::runtime_error("the file " + file + " holds no keys of a link file");
    TPexoLink link;
    link.Type = ini.ReadString("General", "Type", "ERROR");
    link.DocumentName = ini.ReadString("General", "DocumentName", "ERROR");
    if (link.Type.compare(0, 5, "Adobe") == 0)
        link.DocumentFolder = AdobeDocumentFolder(ini.ReadString("General", "FPath", "ERROR"), link.DocumentName);
    else
        link.DocumentFolder = ini.ReadString("General", "DocumentFolder", "ERROR");
    link.IsASelection = ini.ReadString("General", "IsASelection", "False");
    link.Selection = RawValue(text, "Selection").value_or("");
    link.IsImport = ini.ReadString("General", "IsImport", "False");
    return link;
}

std::string AdobeDocumentFolder(const std::string& fpath, const std::string& documentName)
{
    const std::size_t cut = documentName.size() + 1;
    if (fpath.size() <= cut)
        return {};
    return TrimSpacesAndTabs(std::string_view(fpath).substr(0, fpath.size() - cut));
}

int PexoTypeCode(const std::string& type, int otherwise)
{
    static const struct {
        const char* type;
        int code;
    } codes[] = {
        {"Word_Link", 7},        {"Word_Selection", 8},        {"Word_Snapshot", 9},
        {"Excel_Link", 10},      {"Excel_Selection", 11},      {"Excel_Snapshot", 12},
        {"PowerPoint_Link", 16}, {"PowerPoint_Selection", 35}, {"PowerPoint_Snapshot", 17},
        {"Visio_Link", 19},      {"Visio_Selection", 20},      {"Visio_Snapshot", 21},
        {"Adobe_Link", 36},      {"Adobe_Selection", 37},      {"Adobe_Snapshot", 38},
    };
    for (const auto& entry : codes)
        if (type == entry.type)
            return entry.code;
    return otherwise;
}

bool IsSnapshotPexoType(const std::string& type)
{
    return type == "Word_Snapshot" || type == "Excel_Snapshot" || type == "PowerPoint_Snapshot" ||
           type == "Visio_Snapshot" || type == "Adobe_Snapshot";
}

std::string DragInFolder(TDesktop& desk)
{
    const std::string folder = paths::ResolveNoCase(paths::Join(desk.InstallRootFolder, "Data/Files To Drag In"));
    paths::CreateFolders(folder);
    return paths::WithSep(folder);
}

bool IsInDragInFolder(TDesktop& desk, const std::string& file)
{
    std::error_code ec;
    const fs::path folder = fs::weakly_canonical(paths::WithoutSep(DragInFolder(desk)), ec);
    if (ec)
        return false;
    const fs::path parent = fs::weakly_canonical(fs::path(file).parent_path(), ec);
    return !ec && parent == folder;
}

std::vector<std::string> WaitingPexoFiles(TDesktop& desk)
{
    std::vector<std::string> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(DragInFolder(desk), ec)) {
        const std::string path = entry.path().string();
        if (entry.is_regular_file(ec) && paths::EqualNoCase(paths::Extension(path), ".pexo"))
            files.push_back(path);
    }
    std::sort(files.begin(), files.end());
    return files;
}

std::optional<std::string> SnapshotPicturePath(TDesktop& desk, const std::string& linkFile)
{
    const std::string name = paths::BaseName(linkFile) + ".bmp";
    if (auto found = paths::FindNoCase(desk.FilesInSystemFolder, name); found && paths::FileExists(*found))
        return found;
    if (auto found = paths::FindNoCase(DragInFolder(desk), name); found && paths::FileExists(*found))
        return found;
    return std::nullopt;
}
