/*
 * Creates, copies, moves and renames rows of the tile table, and handles the files they point at.
 * The functions that fill a NewTile start from an empty one, find the tile's Order with
 * NextTileOrder (the largest live Order in the NE plus one), and append a row to TileSearch. They
 * read the new ID before posting, and they set Created only after the post succeeds. NextTileOrder
 * and Locate both move the shared TileSearch cursor, so values from a located row are copied out
 * before the order is found. Creation steps write markers into LastImportStep, and the pauses run
 * while a TTileRequestHold lives.
 */
#include "desktop/store/TileRecords.h"

#include <QString>

#include <algorithm>
#include <exception>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <utility>
#include <vector>

#include "desktop/store/ActivityLog.h"
#include "desktop/store/DataModule_Cabinets.h"
#include "desktop/store/DeskItemModel.h"
#include "desktop/store/FileTypes.h"
#include "desktop/store/Desktop.h"
#include "desktop/store/PexoImport.h"
#include "desktop/store/TableEdits.h"
#include "desktop/store/TileGrids.h"
#include "desktop/store/TilePauses.h"
#include "desktop/store/TileText.h"
#include "platform/paths/Paths.h"
#include "platform/shell/FileOps.h"
#include "platform/vcl/Dialogs.h"

namespace paths = platform::paths;
using platform::db::TTable;
using platform::db::TValue;

namespace {

// Every function here works on this one shared cursor, so a call that walks or locates moves the
// row that the others stand on.
TTable& Tiles(TDesktop& desk) { return desk.Data().TileSearch; }

// The step marker that a failed link-file import shows.
void MarkStep(TDesktop& desk, const char* marker) { desk.LastImportStep = std::string(marker); }

// Where a tile keeps a file name or web address (see the header).
struct TTileLocation {
    std::string path;
    std::string longName;
};

TTileLocation LocationOf(const std::string& name)
{
    // A scheme holds no ":", so the first one ends it.
    if (IsWebAddress(name)) {
        const size_t colon = name.find(':');
        return {name.substr(0, colon + 1), name.substr(colon + 1)};
    }
    return {paths::FolderWithSep(name), paths::FileName(name)};
}

// The name shown for a web address: without its scheme, the leading slashes
// and one trailing "/".
std::string AddressAlias(const std::string& longName)
{
    // The first two characters are dropped as the slashes. For example, "//x.org/" becomes "x.org"
    // once the trailing slash is removed.
    std::string alias = TrimBlanks(longName.size() > 2 ? longName.substr(2) : std::string());
    if (!alias.empty() && alias.back() == '/')
        alias.pop_back();
    return alias;
}

// The name without the extension of its last part.
std::string WithoutExtension(const std::string& name)
{
    const std::string ext = paths::Extension(name);
    // Example: "a.b.txt" loses only ".txt", giving "a.b".
    return name.substr(0, name.size() - ext.size());
}

void CopyThumbnail(TDesktop& desk, int fromId, int toId)
{
    // Only the JPEG thumbnail is copied; the bitmap picture is not. Nothing is copied when the
    // source picture does not exist.
    const std::string from = desk.ThumbnailsFolder + std::to_string(fromId) + ".jpg";
    if (paths::FileExists(from))
        platform::shell::CopyFile(from, desk.ThumbnailsFolder + std::to_string(toId) + ".jpg");
}

}  // namespace

std::string TileWebAddress(const std::string& filePath, const std::string& fileLongName)
{
    // A long name that does not start with "//" is an address only when it is one on its own.
    // Otherwise the result is empty.
    if (fileLongName.compare(0, 2, "//") != 0)
        return IsWebAddress(fileLongName) ? fileLongName : std::string();
    const std::string candidate = filePath + fileLongName;
    // A split address is rejoined with its path. When the joined text is not an address, "http:"
    // is put in front of the long name.
    return IsWebAddress(candidate) ? candidate : "http:" + fileLongName;
}

int NextTileOrder(TDesktop& desk, int neId)
{
    MarkStep(desk, "a-11");
    MarkStep(desk, "a111");
    {
        // Events run before the walk starts, so none of them moves the table under it.
        TTileRequestHold hold(desk.Pauses);
        desk.Pauses.processMessages();
    }
    TTable& t = Tiles(desk);
    // The walk stops at the first row of another NE, so it relies on LocateFirst and the cursor's
    // order keeping one NE's rows together.
    LocateFirst(t, "Parent_id", neId);
    MarkStep(desk, "a-12");
    int largest = 0;
    while (!t.Eof() && t.FieldByName("Parent_id").AsInteger() == neId) {
        // Only live tiles (stop_time 0) count. An NE with no live tiles gives order 1.
        if (t.FieldByName("stop_time").AsFloat() == 0)
            largest = std::max(largest, t.FieldByName("Order").AsInteger());
        t.Next();
        MarkStep(desk, "a-13");
    }
    MarkStep(desk, "a-14");
    MarkStep(desk, "a-15");
    return largest + 1;
}

void CreateTileForFile(TDesktop& desk, const std::string& name, int neId, int order, int stackPosition, const std::string& alias,
                       NewTile& result)
{
    result = NewTile{};
    // The extension is compared in upper case, so ".pexo" and ".Pexo" also take the link-file
    // path. That path returns before any order is computed.
    if (paths::UpperAscii(paths::Extension(name)) == ".PEXO") {
        // A link file is taken in whole; one from outside the drag-in folder stays where it lies.
        ImportPexoFile(desk, name, neId, result);
        return;
    }
    if (order == 0)
        order = NextTileOrder(desk, neId);

    const TTileLocation location = LocationOf(name);
    // A web address is always shown by its short address and ignores the given alias. Any other
    // name uses the alias, or, when that is blank, the file name without its extension.
    std::string shown = IsWebAddress(name) ? AddressAlias(location.longName) : alias;
    if (TrimBlanks(shown).empty())
        shown = WithoutExtension(location.longName);
    const int code = FileTypeCode(FileExtension(name), name);

    TTable& t = Tiles(desk);
    t.Append();
    // The ID is read from the appended row before posting. If PostOrCancel throws, result keeps
    // this TileId but Created stays false.
    result.TileId = t.FieldByName("ID").AsInteger();
    t.FieldByName("Order").SetAsInteger(order);
    t.FieldByName("StackPosition").SetAsInteger(stackPosition);
    t.FieldByName("Parent_id").SetAsInteger(neId);
    t.FieldByName("Alias").SetAsString(shown);
    t.FieldByName("file_long_name").SetAsString(location.longName);
    t.FieldByName("file_path").SetAsString(location.path);
    t.FieldByName("File_Style").SetAsInteger(1);
    t.FieldByName("file_type").SetAsInteger(code);
    PostOrCancel(t);
    result.TileName = shown;
    result.Created = true;
    WriteActivityLog(desk, "Tile Created for: " + location.longName, true);
}

void ReplicateTile(TDesktop& desk, int tileId, int neId, int order, int stackPosition, std::string& newIdText)
{
    newIdText.clear();
    TTable& t = Tiles(desk);
    if (!t.Locate("ID", tileId)) {
        platform::vcl::ShowMessage("Could not find Tile");
        return;
    }
    // The field values are copied out before NextTileOrder moves TileSearch off the source row.
    // They are stored by field index, so they can be restored onto the appended row of the same
    // table.
    std::vector<std::pair<int, TValue>> values;
    for (int i = 0; i < t.FieldCount(); ++i)
        if (!paths::EqualNoCase(t.Fields(i).FieldName(), "ID"))
            values.emplace_back(i, t.Fields(i).Value());
    if (order == 0)
        order = NextTileOrder(desk, neId);

    t.Append();
    const int newId = t.FieldByName("ID").AsInteger();
    for (const auto& [index, value] : values)
        t.Fields(index).SetValue(value);
    t.FieldByName("Parent_id").SetAsInteger(neId);
    t.FieldByName("Order").SetAsInteger(order);
    t.FieldByName("StackPosition").SetAsInteger(stackPosition);
    try {
        t.Post();
    } catch (const std::exception&) {
        // A copy that cannot be posted is no copy: no id, no picture, no log line.
        t.Cancel();
        return;
    }
    newIdText = std::to_string(newId);
    WriteActivityLog(desk, "Created Tile: " + newIdText);
    CopyThumbnail(desk, tileId, newId);
}

void CopyFileIntoSystem(TDesktop& desk, const std::string& fileName, int code, const std::string& linkedPlace, int neId,
                        bool mustExist, const std::string& alias, NewTile& result)
{
    result = NewTile{};
    // The hold lasts for the whole creation, including the rename question and both waits.
    TTileRequestHold hold(desk.Pauses);
    const bool address = IsWebAddress(fileName);
    std::string name = alias;
    if (name.empty())
        name = address ? AddressAlias(LocationOf(fileName).longName) : paths::BaseName(fileName);
    // With mustExist, a missing file returns an empty result with no message.
    if (mustExist && !paths::FileExists(fileName))
        return;

    // A web address and a snapshot picture of the add-ins are used where they
    // lie; any other file is copied into the store under a free "~N" name.
    std::string target = fileName;
    bool copied = false;
    const std::string file = paths::FileName(fileName);
    // The "Pexo_" prefix is compared case-sensitively, the ".BMP" extension case-insensitively.
    const bool snapshot = file.compare(0, 5, "Pexo_") == 0 && paths::UpperAscii(paths::Extension(file)) == ".BMP";
    if (!address && !snapshot) {
        // A name part such as ".." or none at all would put the copy outside the store folder.
        const bool safe = paths::IsSafeName(file);
        // FreeNameRule lets the copy take a free "~N" name, and made.path reports the name
        // actually used.
        const auto made = safe ? platform::shell::CopyFile(fileName, paths::Join(desk.FilesInSystemFolder, file),
                                                           platform::shell::FreeNameRule{})
                               : platform::shell::ShellResult{};
        // A failed copy shows the failure message and creates no tile, so result stays empty.
        if (!made) {
            ShowCopyFailure(fileName);
            return;
        }
        target = made.path;
        copied = true;
    }
    const TTileLocation location = LocationOf(target);
    // Code 0 means the kind is taken from the file's extension.
    const int fileCode = code != 0 ? code : FileTypeCode(FileExtension(fileName), target);

    // The pauses and the question come before the row is started. Requests
    // are served while the question waits for the user: the tile's order is
    // found once it is answered, so that a tile made meanwhile in the same NE
    // does not share it.
    MarkStep(desk, "n");
    desk.Pauses.processMessages();
    desk.Pauses.wait(1000);
    MarkStep(desk, "o");
    // Link types are not asked for a name and keep the alias or base name found above.
    if (!IsLinkType(code)) {
        MarkStep(desk, "p");
        const auto answer = platform::vcl::InputBox("Rename Tile", "Tile name", name);
        MarkStep(desk, "q");
        // Cancelling the question keeps the proposed name.
        if (answer)
            name = *answer;
        MarkStep(desk, "r");
        MarkStep(desk, "s");
    }
    MarkStep(desk, "t");
    desk.Pauses.processMessages();
    desk.Pauses.wait(1000);
    MarkStep(desk, "a");
    MarkStep(desk, "a1");
    const int order = NextTileOrder(desk, neId);

    try {
        TTable& t = Tiles(desk);
        MarkStep(desk, "b");
        t.Append();
        MarkStep(desk, "c");
        t.FieldByName("Order").SetAsInteger(order);
        MarkStep(desk, "d");
        t.FieldByName("Parent_id").SetAsInteger(neId);
        MarkStep(desk, "e");
        t.FieldByName("file_long_name").SetAsString(location.longName);
        MarkStep(desk, "f");
        t.FieldByName("file_path").SetAsString(location.path);
        MarkStep(desk, "g");
        t.FieldByName("File_Style").SetAsInteger(1);
        MarkStep(desk, "h");
        t.FieldByName("file_type").SetAsInteger(fileCode);
        MarkStep(desk, "i");
        t.FieldByName("Alias").SetAsString(name);
        MarkStep(desk, "j");
        MarkStep(desk, "k");
        t.FieldByName("File_Settings").SetAsString(linkedPlace);
        MarkStep(desk, "l");
        // The ID is read before posting, so it is known even if the post fails. The catch below
        // then clears result.
        result.TileId = t.FieldByName("ID").AsInteger();
        MarkStep(desk, "m");
        MarkStep(desk, "u");
        PostOrCancel(t);
        MarkStep(desk, "v");
    } catch (...) {
        // The copy made for a tile that was not created would lie in the store unused.
        if (copied) {
            std::error_code ec;
            std::filesystem::remove(target, ec);
        }
        result = NewTile{};
        throw;
    }
    result.TileName = name;
    result.Created = true;
    WriteActivityLog(desk, "Moved Tile: " + std::to_string(result.TileId));
}

NewTile CreateTileFromPexo(TDesktop& desk, const PexoTileRequest& request)
{
    NewTile result;
    TTileRequestHold hold(desk.Pauses);
    const std::string& fileName = request.FileName;
    const int neId = request.NeId;
    if (request.MustExist && !paths::FileExists(fileName))
        return result;
    std::optional<std::vector<std::pair<int, TValue>>> media;
    TTable& settings = desk.Data().StriptoFile_Ref;
    // The clip's media row is copied out first, because the tile's ID is only known after the
    // append.
    if (request.MediaSettingFrom && settings.Locate("ID", *request.MediaSettingFrom)) {
        media.emplace();
        for (int i = 0; i < settings.FieldCount(); ++i)
            if (!paths::EqualNoCase(settings.Fields(i).FieldName(), "ID"))
                media->emplace_back(i, settings.Fields(i).Value());
    }
    const int order = NextTileOrder(desk, neId);
    const TTileLocation location = LocationOf(fileName);
    // Code 1 means the kind is taken from the file's extension, and any other code is used as
    // given.
    const int fileCode = request.Code == 1 ? FileTypeCode(FileExtension(fileName), fileName) : request.Code;

    // Two rounds of events and one-second waits, all under the hold.
    for (int i = 0; i < 2; ++i) {
        desk.Pauses.processMessages();
        desk.Pauses.wait(1000);
    }

    TTable& t = Tiles(desk);
    t.Append();
    const int tileId = t.FieldByName("ID").AsInteger();
    t.FieldByName("Order").SetAsInteger(order);
    t.FieldByName("Parent_id").SetAsInteger(neId);
    t.FieldByName("file_long_name").SetAsString(location.longName);
    t.FieldByName("file_path").SetAsString(location.path);
    t.FieldByName("File_Style").SetAsInteger(1);
    t.FieldByName("file_type").SetAsInteger(fileCode);
    t.FieldByName("ViewSize").SetAsInteger(request.ViewSize);
    t.FieldByName("AviStart").SetAsInteger(request.Start);
    t.FieldByName("File_Settings").SetAsString(request.LinkedPlace);
    t.FieldByName("Alias").SetAsString(location.longName);
    PostOrCancel(t);
    result.TileId = tileId;
    result.TileName = location.longName;
    result.Created = true;

    if (media) {
        settings.Append();
        for (const auto& [index, value] : *media)
            settings.Fields(index).SetValue(value);
        // The copied media row is keyed by the new tile's ID, which is the key
        // ReadTileMediaSetting looks up.
        settings.FieldByName("ID").SetAsInteger(tileId);
        PostOrCancel(settings);
    }
    return result;
}

int RelocateTile(TDesktop& desk, int tileId, int neId, int order)
{
    // The order is found before the Locate, because NextTileOrder moves TileSearch.
    if (order == 0)
        order = NextTileOrder(desk, neId);
    TTable& t = Tiles(desk);
    // A missing tile returns 0 with nothing changed or signalled.
    if (!t.Locate("ID", tileId))
        return 0;
    const int former = t.FieldByName("Parent_id").AsInteger();
    WriteActivityLog(desk, "Relocated Tile Id: " + std::to_string(tileId));
    t.Edit();
    t.FieldByName("Parent_id").SetAsInteger(neId);
    t.FieldByName("Order").SetAsInteger(order);
    PostOrCancel(t);
    // The former NE is always told. The new NE is told only when it differs, so a move within one
    // NE emits once.
    emit desk.Events().TilesOfNEChanged(former);
    if (neId != former)
        emit desk.Events().TilesOfNEChanged(neId);
    return former;
}

void RenameTile(TDesktop& desk, int tileId, const std::string& name)
{
    TTable& t = Tiles(desk);
    // A missing tile is ignored without a message or an event.
    if (!t.Locate("ID", tileId))
        return;
    t.Edit();
    t.FieldByName("Alias").SetAsString(name);
    PostOrCancel(t);
    const std::string id = std::to_string(tileId);
    WriteActivityLog(desk, "Renamed Tile Id: " + id + " to " + name);

    desk.Events().TileRenamed(tileId, name);
}

void DeleteThumbnails(TDesktop& desk, const std::string& idText) { DeleteThumbnails(idText, desk.ThumbnailsFolder); }

void ShowCopyFailure(const std::string& fileName)
{
    // "\r" separates the message's lines.
    platform::vcl::ShowMessage("File: " + fileName + "\rCould not be copied\rThe Tile will not be created.\r"
                               "If the file is in use, close it and try again");
}
