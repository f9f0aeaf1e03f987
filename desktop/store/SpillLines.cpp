#include "desktop/store/SpillLines.h"

#include <QSize>

#include <string>

#include "desktop/store/ActivityLog.h"
#include "desktop/store/DataModule_Cabinets.h"
#include "desktop/store/Desktop.h"
#include "desktop/store/FileTypes.h"
#include "desktop/store/GridFunctions.h"
#include "desktop/store/JpegFile.h"
#include "desktop/store/NERows.h"
#include "desktop/store/Thumbnails.h"
#include "desktop/store/TileGrids.h"
#include "platform/db/Table.h"
#include "platform/paths/Paths.h"

using platform::vcl::RowGrid;

namespace {

constexpr int kThumbnailSide = 200;

// The Order part of a sort key.
std::string OrderKey(const std::string& sortKey) { return sortKey.substr(0, 10); }

void AppendRow(RowGrid& grid, const RowGrid& from, int row)
{
    grid.SetRows(grid.AppendRow(), from.Rows(row));
}

void PutSize(RowGrid& grid, int row, QSize size)
{
    // Columns 14 and 15 hold the thumbnail's width and height as text.
    grid.SetCells(14, row, std::to_string(size.width()));
    grid.SetCells(15, row, std::to_string(size.height()));
}

// Makes the thumbnail of a picture tile from its own file; the written
// thumbnail's size, or an invalid size when none was made.
QSize MakePictureThumbnail(TDesktop& desk, const std::string& kind, const std::string& file, const std::string& thumbnail)
{
    // "tile" means the file is not a picture. The invalid size returned here lets the caller try
    // the video path instead.
    if (kind == "tile" || !platform::paths::FileExists(file))
        return {};
    const QImage picture = kind == "jpg" ? LoadJpegFile(file) : LoadPictureFile(file);
    if (picture.isNull() || !MakeJpegThumbnail(desk, picture, thumbnail, kThumbnailSide))
        return {};
    // The size is read back from the written thumbnail rather than taken from the picture.
    return JpegFileSize(thumbnail);
}

// Opens a read-only cursor of its own on the table of `like`, in the order of
// `index`, over the rows whose first index field is `value`.
void OpenOwnCursor(platform::db::TTable& table, const platform::db::TTable& like, const char* index, int value)
{
    // The cursor is separate from the shared table's, so walking it leaves the shared position
    // alone. The range keeps only rows whose first index field equals value.
    table.SetDatabaseName(like.DatabaseName());
    table.SetTableName(like.TableName());
    table.SetIndexName(index);
    table.SetReadOnly(true);
    table.Open();
    table.SetRange({value}, {value});
}

}  // namespace

std::string SpillPictureKind(const std::string& file)
{
    const std::string ext = platform::paths::LowerAscii(platform::paths::Extension(file));
    if (ext == ".bmp")
        return "bmp";
    if (ext == ".jpg" || ext == ".jpeg")
        return "jpg";
    return "tile";
}

TSpillLineRows ReadSpillLineRows(TDesktop& desk, int neId, const std::string& neName, const TVideoThumbnailRequest& video)
{
    // The tile rows first, with a cursor of our own over the NE's tiles.
    RowGrid dummy(kSpillListColumns, 1);
    {
        platform::db::TTable tiles(desk.Data().TileSearch.Session());
        OpenOwnCursor(tiles, desk.Data().TileSearch, "ne_id", neId);
        for (; !tiles.Eof(); tiles.Next()) {
            if (tiles.FieldByName("stop_time").AsFloat() != 0)
                continue;
            TTileGridRow row = TileGridRowOf(desk, tiles, neName);
            // Padding takes the 13 tile-grid columns to 17: the picture kind comes from the file
            // in column 6, and the placeholder sizes go into 14 and 15.
            row.resize(kSpillListColumns);
            row[13] = SpillPictureKind(row[6]);
            row[14] = kSpillNoThumbWidth;
            row[15] = kSpillNoThumbHeight;
            dummy.SetRows(dummy.AppendRow(), row);
        }
    }

    // Then the thumbnails: their sizes, or new ones for pictures and videos.
    for (int row = 1; row < dummy.RowCount(); ++row) {
        const std::string& id = dummy.Cells(0, row);
        // Thumbnails are named by the tile id in column 0.
        const std::string thumbnail = desk.ThumbnailsFolder + id + ".jpg";
        // A thumbnail that cannot be read is made again like a missing one.
        QSize size = JpegFileSize(thumbnail);
        if (!size.isValid()) {
            const std::string& file = dummy.Cells(6, row);
            size = MakePictureThumbnail(desk, dummy.Cells(13, row), file, thumbnail);
            int code = 0;
            try {
                code = std::stoi(dummy.Cells(3, row));
            } catch (const std::exception&) {
            }
            // A video is asked for only when no picture thumbnail was made, the code in column 3
            // is a video type, a callback is set and the file exists. The row keeps its
            // placeholder size.
            if (!size.isValid() && IsVideoType(code) && video && platform::paths::FileExists(file))
                video(std::stoi(id), file);
        }
        // An empty or invalid size is not written, so the row keeps 137 by 200.
        if (size.isValid() && !size.isEmpty())
            PutSize(dummy, row, size);
    }

    // Sorting the sort-key text puts tiles of one Order next to each other, which DealSpillRows
    // depends on.
    SortGridByText(dummy, 12);
    TSpillLineRows rows;
    DealSpillRows(dummy, rows);
    return rows;
}

void DealSpillRows(const RowGrid& sorted, TSpillLineRows& rows)
{
    rows.FileList.Clear();
    rows.StackList.Clear();
    std::string previous;
    int stackSize = 0;
    for (int row = 1; row < sorted.RowCount(); ++row) {
        const std::string key = OrderKey(sorted.Cells(12, row));
        // Row 1 always starts a new entry, even though previous is still empty.
        if (row == 1 || key != previous) {
            AppendRow(rows.FileList, sorted, row);
            stackSize = 1;
        } else {
            // The second tile of a stack brings its first one along.
            if (++stackSize == 2)
                AppendRow(rows.StackList, sorted, row - 1);
            AppendRow(rows.StackList, sorted, row);
            rows.FileList.SetCells(3, rows.FileList.RowCount() - 1, std::to_string(ftStackHead));
        }
        previous = key;
    }
}

std::pair<int, int> FindStackRows(const RowGrid& stackList, const std::string& key)
{
    int first = 0;
    int last = 0;
    // All rows are scanned. Because the lists come from sorted input, first..last covers only the
    // key's own stack.
    for (int row = 1; row < stackList.RowCount(); ++row) {
        if (OrderKey(stackList.Cells(12, row)) != key)
            continue;
        if (first == 0)
            first = row;
        last = row;
    }
    return {first, last};
}

RowGrid OpenStackRows(TDesktop& desk, const RowGrid& stackList, int first, int last)
{
    RowGrid stack(kSpillListColumns, 1);
    // A first of 0, as FindStackRows gives for no stack, yields a grid with only row 0.
    if (first < 1)
        return stack;
    auto& t = desk.Data().TileSearch;
    // last is clamped to the stack list's rows.
    for (int row = first; row <= last && row < stackList.RowCount(); ++row) {
        std::vector<std::string> cells = stackList.Rows(row);
        const std::string number = std::to_string(row - first + 1);
        const std::string padded = PadNumber(number, 4);
        // The position is expected at characters 11..14, after the "-" at 10. A key that is too
        // short or holds another number is rewritten with the padded position.
        if (cells[12].size() < 15 || cells[12].substr(11, 4) != padded) {
            cells[12] = cells[12].substr(0, 10) + "-" + padded;
            WriteActivityLog(desk, "Generating Stack Position: " + number);
            int id = 0;
            try {
                id = std::stoi(cells[0]);
            } catch (const std::exception&) {
            }
            // An id that fails to parse stays 0 and posts nothing. Locate moves the shared
            // TileSearch cursor.
            if (id != 0 && t.Locate("ID", id)) {
                t.Edit();
                t.FieldByName("StackPosition").SetAsInteger(row - first + 1);
                t.Post();
            }
        }
        // The row is added with its rewritten key even when its tile was not found.
        stack.SetRows(stack.AppendRow(), cells);
    }
    return stack;
}

bool SpillLineNEExists(TDesktop& desk, int neId)
{
    if (neId == 0)
        return false;
    const auto row = LocateNERow(desk, neId);
    // The NE counts only when its row is found and Live accepts it.
    return row && row->Live();
}

std::vector<std::pair<int, int>> ReadSpillConfiguration(TDesktop& desk, int tileId)
{
    // The rows are read in one go: checking an NE moves no cursor of them.
    std::vector<std::pair<int, int>> named;
    {
        platform::db::TTable settings(desk.Data().StriptoFile_Ref.Session());
        // Each configuration row under the tile holds a line number in val1 and an NE id in val2.
        OpenOwnCursor(settings, desk.Data().StriptoFile_Ref, "Parent_Id", tileId);
        for (; !settings.Eof(); settings.Next())
            named.emplace_back(settings.FieldByName("val1").AsInteger(), settings.FieldByName("val2").AsInteger());
    }
    std::vector<std::pair<int, int>> lines;
    for (const auto& [line, ne] : named) {
        // Rows with the same line number are all kept, in table order.
        if (line >= 1 && line <= kSpillLineCount && SpillLineNEExists(desk, ne))
            lines.emplace_back(line, ne);
    }
    return lines;
}
