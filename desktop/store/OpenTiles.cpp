#include "desktop/store/OpenTiles.h"

#include <QPointer>

#include <QString>
#include <QUrl>

#include <optional>
#include <string_view>

#include "desktop/store/ActivityLog.h"
#include "desktop/store/AppLink.h"
#include "desktop/store/DataModule_Cabinets.h"
#include "desktop/store/FileTypes.h"
#include "desktop/store/Desktop.h"
#include "desktop/store/TileRecords.h"
#include "platform/ini/IniFile.h"
#include "platform/paths/Paths.h"
#include "platform/registry/Registry.h"
#include "platform/shell/Programs.h"
#include "platform/shell/Starter.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/StrUtils.h"

namespace paths = platform::paths;
using platform::vcl::ShowMessage;

namespace {


// The applications a tile can open in, by the word that names them.
struct TApplication {
    const char* word;
    int kind;
    const char* service;
    const char* topic;
};

constexpr TApplication kApplications[] = {
    {"word", akWord, "winword", "System"},
    {"excel", akExcel, "excel", "System"},
    {"powerpoint", akPowerPoint, "powerpnt", "System"},
    {"visio", akVisio, "visio", "System"},
    {"adobe", akAcrobat, "acroview", "control"},
};

// Link, selection and snapshot codes: their application and whether the
// tile's linked place goes with the document.
struct TLinkCode {
    int code;
    const char* word;
    bool withPlace;
};

constexpr TLinkCode kLinkCodes[] = {
    {ftWordLink, "word", false},
    {ftWordSelection, "word", true},
    {ftWordSnapshot, "word", true},
    {ftExcelLink, "excel", false},
    {ftExcelSelection, "excel", true},
    {ftExcelSnapshot, "excel", true},
    {ftPowerPointLink, "powerpoint", false},
    {ftPowerPointSnapshot, "powerpoint", true},
    {ftPowerPointSelection, "powerpoint", true},
    {ftVisioLink, "visio", false},
    {ftVisioSelection, "visio", true},
    {ftAcrobatLink, "adobe", false},
    {ftAcrobatSelection, "adobe", true},
};

const TApplication* FindApplication(std::string_view word)
{
    for (const auto& app : kApplications) {
        if (word == app.word)
            return &app;
    }
    return nullptr;
}

// The file at the path, found without regard to case when it is not there as written.
std::optional<std::string> ExistingFile(const std::string& path)
{
    if (path.empty())
        return std::nullopt;
    if (paths::FileExists(path))
        return path;
    const std::string resolved = paths::ResolveNoCase(path);
    if (paths::FileExists(resolved))
        return resolved;
    return std::nullopt;
}

std::string ExistingOrAsIs(const std::string& path) { return ExistingFile(path).value_or(path); }

void ShowNotFound(const std::string& path) { ShowMessage(NotFoundText(path)); }

// The program file "X.exe" in an Office folder, when it is there.
std::optional<std::string> OfficeProgram(const std::string& folder, const char* file)
{
    if (folder.empty())
        return std::nullopt;
    const std::string program = platform::shell::ProgramFile(paths::Join(folder, file));
    return paths::FileExists(program) ? std::optional<std::string>(program) : std::nullopt;
}

bool Start(const std::string& program, const std::string& argument)
{
    const auto result = platform::shell::StartProgram(program, {argument}, "");
    if (!result)
        ShowNotFound(platform::shell::ProgramFile(program));
    return static_cast<bool>(result);
}

bool OpenThroughShell(const std::string& target) { return OpenWithUsersProgram(target, NotFoundText(target)); }

std::string NoShortcutAddressText(const std::string& file)
{
    return "The web shortcut\r" + file +
           "\rholds no web address: its [InternetShortcut] section has no URL= line with an http, https or ftp address";
}

// What the status-bar note calls an Office application and its linked places.
struct TOfficeNames {
    const char* application;
    const char* notFound;  // shown when no program at all can open the document
    const char* place;
};

TOfficeNames OfficeNames(int kind)
{
    switch (kind) {
    case akExcel: return {"Microsoft Excel", "unable to find Microsoft Excel", "the cell"};
    case akPowerPoint: return {"Microsoft PowerPoint", "unable to find Microsoft PowerPoint", "the slide"};
    default: return {"Microsoft Word", "unable to find Microsoft Word", "the bookmark"};
    }
}

// Without Office the document goes to the user's own program for its type.
// That program takes no DDE commands, so the timer is not used, and a linked
// place can only be reached in the Office application itself: the status bar
// says so.
bool OpenInUsersProgram(TDesktop& desk, int kind, const std::string& document, const std::string& place)
{
    const TOfficeNames names = OfficeNames(kind);
    // A document that is gone is said to be gone: the program's message is for a missing program.
    if (!paths::FileExists(document)) {
        ShowNotFound(document);
        return false;
    }
    if (!OpenWithUsersProgram(document, names.notFound))
        return false;
    if (place != "none") {
        // A slide reference means nothing to the user; bookmarks and cells are named.
        const std::string what = kind == akPowerPoint ? names.place : std::string(names.place) + " " + place;
        WriteActivityNote(desk, "Opened " + paths::FileName(document) + " with your own program for it: " + what +
                                    " can only be reached in " + names.application);
    }
    return true;
}

// An Acrobat document goes to the user's PDF viewer, at the linked page when
// the viewer takes a page on its command line, else at its start with a note.
bool OpenAcrobatDocument(TDesktop& desk, const std::string& document, const std::string& place)
{
    if (place == "none")
        return OpenThroughShell(document);
    const std::string pageText = AcrobatPage(place);
    int page = 0;
    if (!pageText.empty() && pageText.find_first_not_of("0123456789") == std::string::npos && pageText.size() < 6)
        page = std::stoi(pageText);
    const std::string failure = NotFoundText(document);
    platform::shell::OpenReports reports;
    reports.failed = [failure](const std::string&) { ShowMessage(failure); };
    reports.handedOver = [&desk, alive = QPointer<QObject>(&desk.Events()), document, pageText](bool atPage) {
        if (!atPage && alive)
            WriteActivityNote(desk, "Opened " + paths::FileName(document) +
                                        " at its start: your PDF viewer cannot be sent to page " + pageText);
    };
    const auto result = platform::shell::OpenDocumentAtPage(document, page, std::move(reports));
    if (!result)
        ShowMessage(failure);
    return static_cast<bool>(result);
}

// PowerPoint, not linked: Slidegate at the slide, or PowerPoint with the
// presentation when the tile names no slide. The timer is not used.
bool StartPowerPoint(TDesktop& desk, const std::string& document, const std::string& place)
{
    const auto powerPoint = OfficeProgram(OfficeProgramFolder(true), "PowerPnt.exe");
    if (!powerPoint)
        return OpenInUsersProgram(desk, akPowerPoint, document, place);
    if (place == "none")
        return Start(*powerPoint, document);
    const std::string slideId = place.size() > 18 ? platform::vcl::Trim(std::string_view(place).substr(18, 8)) : "";
    // Slidegate reads the id after the last "^".
    if (auto refused = RefusedFor(slideId, "^")) {
        ShowUnsafeTextRefused({place, refused->character});
        return false;
    }
    return Start(paths::Join(desk.ProgramsFolder, "Slidegate.exe"), "|" + document + "^" + slideId);
}

// Visio, not linked: Stencilgate with the drawing and the shape or "none".
bool StartVisio(TDesktop& desk, const std::string& document, const std::string& place)
{
    // Stencilgate ends the path at the first "|".
    if (const auto refused = RefusedFor(document, "|")) {
        ShowUnsafeTextRefused(*refused);
        return false;
    }
    return Start(paths::Join(desk.ProgramsFolder, "Stencilgate.exe"), document + "|" + place);
}


// The clip of a media tile, from and to the times saved for the tile.
std::optional<TViewerRequest> MediaClipOf(TDesktop& desk, int tileId, const std::string& fullPath)
{
    const auto file = ExistingFile(fullPath);
    if (!file) {
        ShowMessage("file not found");
        return std::nullopt;
    }
    double start = 0;
    double end = 0;
    auto& settings = desk.Data().StriptoFile_Ref;
    if (settings.Locate("ID", tileId)) {
        start = settings.FieldByName("val1").AsInteger() / 1000.0;
        end = settings.FieldByName("val2").AsInteger() / 1000.0;
    }
    return TMediaClipRequest{*file, start, end};
}

}  // namespace

bool OpenWithUsersProgram(const std::string& target, const std::string& failure)
{
    platform::shell::OpenReports reports;
    reports.failed = [failure](const std::string&) { ShowMessage(failure); };
    const auto result = platform::shell::OpenDocument(target, std::move(reports));
    if (!result)
        ShowMessage(failure);
    return static_cast<bool>(result);
}

bool OpenFolderWithUsersProgram(const std::string& folder)
{
    return OpenWithUsersProgram(folder, "The folder could not be opened:\r" + folder);
}

bool OpenWebPageWithUsersProgram(const std::string& address)
{
    return OpenWithUsersProgram(address, "The web page could not be opened:\r" + address);
}

std::optional<std::string> InternetShortcutAddress(const std::string& file)
{
    if (!paths::EqualNoCase(paths::Extension(file), ".url") || !paths::FileExists(file))
        return std::nullopt;
    const std::string value =
        platform::vcl::Trim(platform::ini::TIniFile(file).ReadString("InternetShortcut", "URL", ""));
    // The file comes from outside: only a web page goes to the browser, never
    // a local file or a program's own scheme the opener would hand elsewhere.
    const QUrl url(QString::fromStdString(value), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != "http" && scheme != "https" && scheme != "ftp"))
        return std::nullopt;
    return value;
}

bool OpenFileWithUsersProgram(const std::string& file, const std::string& failure)
{
    if (!paths::EqualNoCase(paths::Extension(file), ".url") || !paths::FileExists(file))
        return OpenWithUsersProgram(file, failure);
    const std::optional<std::string> address = InternetShortcutAddress(file);
    if (!address) {
        ShowMessage(NoShortcutAddressText(file));
        return false;
    }
    return OpenWebPageWithUsersProgram(*address);
}

std::string OfficeProgramFolder(bool powerPointOrder)
{
    static constexpr const char* kWordOrder[] = {"12.0", "11.0", "10.0", "9.0"};
    static constexpr const char* kPowerPointOrder[] = {"12.0", "11.0", "9.0", "10.0"};
    for (const char* version : powerPointOrder ? kPowerPointOrder : kWordOrder) {
        platform::registry::TRegistry registry(platform::registry::HKEY_CURRENT_USER);
        if (!registry.OpenKeyReadOnly(std::string("SOFTWARE\\Microsoft\\Office\\") + version + "\\Word\\Options"))
            continue;
        try {
            return registry.ReadString("ProgramDir");
        } catch (const platform::registry::ERegistryException&) {
            return {};  // a value that is not a text names no folder
        }
    }
    return {};
}

std::optional<TViewerRequest> OpenTile(TDesktop& desk, TAppLink& link, int tileId)
{
    auto& tiles = desk.Data().TileSearch;
    if (!tiles.Locate("ID", tileId)) {
        ShowMessage("Could not find Tile");
        return std::nullopt;
    }
    // Everything is read before anything opens: the messages below let events run.
    const std::string longName = tiles.FieldByName("file_long_name").AsString();
    const std::string filePath = tiles.FieldByName("file_path").AsString();
    const std::string settings = tiles.FieldByName("File_Settings").AsString();
    const int code = tiles.FieldByName("file_type").AsInteger();
    const std::string fullPath = (filePath.empty() ? desk.FilesInSystemFolder : filePath) + longName;
    const std::string webAddress = TileWebAddress(filePath, longName);
    const std::optional<std::string> address =
        webAddress.empty() ? std::nullopt : std::optional<std::string>(webAddress);

    // The program's own viewers, whatever the name looks like.
    switch (code) {
    case ftScrapSheet:
        return TScrapSheetRequest{ExistingOrAsIs(fullPath)};
    case ftSpillSet:
        return TSpillSetRequest{tileId};
    case ftCabinetConfiguration:
        return TCabinetConfigurationRequest{tileId, true};
    case ftMap:
        return TMapRequest{ExistingOrAsIs(fullPath), false};
    default:
        break;
    }

    if (!address) {
        if (IsLinkType(code)) {
            OpenLinkTile(desk, link, code, ExistingOrAsIs(fullPath), "none");
            return std::nullopt;
        }
        if (IsSelectionType(code) || IsSnapshotType(code)) {
            OpenLinkTile(desk, link, code, ExistingOrAsIs(fullPath), settings);
            return std::nullopt;
        }
        if (IsMediaClipType(code))
            return MediaClipOf(desk, tileId, fullPath);
    }

    if (address) {
        OpenThroughShell(*address);
    } else if (const auto file = ExistingFile(fullPath)) {
        OpenFileWithUsersProgram(*file, NotFoundText(*file));
    } else {
        ShowNotFound(fullPath);
    }
    return std::nullopt;
}

std::optional<TViewerRequest> OpenTileOfGridRow(TDesktop& desk, TAppLink& link, int row, const std::string& firstCell)
{
    if (row <= 0)
        return std::nullopt;
    bool isNumber = false;
    const int tileId = QString::fromStdString(firstCell).toInt(&isNumber);
    if (!isNumber)
        return std::nullopt;
    return OpenTile(desk, link, tileId);
}

void OpenLinkTile(TDesktop& desk, TAppLink& link, int code, const std::string& document, const std::string& place)
{
    for (const auto& linkCode : kLinkCodes) {
        if (linkCode.code == code) {
            OpenInApplication(desk, link, linkCode.word, document, linkCode.withPlace ? place : "none");
            return;
        }
    }
}

bool OpenInApplication(TDesktop& desk, TAppLink& link, const std::string& word, const std::string& document,
                       const std::string& place)
{
    const TApplication* app = FindApplication(word);
    if (!app)
        return false;
    // Names are refused only where a macro will carry them; a document handed
    // whole to a program as its own argument is never refused for its name.
    const auto unsafe = UnsafeMacroText(app->kind, document, place);
    const auto macrosFollow = [&] {
        link.Record({app->kind, app->service, app->topic, document, place, 0});
        return true;
    };

    if (link.Link(app->service, app->topic, true)) {
        if (unsafe) {
            ShowUnsafeTextRefused(*unsafe);
            return false;
        }
        return macrosFollow();
    }
    switch (app->kind) {
    case akWord:
    case akExcel:
        // Word or Excel from Office's program folder, completed by the timer's macros.
        if (const auto program = OfficeProgram(OfficeProgramFolder(false), app->kind == akWord ? "WinWord.exe"
                                                                                                : "Excel.exe")) {
            if (unsafe) {
                ShowUnsafeTextRefused(*unsafe);
                return false;
            }
            return Start(*program, document) && macrosFollow();
        }
        return OpenInUsersProgram(desk, app->kind, document, place);
    case akPowerPoint:
        return StartPowerPoint(desk, document, place);
    case akVisio:
        return StartVisio(desk, document, place);
    case akAcrobat:
        return OpenAcrobatDocument(desk, document, place);
    default:
        return false;
    }
}
