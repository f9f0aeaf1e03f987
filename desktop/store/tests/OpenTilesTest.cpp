// Opening tiles of a real store: where each kind of tile goes when no Office
// application answers DDE, the Office program folders of the registry, the
// link programs' command lines, and the grid double-click.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop/components/StringGrid.h"
#include "desktop/store/FileTypes.h"
#include "desktop/store/tests/OpeningFixture.h"

using namespace opening_test;

namespace {

// Replaces every "{key}" of the text.
std::string Expand(std::string text, const std::vector<std::pair<std::string, std::string>>& values)
{
    for (const auto& [key, value] : values) {
        const std::string marker = "{" + key + "}";
        for (auto at = text.find(marker); at != std::string::npos; at = text.find(marker, at + value.size()))
            text.replace(at, marker.size(), value);
    }
    return text;
}

}  // namespace

TEST_F(OpeningTest, EachKindOfTileOpensWhereItBelongs)
{
    Document("notes.odt");
    Document("casename.txt");
    Document("sheet.bml");
    Document("plan.kelvopmap");
    Document("clip.avi");
    kelvo::test::WriteFile(fs::path(FilesInSystemFolder) / "kept.txt", "x");
    const struct {
        int code;
        const char* name;
        const char* folder;  // "{docs}", "" (the store folder) or a scheme
        const char* expected;  // what happened; "" for nothing at all
    } cases[] = {
        {ftOther, "notes.odt", "{docs}", "shell {docs}notes.odt"},
        {ftText, "kept.txt", "", "shell {store}kept.txt"},
        {ftText, "CaseName.TXT", "{docs}", "shell {docs}casename.txt"},
        {ftOther, "gone.odt", "{docs}", "message unable to open/find this File\r{docs}gone.odt"},
        {ftWebAddress, "//www.example.com/docs/", "", "shell http://www.example.com/docs/"},
        {ftWebAddress, "//example.com:8443/a?b=1", "https:", "shell https://example.com:8443/a?b=1"},
        {ftWebAddress, "https://example.com:8443/a", "", "shell https://example.com:8443/a"},
        {ftWordLink, "//example.com/report.doc", "", "shell http://example.com/report.doc"},
        {ftScrapSheet, "sheet.bml", "{docs}", "scrap sheet {docs}sheet.bml"},
        {ftSpillSet, "//example.com/", "", "spill set {id}"},
        {ftCabinetConfiguration, "Layout", "", "cabinet configuration {id} view 1"},
        {ftMap, "plan.kelvopmap", "{docs}", "map {docs}plan.kelvopmap"},
        {ftMediaClip, "clip.avi", "{docs}", "clip {docs}clip.avi 1.500000 to 4.250000"},
        {ftMediaClip2, "lost.avi", "{docs}", "message file not found"},
        {ftVisioSnapshot, "Pexo_1.bmp", "{docs}", ""},
        {ftAcrobatSnapshot, "Pexo_2.bmp", "{docs}", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + " " + c.name);
        const int id = AddTile(c.code, c.name, Expand(c.folder, {{"docs", DocsFolder()}}));
        if (c.code == ftMediaClip) {
            auto& settings = store.Data().StriptoFile_Ref;
            settings.Append();
            settings.FieldByName("ID").SetAsInteger(id);
            settings.FieldByName("val1").SetAsInteger(1500);
            settings.FieldByName("val2").SetAsInteger(4250);
            settings.Post();
        }
        starter.clear();
        dialogs.clear();
        host.views.clear();

        OpenTile(host, id);

        std::vector<std::string> happened;
        for (const auto& target : starter.documents())
            happened.push_back("shell " + target);
        for (const auto& start : Starts())
            happened.push_back("start " + start);
        for (const auto& text : dialogs.texts())
            happened.push_back("message " + text);
        happened.insert(happened.end(), host.views.begin(), host.views.end());
        std::vector<std::string> expected;
        if (*c.expected)
            expected.push_back(Expand(c.expected, {{"docs", DocsFolder()},
                                                   {"store", FilesInSystemFolder},
                                                   {"id", std::to_string(id)}}));
        EXPECT_EQ(happened, expected);
        EXPECT_FALSE(host.timerOn);
    }
}

TEST_F(OpeningTest, ATileThatIsGoneOpensNothing)
{
    Document("kept.odt");
    Document("gone.odt");
    const int kept = AddTile(ftOther, "kept.odt", DocsFolder());
    const int gone = AddTile(ftOther, "gone.odt", DocsFolder());
    ASSERT_TRUE(store.Data().TileSearch.Locate("ID", gone));
    store.Data().DeleteWithCascade(store.Data().TileSearch);
    ASSERT_TRUE(store.Data().TileSearch.Locate("ID", kept));  // the table stands on another tile

    OpenTile(host, gone);

    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Could not find Tile"});
    EXPECT_TRUE(starter.documents().empty());
    EXPECT_TRUE(starter.programs().empty());
}

TEST_F(OpeningTest, AGridOpensTheTileOfItsCurrentRow)
{
    const std::string path = Document("listed.odt");
    const int id = AddTile(ftOther, "listed.odt", DocsFolder());
    const struct {
        int row;
        std::string firstCell;
        std::size_t opened;
    } cases[] = {
        {0, std::to_string(id), 0},  // the header holds the listed NE's id: never a tile
        {1, "", 0},                  // "none found"
        {2, std::to_string(id), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        starter.clear();
        OpenTileOfGridRow(host, c.row, c.firstCell);
        EXPECT_EQ(starter.documents(), std::vector<std::string>(c.opened, path));
    }
    EXPECT_TRUE(dialogs.texts().empty());
}

TEST_F(OpeningTest, WithoutOfficeProgramsNothingStarts)
{
    const fs::path emptyOffice = work / "office";
    fs::create_directories(emptyOffice);
    const struct {
        int code;
        bool officeFolderRecorded;  // Office records a folder that lacks the program
        const char* message;
    } cases[] = {
        {ftWordSelection, false, "unable to find Microsoft Word"},
        {ftWordLink, true, "unable to find Microsoft Word"},
        {ftExcelLink, false, "unable to find Microsoft Excel"},
        {ftPowerPointLink, false, "unable to find Microsoft PowerPoint"},
        {ftPowerPointSelection, true, "unable to find Microsoft PowerPoint"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        platform::registry::TRegistry(platform::registry::HKEY_CURRENT_USER).DeleteKey("SOFTWARE\\Microsoft\\Office");
        if (c.officeFolderRecorded)
            SetOfficeFolder("11.0", emptyOffice.string());
        dialogs.clear();
        Document("file.doc");
        OpenTile(host, AddTile(c.code, "file.doc", DocsFolder(), "Bookmark 1 and slide 256"));
        EXPECT_EQ(dialogs.texts(), std::vector<std::string>{c.message});
        EXPECT_TRUE(starter.programs().empty());
        EXPECT_FALSE(host.timerOn);
    }
}

TEST_F(OpeningTest, ProgramsStartFromOfficesFolderOrAsLinkPrograms)
{
    // Word and Excel take version 10.0 before 9.0, PowerPoint 9.0 before 10.0.
    const fs::path office10 = work / "office10";
    const fs::path office9 = work / "office9";
    for (const auto& folder : {office10, office9}) {
        for (const char* program : {"WinWord", "Excel", "PowerPnt"})
            PlaceProgram(folder, program);
    }
    SetOfficeFolder("10.0", office10.string());
    SetOfficeFolder("9.0", office9.string());
    const std::string slidePlace = std::string(18, 'x') + "  256   " + "rest";
    const struct {
        int code;
        const char* name;
        std::string place;
        const char* start;
        bool timer;  // the timer completes the request
    } cases[] = {
        {ftWordSelection, "report.doc", "Budget", "{office10}/WinWord | {doc}", true},
        {ftExcelLink, "book.xls", "", "{office10}/Excel | {doc}", true},
        {ftPowerPointLink, "deck.ppt", "", "{office9}/PowerPnt | {doc}", false},
        {ftPowerPointSelection, "deck.ppt", slidePlace, "{programs}/Slidegate | |{doc}^256", false},
        {ftPowerPointSnapshot, "deck^v2.ppt", slidePlace, "{programs}/Slidegate | |{doc}^256", false},
        {ftVisioLink, "flow.vsd", "", "{programs}/Stencilgate | {doc}|none", false},
        {ftVisioSelection, "flow.vsd", "Pexo_02Feb 3140509", "{programs}/Stencilgate | {doc}|Pexo_02Feb 3140509",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + " " + c.name);
        const std::string doc = Document(c.name);
        starter.clear();
        RecordingOpenHost fresh;  // no request pending

        OpenTile(fresh, AddTile(c.code, c.name, DocsFolder(), c.place));

        EXPECT_EQ(Starts(), std::vector<std::string>{Expand(c.start, {{"office10", office10.string()},
                                                                      {"office9", office9.string()},
                                                                      {"programs", ProgramsFolder},
                                                                      {"doc", doc}})});
        EXPECT_EQ(fresh.timerOn, c.timer);
        if (c.timer) {
            EXPECT_EQ(fresh.link.PendingOpen().document, doc);
            EXPECT_EQ(fresh.link.PendingOpen().place, c.code == ftExcelLink ? "none" : c.place);
        }
        EXPECT_TRUE(dialogs.texts().empty());
    }
}

TEST_F(OpeningTest, AcrobatDocumentsOpenThroughTheShell)
{
    const std::string doc = Document("manual.pdf");
    OpenTile(host, AddTile(ftAcrobatSelection, "manual.pdf", DocsFolder(), "Manual-12"));
    EXPECT_EQ(starter.documents(), std::vector<std::string>{doc});
    EXPECT_TRUE(starter.programs().empty());
    EXPECT_TRUE(host.timerOn);
    EXPECT_EQ(host.link.PendingOpen().kind, akAcrobat);
    EXPECT_EQ(host.link.PendingOpen().service, "acroview");
    EXPECT_EQ(host.link.PendingOpen().topic, "control");
}
