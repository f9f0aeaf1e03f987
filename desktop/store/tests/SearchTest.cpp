// The search window's searches on a real store: which tiles, NEs and desk
// items a text finds, the locations they are listed with, the walk up to a
// cabinet through broken and looping parents, and the sort of the results.
#include <gtest/gtest.h>

#include <algorithm>
#include <stop_token>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "desktop/store/DataModule_Cabinets.h"
#include "desktop/store/DeskItems.h"
#include "desktop/store/Search.h"
#include "desktop/store/TileRecords.h"
#include "desktop/store/tests/StoreFixture.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Session.h"
#include "platform/vcl/DateTime.h"

namespace {

// Each test starts on a store that holds the cabinet "Archive" and the NE "Letters" added below
// it, and builds its tiles, pages and desk items on top of them.
class SearchTest : public testing::Test {
protected:
    SearchTest()
    {
        cabinet = store.AddNE("Archive", 0, 0);
        ne = store.AddNE("Letters", 1, cabinet);
    }

    TCab_Data& Data() { return store.Data(); }

    // Adds the tile, then finds it in TileSearch to set file_path to "/data/" and the alias. A
    // later test expects column 6 as "/data/report.doc", the path followed by the file name. A
    // nonzero stopTime makes a tile that the tests treat as deleted.
    int AddTile(int neId, const std::string& fileName, const std::string& alias = "", double stopTime = 0)
    {
        const int id = store.AddTile(neId, fileName, stopTime);
        auto& t = Data().TileSearch;
        EXPECT_TRUE(t.Locate("ID", id));
        t.Edit();
        t.FieldByName("file_path").SetAsString("/data/");
        t.FieldByName("Alias").SetAsString(alias);
        t.Post();
        return id;
    }

    // The id comes from NextDesktopId after Append and before Post. It is returned so that items
    // can name this page as their Parent_Page.
    int AddPage(const std::string& name)
    {
        auto& pages = Data().DeskPages;
        pages.Append();
        const int id = Data().NextDesktopId();
        pages.FieldByName("Id").SetAsInteger(id);
        pages.FieldByName("Page_Name").SetAsString(name);
        pages.Post();
        return id;
    }

    // Location holds the target tile's or NE's id as text; kind is dkTile or dkNE.
    void AddItem(int page, int kind, const std::string& location, const std::string& alias)
    {
        auto& items = Data().DeskItems;
        items.Append();
        items.FieldByName("Id").SetAsInteger(Data().NextDesktopId());
        items.FieldByName("Parent_Page").SetAsInteger(page);
        items.FieldByName("Obj_Type").SetAsInteger(kind);
        items.FieldByName("Location").SetAsString(location);
        items.FieldByName("Alias").SetAsString(alias);
        items.Post();
    }

    void SetNEStart(int id, double start)
    {
        // ASSERT_TRUE works here because the method returns void; a failed Locate ends the method
        // before the edit.
        auto& t = Data().NESearch;
        ASSERT_TRUE(t.Locate("ID", id));
        t.Edit();
        t.FieldByName("start_time").SetAsFloat(start);
        t.Post();
    }

    // The searches' rows as UTF-8 texts.
    static std::vector<TTileGridRow> Plain(const TSearchGridRows& rows)
    {
        std::vector<TTileGridRow> plain;
        for (const auto& row : rows) {
            TTileGridRow& texts = plain.emplace_back();
            for (const QString& text : row)
                texts.push_back(text.toStdString());
        }
        return plain;
    }
    std::vector<TTileGridRow> Tiles(const std::string& text) { return Plain(SearchTiles(store.Desk(), text)); }
    std::vector<TTileGridRow> NEs(const std::string& text) { return Plain(SearchNEs(store.Desk(), text)); }

    // Each row as "column 0|column 4|column 5".
    static std::vector<std::string> Listed(std::vector<TTileGridRow> rows)
    {
        std::vector<std::string> listed;
        for (const auto& row : rows)
            listed.push_back(row[0] + "|" + row[4] + "|" + row[5]);
        std::sort(listed.begin(), listed.end());
        return listed;
    }

    static std::vector<std::string> Sorted(std::vector<std::string> texts)
    {
        std::sort(texts.begin(), texts.end());
        return texts;
    }

    StoreFixture store;
    int cabinet = 0;
    int ne = 0;
};

TEST_F(SearchTest, ABlankTextListsEveryTileBelowACabinetDeletedOnesTooAndEveryTileItem)
{
    const int live = AddTile(ne, "plan.doc");
    const int deleted = AddTile(ne, "old.doc", "", 45000);
    // A tile whose NE is the cabinet itself is not among the rows expected below.
    AddTile(cabinet, "held by the cabinet.doc");  // not listed
    // This NE has parent -1, so its tile is listed as "**not associated**".
    const int loose = store.AddNE("Loose", 1, -1);
    const int looseTile = AddTile(loose, "loose.doc");
    const int page = AddPage("Projects");
    AddItem(page, dkTile, std::to_string(live), "Plan on the page");
    // An item on BenchPageId is listed with the location "Bench".
    AddItem(BenchPageId, dkTile, std::to_string(live), "Plan on the bench");
    AddItem(page, dkNE, std::to_string(ne), "an NE item");  // not a tile

    // An empty text and a text of spaces must both list the same rows.
    for (const std::string text : {"", "   "}) {
        SCOPED_TRACE("text '" + text + "'");
        const std::string l = std::to_string(live);
        EXPECT_EQ(Listed(Tiles(text)),
                  Sorted({l + "|plan.doc|NE: Letters", std::to_string(deleted) + "|old.doc|NE: Letters",
                          std::to_string(looseTile) + "|loose.doc|**not associated**",
                          l + "|Plan on the page|Projects", l + "|Plan on the bench|Bench"}));
    }
}

TEST_F(SearchTest, TilesAreFoundByTheirAliasOrWithABlankAliasByTheirFileName)
{
    struct Case {
        const char* alias;
        const char* file;
        const char* text;
        double stop;
        bool found;
    } cases[] = {
        {"Budget", "plan.doc", "plan", 0, false},     // an alias hides the file name
        {"", "plan.doc", "plan", 0, true},
        {"  ", "plan.doc", "PLAN", 0, true},          // a blank alias counts as none
        {"Budget", "plan.doc", "dGe", 0, true},
        {"", "plan.doc", "plan", 45000, false},       // deleted tiles only for a blank text
        {"", "plan.doc", "plan ", 0, false},          // a trailing space is part of the text
        {"", "plan b.doc", "plan ", 0, true},
        {"", "Été à Paris.doc", "ÉTÉ À", 0, true},    // non-ASCII names in any case
        {"", "Straße.doc", "strasse", 0, true},
        {"Ωμέγα", "x.doc", "ωμέγα", 0, true},
        {"", "plan.doc", "%' OR 1=1 --", 0, false},    // the text is matched, never run
        {"", "100%.doc", "0%", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.alias) + " / " + c.file + " / '" + c.text + "'");
        // A fresh store for each case, so tiles from an earlier case can't be found in a later
        // one.
        StoreFixture fresh;
        const int cab = fresh.AddNE("C", 0, 0);
        const int n = fresh.AddNE("N", 1, cab);
        const int id = fresh.AddTile(n, c.file, c.stop);
        auto& t = fresh.Data().TileSearch;
        ASSERT_TRUE(t.Locate("ID", id));
        t.Edit();
        t.FieldByName("Alias").SetAsString(c.alias);
        t.Post();
        const auto rows = SearchTiles(fresh.Desk(), c.text);
        EXPECT_EQ(rows.size(), c.found ? 1u : 0u);
        // The search leaves the table at one record, so the SQL-like text changed no rows.
        EXPECT_EQ(fresh.Data().TileSearch.RecordCount(), 1);
    }
}

TEST_F(SearchTest, ATileOnTwoPagesIsListedOnceFromTheStoreAndOncePerItem)
{
    const int tile = AddTile(ne, "report.doc", "Report");
    auto& t = Data().TileSearch;
    ASSERT_TRUE(t.Locate("ID", tile));
    t.Edit();
    // File_Settings and file_type are set, so the loop below can check that item rows carry the
    // tile's own values.
    t.FieldByName("File_Settings").SetAsString("Pexo_1");
    t.FieldByName("file_type").SetAsInteger(7);
    t.Post();
    AddItem(AddPage("Monday"), dkTile, std::to_string(tile), "Report one");
    AddItem(AddPage("Tuesday"), dkTile, std::to_string(tile), "Weekly report");
    // "Minutes" does not contain "report", and the tile's alias is not used for its items.
    AddItem(AddPage("Wednesday"), dkTile, std::to_string(tile), "Minutes");  // not found

    const auto rows = Tiles("report");
    const std::string id = std::to_string(tile);
    EXPECT_EQ(Listed(rows), Sorted({id + "|Report|NE: Letters", id + "|Report one|Monday",
                                    id + "|Weekly report|Tuesday"}));
    for (const auto& row : rows) {
        // The item rows carry the tile's own values.
        EXPECT_EQ(row[1], std::to_string(ne));
        EXPECT_EQ(row[2], "0");
        EXPECT_EQ(row[3], "7");
        EXPECT_EQ(row[6], "/data/report.doc");
        EXPECT_EQ(row[7], "Pexo_1");
        // 19 characters is the length of a date as "1999-12-31 23:59:59", the form checked further
        // down.
        EXPECT_EQ(row[11].size(), 19u);
        EXPECT_EQ(row[12], "0000000001-0000");
    }
}

TEST_F(SearchTest, ADeskItemWhoseTileOrNEIsGoneIsLeftOut)
{
    const int tile = AddTile(ne, "kept.doc");
    const int page = AddPage("Page");
    // An id that names no tile and a Location that is not a number both drop the item.
    AddItem(page, dkTile, "987654", "Gone tile");
    AddItem(page, dkTile, "not a number", "Broken tile");
    AddItem(page, dkTile, std::to_string(tile), "Kept tile");
    AddItem(page, dkNE, "987654", "Gone NE");
    AddItem(page, dkNE, std::to_string(ne), "Kept NE");

    EXPECT_EQ(Listed(Tiles("tile")), Sorted({std::to_string(tile) + "|Kept tile|Page"}));
    // The leading space is part of the text, so it matches "Gone NE" and "Kept NE" but not the
    // tiles. The gone NE is left out.
    EXPECT_EQ(Listed(NEs(" NE")), Sorted({std::to_string(ne) + "|Kept NE|Page"}));
}

TEST_F(SearchTest, NEsAreListedWithTheCabinetAtTheTopOfTheirBranch)
{
    int parent = ne;
    std::vector<int> levels;
    for (int level = 2; level <= 6; ++level)
        levels.push_back(parent = store.AddNE("Plan level " + std::to_string(level), level, parent));
    const int deep = levels.back();
    // An NE with level -1 under "Letters" is listed as "**not associated**".
    const int removed = store.AddNE("Plan removed", -1, ne);
    const int planCabinet = store.AddNE("Plan cabinet", 0, 0);
    store.AddNE("Other", 1, cabinet);
    const int page = AddPage("Ideas");
    AddItem(page, dkNE, std::to_string(deep), "Plan item");
    AddItem(BenchPageId, dkNE, std::to_string(ne), "plan on the bench");

    const auto rows = NEs("plan");
    std::vector<std::string> expected;
    for (int level = 2; level <= 6; ++level)
        expected.push_back(std::to_string(levels[static_cast<size_t>(level - 2)]) + "|Plan level " +
                           std::to_string(level) + "|Cabinet: Archive");
    expected.push_back(std::to_string(removed) + "|Plan removed|**not associated**");
    // A cabinet that matches is listed as its own cabinet.
    expected.push_back(std::to_string(planCabinet) + "|Plan cabinet|Cabinet: Plan cabinet");
    expected.push_back(std::to_string(deep) + "|Plan item|Ideas");
    expected.push_back(std::to_string(ne) + "|plan on the bench|Bench");
    EXPECT_EQ(Listed(rows), Sorted(expected));
    for (const auto& row : rows) {
        if (row[0] == std::to_string(deep)) {
            // Column 1 holds the parent, which is levels[3] (level 5) for the level-6 NE, and
            // column 3 holds the level.
            EXPECT_EQ(row[1], std::to_string(levels[3]));
            EXPECT_EQ(row[3], "6");
        }
        // Column 12 is empty for every NE row.
        EXPECT_EQ(row[12], "");
    }
    EXPECT_TRUE(NEs("nothing like it").empty());
}

TEST_F(SearchTest, TheWalkToTheCabinetStopsAtALoopOrAMissingParent)
{
    // Two NEs that name each other as parents, and branches whose parents are gone.
    const int a = store.AddNE("Loop A", 1, 0);
    // After this edit, a's parent is b and b's parent is a, so the walk up from either would go
    // round forever without a stop.
    const int b = store.AddNE("Loop B", 2, a);
    auto& t = Data().NESearch;
    ASSERT_TRUE(t.Locate("ID", a));
    t.Edit();
    t.FieldByName("Parent_Id").SetAsInteger(b);
    t.Post();
    // Parent 99999 names no NE. Orphan itself is expected as not associated, while the NE below it
    // reports Orphan as its cabinet.
    const int orphan = store.AddNE("Orphan", 2, 99999);
    const int below = store.AddNE("Below orphan", 3, orphan);

    const auto rows = NEs("o");
    std::vector<std::string> listed = Listed(rows);
    // Each row must appear exactly once, so a loop that listed a row twice would fail.
    const auto has = [&](const std::string& row) { return std::count(listed.begin(), listed.end(), row) == 1; };
    EXPECT_TRUE(has(std::to_string(a) + "|Loop A|Cabinet: Loop A"));
    EXPECT_TRUE(has(std::to_string(b) + "|Loop B|Cabinet: Loop B"));
    EXPECT_TRUE(has(std::to_string(orphan) + "|Orphan|**not associated**"));
    EXPECT_TRUE(has(std::to_string(below) + "|Below orphan|Cabinet: Orphan"));

    TNERows none;
    // With an empty index the parent 5 can't be found, so the location is kNotAssociated.
    EXPECT_EQ(NELocation(TNEIndex(none), 4, "Alone", 5), kNotAssociated);
}

TEST_F(SearchTest, ABlankNESearchListsDeletedNEsAndSortsByDateAsText)
{
    const int old = store.AddNE("Old", 1, cabinet);
    const int gone = store.AddNE("Gone", 1, cabinet);
    // The start times of "Letters" and "Old" differ by one second, so the date sort has to look at
    // the seconds.
    SetNEStart(old, platform::vcl::EncodeDateTime(2001, 2, 3, 4, 5, 6));
    SetNEStart(gone, platform::vcl::EncodeDateTime(1999, 12, 31, 23, 59, 59));
    SetNEStart(ne, platform::vcl::EncodeDateTime(2001, 2, 3, 4, 5, 7));
    SetNEStart(cabinet, platform::vcl::EncodeDateTime(2010, 1, 1));
    auto& t = Data().NESearch;
    ASSERT_TRUE(t.Locate("ID", gone));
    t.Edit();
    // A nonzero stop_time marks Gone as deleted. It is then found only by a blank text, as checked
    // next.
    t.FieldByName("stop_time").SetAsFloat(45000);
    t.Post();

    EXPECT_TRUE(NEs("Gone").empty());
    // Only the NEs of this test (the store may hold its own).
    TSearchGridRows rows;
    for (auto& row : SearchNEs(store.Desk(), ""))
        if (row[4] == "Gone" || row[4] == "Old" || row[4] == "Letters" || row[4] == "Archive")
            rows.push_back(row);
    const auto names = [&] {
        std::vector<std::string> names;
        for (const auto& row : rows)
            names.push_back(row[4].toStdString());
        return names;
    };
    // Sorting by column 11 orders the date texts: 1999 first, then the two 2001 times by their
    // seconds, then 2010.
    SortSearchRows(rows, 11);
    EXPECT_EQ(names(), (std::vector<std::string>{"Gone", "Old", "Letters", "Archive"}));
    EXPECT_EQ(rows[0][11], "1999-12-31 23:59:59");

    // Column 4 sorts by name, with "Archive" first.
    SortSearchRows(rows, 4);
    EXPECT_EQ(names(), (std::vector<std::string>{"Archive", "Gone", "Letters", "Old"}));
}

}  // namespace

namespace {

TEST_F(SearchTest, ClipAndPdfSelectionTilesAreListedUnderTheCaptionsTheirTileGridsShow)
{
    // The extra arguments to AddTile here are used with different values and the file types
    // ftMediaClip, ftClip and ftAcrobatSelection.
    const int clip = store.AddTile(ne, "talk.avi", 0, 1, ftMediaClip);
    const int named = store.AddTile(ne, "talk2.avi", 0, 2, ftClip);
    const int pdf = store.AddTile(ne, "talk.pdf", 0, 3, ftAcrobatSelection);
    auto& media = Data().StriptoFile_Ref;
    for (const auto& [id, setting] : {std::pair{clip, std::string()}, std::pair{named, std::string("a^b^ The ending ")}}) {
        media.Append();
        media.FieldByName("ID").SetAsInteger(id);
        // The expected caption shows 1500 as "1.50 sec" and 65000 as "1 min 5.00 sec".
        media.FieldByName("val1").SetAsInteger(1500);
        media.FieldByName("val2").SetAsInteger(65000);
        // For the named clip the caption expected below is "The ending", taken from this setting
        // with its spaces trimmed.
        media.FieldByName("Setting").SetAsString(setting);
        media.Post();
    }
    auto& t = Data().TileSearch;
    ASSERT_TRUE(t.Locate("ID", pdf));
    t.Edit();
    t.FieldByName("File_Settings").SetAsString("talk.pdf-12");
    t.Post();

    const auto rows = Tiles("talk");
    ASSERT_EQ(rows.size(), 3u);
    std::vector<std::string> captions;
    for (const auto& row : rows) {
        ASSERT_TRUE(t.Locate("ID", std::stoi(row[0])));
        // Each row's caption must match what TileCaption gives for the same tile record.
        EXPECT_EQ(row[4], TileCaption(store.Desk(), t));
        captions.push_back(row[4]);
    }
    EXPECT_EQ(Sorted(captions), Sorted({"talk.avi 1.50 sec to 1 min 5.00 sec", "The ending", "talk.pdf page: 12"}));
}

TEST_F(SearchTest, ASearchRunsOnAnotherThreadAndAStoppedOneEndsWithoutRows)
{
    AddTile(ne, "plan.doc");
    const int page = AddPage("Projects");
    AddItem(page, dkTile, std::to_string(AddTile(ne, "other.doc")), "Plan on the page");

    // The request is made where the program's session lives; the scan reads on its own connection.
    const TSearchRequest request = SearchRequest(store.Desk(), TSearchKind::Tiles, "plan");
    std::vector<TTileGridRow> onWorker;
    std::vector<std::pair<int, int>> progress;
    // The thread is joined before onWorker and progress are read, so nothing is read while the
    // worker still writes.
    std::thread([&] {
        const auto told = [&](int position, int maximum) { progress.emplace_back(position, maximum); };
        onWorker = Plain(RunSearch(request, {}, told));
    }).join();
    EXPECT_EQ(Listed(onWorker), Listed(Tiles("plan")));
    EXPECT_EQ(onWorker.size(), 2u);
    // One progress report, at position 2 of 2.
    EXPECT_EQ(progress, (std::vector<std::pair<int, int>>{{2, 2}}));

    std::stop_source stop;
    stop.request_stop();
    // A token that is already stopped gives no rows, for a tile search and for a blank NE search.
    EXPECT_TRUE(RunSearch(request, stop.get_token()).empty());
    EXPECT_TRUE(RunSearch(SearchRequest(store.Desk(), TSearchKind::NEs, ""), stop.get_token()).empty());
}

TEST_F(SearchTest, ASearchOfAFileThatCannotBeReadFailsWithTheDatabaseError)
{
    TSearchRequest request = SearchRequest(store.Desk(), TSearchKind::NEs, "");
    // Points the request at a cabinets file that does not exist, so the scan's own connection
    // fails.
    request.cabinetsFile = store.Desk().Session().DatabaseFileName("KelvoCabinets") + ".missing";
    EXPECT_THROW(RunSearch(request), platform::db::EDatabaseError);
}

}  // namespace

namespace {

TEST(SearchRowsOrder, RowsSortByCharacterAndTheFirstRowsAreTheSortsFirst)
{
    // ASCII, Latin, a letter from U+E000 up and one above U+FFFF (a surrogate pair in UTF-16).
    const std::vector<std::string> names{"b", "\xEF\xBD\x9E" /* U+FF5E */, "a", "\xF0\x9F\x98\x80" /* U+1F600 */,
                                         "\xC3\xA9" /* é */, "a", "", "ab", "B"};
    TSearchGridRows rows;
    for (size_t i = 0; i < names.size(); ++i) {
        TSearchGridRow& row = rows.emplace_back();
        row[0] = QString::number(i);
        row[4] = QString::fromStdString(names[i]);
    }
    const auto ids = [](const TSearchGridRows& sorted) {
        std::vector<std::string> listed;
        for (const auto& row : sorted)
            listed.push_back(row[0].toStdString());
        return listed;
    };
    // Equal names ("a", rows 2 and 5) keep their order.
    const std::vector<std::string> expected{"6", "8", "2", "5", "7", "0", "4", "1", "3"};
    const auto firstOf = [&](size_t count) {
        // Counts past the number of rows are clamped, so First of 10 expects all nine.
        const auto end = expected.begin() + static_cast<std::ptrdiff_t>(std::min(count, expected.size()));
        return std::vector<std::string>(expected.begin(), end);
    };
    // The first rows, then the whole sort after them.
    for (size_t count = 0; count <= rows.size() + 1; ++count) {
        TSearchGridRows sorted = rows;
        TSearchRowSort sort(sorted, 4);
        EXPECT_EQ(ids(sort.First(count)), firstOf(count)) << count;
        // Asks again for fewer rows on the same sort; the order already found must still hold.
        EXPECT_EQ(ids(sort.First(count / 2)), firstOf(count / 2)) << count;  // fewer, once more
        sort.Sort(sorted);
        EXPECT_EQ(ids(sorted), expected) << count;
    }
    SortSearchRows(rows, 4);
    EXPECT_EQ(ids(rows), expected);
}

TEST(SearchRowsOrder, AResultSortsLikeItsRowsAndARowSetWholeTravelsWithIt)
{
    // The names of the test above as captions (column 4) and as locations (column 5).
    const std::vector<std::string> names{"b", "\xEF\xBD\x9E", "a", "\xF0\x9F\x98\x80", "\xC3\xA9", "a", "", "ab", "B"};
    const std::vector<std::string> expected{"6", "8", "2", "5", "7", "0", "4", "1", "3"};
    TSearchResult result;
    for (size_t i = 0; i < names.size(); ++i) {
        TSearchResult::TRecord row;
        row.id = static_cast<int>(i);
        // The caption and the location each get their own text from AddText, even though both hold
        // the same name.
        row.caption = result.AddText(names[i]);
        row.where = result.AddText(names[i]);
        // Starts fall as i rises: row 0 gets 45009 and row 8 gets 45001, so the date sort reverses
        // the ids.
        row.start = 45000.0 + static_cast<double>(names.size() - i);  // later rows are earlier
        result.Add(row);
    }
    const auto ids = [](const TSearchResult& sorted) {
        std::vector<std::string> listed;
        for (size_t row = 0; row < sorted.Size(); ++row)
            listed.push_back(sorted.Text(row, 0).toStdString());
        return listed;
    };
    for (const int column : {4, 5}) {
        TSearchResult sorted = result;
        EXPECT_EQ(ids(sorted.First(3, column)), std::vector<std::string>(expected.begin(), expected.begin() + 3));
        sorted.Sort(column);
        EXPECT_EQ(ids(sorted), expected) << column;
        // The same order as the rows' texts sort in.
        TSearchGridRows rows = result.Rows();
        SortSearchRows(rows, column);
        // After sorting, Rows() must equal the grid rows sorted by SortSearchRows, so the two
        // sorts agree.
        EXPECT_EQ(sorted.Rows(), rows) << column;
    }
    TSearchResult byDate = result;
    byDate.Sort(11);
    EXPECT_EQ(ids(byDate), (std::vector<std::string>{"8", "7", "6", "5", "4", "3", "2", "1", "0"}));

    // Row 4 ("\xC3\xA9") gets a new location that sorts first; the rest of its row stays.
    TSearchGridRow moved = result.Row(4);
    moved[5] = "";
    // Replaces row 4 whole; only its location changes.
    result.SetRow(4, moved);
    result.Sort(5);
    EXPECT_EQ(result.Text(0, 0), "4");
    EXPECT_EQ(result.Text(0, 5), "");
    EXPECT_EQ(result.Text(0, 4), QString::fromUtf8("\xC3\xA9"));
    // Rows 4 and 6 both have an empty location now. Equal keys keep their order, so row 4, added
    // first, comes before row 6.
    EXPECT_EQ(result.Text(1, 0), "6");
}

}  // namespace
