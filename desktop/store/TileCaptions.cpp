// The display name of a tile and the media settings of clip tiles.
#include <cmath>
#include <cstdio>

#include "desktop/store/DataModule_Cabinets.h"
#include "desktop/store/Desktop.h"
#include "desktop/store/FileTypes.h"
#include "desktop/store/TileRecords.h"
#include "desktop/store/TileText.h"

// Reads the tile under TileSearch's cursor. The media lookup moves only StriptoFile_Ref, not
// TileSearch.
std::string TileCaption(TDesktop& desk) { return TileCaption(desk, desk.Data().TileSearch); }

std::string TileCaption(TDesktop& desk, platform::db::TTable& t)
{
    const int code = t.FieldByName("file_type").AsInteger();
    Settings_Point media;
    // The media setting is read only for the four clip codes. Every other tile passes a default
    // Settings_Point, which TileCaptionOf never reads for non-clip codes.
    if (IsClipTileType(code))
        media = ReadTileMediaSetting(desk, t.FieldByName("ID").AsInteger());
    return TileCaptionOf(t.FieldByName("file_long_name").AsString(), code, t.FieldByName("File_Settings").AsString(),
                         t.FieldByName("Alias").AsString(), media);
}

bool IsClipTileType(int code)
{
    return code == ftMediaClip || code == ftMediaClip2 || code == ftClip || code == ftClip2;
}

std::string TileCaptionOf(std::string_view fileName, int code, std::string_view place, std::string_view alias,
                          const Settings_Point& media)
{
    // An alias, when the tile has one, is its caption.
    std::string caption = TrimBlanks(alias);
    if (!caption.empty())
        return caption;
    std::string text(fileName);
    if (IsClipTileType(code)) {
        text = MediaClipCaption(text, media);
    } else if (code == ftAcrobatSelection) {
        // The page follows the first "-" of the linked place (the whole place when it has none).
        const size_t dash = place.find('-');
        const size_t start = dash == std::string::npos ? 0 : dash + 1;
        text += " page: " + TrimBlanks(start < place.size() ? place.substr(start, 5) : std::string_view());
    }
    // Trimming removes the blank left after " page: " when the place is empty, so the caption ends
    // in "page:".
    TrimBlanksInPlace(text);
    return text;
}

Settings_Point ReadTileMediaSetting(TDesktop& desk, int tileId)
{
    Settings_Point point;
    auto& s = desk.Data().StriptoFile_Ref;
    // With no media row for the tile, the point stays default, its Setting empty, so
    // MediaClipCaption falls back to the play times.
    if (!s.Locate("ID", tileId))
        return point;
    point.val1 = s.FieldByName("val1").AsInteger();
    point.val2 = s.FieldByName("val2").AsInteger();
    point.val3 = s.FieldByName("val3").AsInteger();
    point.val4 = s.FieldByName("val4").AsInteger();
    point.Parent_Id = s.FieldByName("Parent_Id").AsInteger();
    point.Setting = s.FieldByName("Setting").AsString();
    return MediaSettingOfRow(std::move(point));
}

Settings_Point MediaSettingOfRow(Settings_Point point)
{
    point.Setting = TrimBlanks(point.Setting);
    // What remains is the text after the last "^" (of at most 20).
    std::string item;
    // Example: "a^b^c" loses "a" and then "b", leaving "c". A setting with no "^" is kept whole.
    for (int i = 0; i < 20 && point.Setting.find('^') != std::string::npos; ++i)
        TakeFirstSettingItem(point.Setting, item);
    return point;
}

void TakeFirstSettingItem(std::string& text, std::string& item)
{
    const size_t caret = text.find('^');
    if (caret == std::string::npos) {
        // Without a caret the whole text becomes the item and the text is left unchanged.
        item = text;
        return;
    }
    item = TrimBlanks(text.substr(0, caret));
    text = text.substr(caret + 1);
}

std::string MediaClipCaption(const std::string& name, const Settings_Point& point)
{
    if (!point.Setting.empty())
        return point.Setting;
    // val1 and val2 are divided by 1000, so they are read as milliseconds: 65000 gives "1 min 5.00
    // sec".
    return name + " " + FormatPlayTime(point.val1 / 1000.0) + " to " + FormatPlayTime(point.val2 / 1000.0);
}

std::string FormatPlayTime(double seconds)
{
    // Seconds are truncated to hundredths, never rounded. Example: 3725.5 gives 372550 hundredths,
    // 3725 whole seconds, 1 hour, 62 - 60 = 2 minutes and a rest of 5.5, so "1 hr 2 min 5.50 sec".
    // 59.999 gives "59.99 sec".
    const long long hundredths = static_cast<long long>(std::trunc(seconds * 100));
    const long long whole = hundredths / 100;
    const long long hours = whole / 3600;
    const long long minutes = whole / 60 - hours * 60;
    const double rest = hundredths / 100.0 - static_cast<double>(minutes * 60) - static_cast<double>(hours * 3600);
    std::string text;
    if (hours > 0)
        text += std::to_string(hours) + " hr ";
    if (minutes > 0 || hours > 0)
        text += std::to_string(minutes) + " min ";
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", rest);
    return text + buffer + " sec";
}
