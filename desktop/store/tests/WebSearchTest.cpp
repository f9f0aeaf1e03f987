/*
 * Tests the web search helpers. It builds the search address, reads result paths from a returned
 * page and matches those paths to live tiles of a fixture store. WebSearchTiles adds tiles with a
 * folder set, and MatchResultTiles turns the shown paths into grid rows of tile ID, file name, NE
 * name and path, one progress step per shown path.
 */
#include <gtest/gtest.h>

#include "desktop/store/DataModule_Cabinets.h"
#include "desktop/store/WebSearch.h"
#include "desktop/store/tests/StoreFixture.h"

namespace {

TEST(WebSearch, QueryIsAppendedPercentEncoded)
{
    // The query is percent-encoded and appended to the address as given, which already ends with
    // the query key.
    EXPECT_EQ(WebSearchAddress("https://search.example/find?q=", "annual report"),
              "https://search.example/find?q=annual%20report");
    EXPECT_EQ(WebSearchAddress("https://s.example/?q=", "a&b=c#d/e"), "https://s.example/?q=a%26b%3Dc%23d%2Fe");
    // Non-ASCII text is encoded byte by byte from its UTF-8 form.
    EXPECT_EQ(WebSearchAddress("https://s.example/?q=", "Ärger"), "https://s.example/?q=%C3%84rger");
    // Only an https address with a host is searched.
    for (const char* refused : {"", "http://s.example/?q=", "s.example/?q=", "https://", "file:///tmp/x?q="})
        EXPECT_EQ(WebSearchAddress(refused, "x"), "") << refused;
}

TEST(WebSearch, PathsAreReadFromTheWholePage)
{
    // Only double-quoted titles are read, several per line, and entities are decoded. Reading
    // stops at the line that closes the body, so the span after it is skipped; lines counts the
    // five lines up to and including that one.
    const std::string page =
        "<html><body>\n"
        "<div><span title=\"/docs/Plan.doc\">Plan</span></div>\n"
        "<p>two on one line: <span title=\"/a/b c.xls\">x</span><span title=\"/a/d&amp;e.ppt\">y</span>\n"
        "<span title=\"/docs/Plan.doc\">again</span><span title='/single/quoted'>no</span>\n"
        "<span title=\"/last/line.pdf\">z</span></body></html>\n"
        "<span title=\"/after/the/end.doc\">ignored</span>\n";
    const TResultPage read = ReadResultPage(page);
    EXPECT_FALSE(read.suggestions);
    EXPECT_EQ(read.lines, 5);
    EXPECT_EQ(read.paths, (std::vector<std::string>{"/docs/Plan.doc", "/a/b c.xls", "/a/d&e.ppt", "/docs/Plan.doc",
                                                    "/last/line.pdf"}));
    // A path already seen is not shown: the fourth repeats the first.
    EXPECT_EQ(ShownPaths(read.paths), (std::vector<bool>{true, true, true, false, true}));
}

TEST(WebSearch, PagesThatFoundNothingOrAreOdd)
{
    const struct {
        const char* page;
        bool suggestions;
        std::vector<std::string> paths;
    } cases[] = {
        {"<html><body>\nSuggestions:\n<span title=\"/x.doc\">x</span></body></html>\n", true, {}},
        {"Suggestions: <span title=\"/x.doc\">x</span></body></html>", true, {}},
        {"", false, {}},
        // No end marker: the whole page is read; an unclosed title ends the line's paths.
        {"<span title=\"/a.doc\">a</span>\n<span title=\"/b.doc", false, {"/a.doc"}},
        // References: numeric, hexadecimal, unknown (kept) and a lone ampersand.
        {"<span title=\"/r/&#39;q&#x27;&bogus;&x.doc\">r</span>", false, {"/r/'q'&bogus;&x.doc"}},
        {"\r\n<span title=\"/crlf.doc\">c</span>\r\n</body></html>\r\n", false, {"/crlf.doc"}},
    };
    for (const auto& c : cases) {
        const TResultPage read = ReadResultPage(c.page);
        EXPECT_EQ(read.suggestions, c.suggestions) << c.page;
        EXPECT_EQ(read.paths, c.paths) << c.page;
    }
}

class WebSearchTiles : public ::testing::Test {
protected:
    // The tile is posted first, then found again and edited, because its folder is set separately
    // from the fixture's AddTile.
    int AddTileAt(int ne, const std::string& folder, const std::string& name, double stopTime = 0)
    {
        const int id = store.AddTile(ne, name, stopTime);
        auto& t = store.Data().TileSearch;
        EXPECT_TRUE(t.Locate("ID", id));
        t.Edit();
        t.FieldByName("file_path").SetAsString(folder);
        t.Post();
        return id;
    }

    StoreFixture store;
};

TEST_F(WebSearchTiles, LiveTilesAtThePathsAreListedOnce)
{
    const int cabinet = store.AddNE("Cabinet", 0, 0);
    const int projects = store.AddNE("Projects", 1, cabinet);
    const int archive = store.AddNE("Archive", 1, cabinet);
    const int plan = AddTileAt(projects, "/docs/", "Plan.doc");
    // Folder and name both differ from the first tile only in case, and both tiles still match.
    const int planCopy = AddTileAt(archive, "/DOCS/", "plan.DOC");  // the same path without regard to case
    AddTileAt(projects, "/docs/", "Plan.doc", 45000.5);               // a retired version
    AddTileAt(projects, "/other/", "Plan.doc");                       // another folder
    const int budget = AddTileAt(archive, "/a/", "Budget ÄÖ.xls");
    const int unrelated = AddTileAt(archive, "/docs/", "Notes.txt");
    (void)unrelated;

    // The second path matches the budget tile only once it is trimmed and folded to the same case,
    // Ä and Ö included. The third is a repeat and not shown, and the fourth has no tile. The
    // retired version, the other folder and Notes.txt give no row.
    const std::vector<std::string> paths{"/docs/Plan.doc", " /a/budget äö.XLS ", "/docs/Plan.doc", "/none/x.doc"};
    int steps = 0;
    // The path "/docs/Plan.doc" yields two rows, one per live tile at that path, in the order the
    // tiles were added.
    const auto rows = MatchResultTiles(store.Desk(), paths, ShownPaths(paths), [&] { ++steps; });
    EXPECT_EQ(steps, 3);  // one per shown path
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0][0], std::to_string(plan));
    EXPECT_EQ(rows[0][5], "Projects");
    EXPECT_EQ(rows[0][4], "Plan.doc");
    EXPECT_EQ(rows[0][6], "/docs/Plan.doc");
    EXPECT_EQ(rows[1][0], std::to_string(planCopy));
    EXPECT_EQ(rows[1][5], "Archive");
    EXPECT_EQ(rows[2][0], std::to_string(budget));
    for (const auto& row : rows)
        EXPECT_EQ(row.size(), static_cast<size_t>(kTileGridColumns));

    // An empty path list gives no rows, and the progress callback may be left out.
    EXPECT_TRUE(MatchResultTiles(store.Desk(), {}, {}).empty());
}

}  // namespace
