// Opening tiles of a real store: where each kind of tile goes when no Office
// application answers DDE, the Office program folders of the registry, the
// link programs' command lines, the user's own programs where Office is not
// there, the grid double-click and desk items, and what is returned for the
// program's own viewers.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "desktop/components/StringGrid.h"
#include "desktop/store/DeskItemModel.h"
#include "desktop/store/DeskItems.h"
#include "desktop/store/FileTypes.h"
#include "desktop/store/tests/OpeningFixture.h"
#include "platform/shell/QtStarter.h"
#include "tests/support/UserPrograms.h"

using namespace opening_test;

namespace {

// Replaces every "{key}" of the text.
std::string Expand(std::string text, const std::vector<std::pair<std::string, std::string>>& values)
{
    // Keys are replaced in the order given, so a value that holds another key's marker is expanded
    // only if that key comes later; for example Expand("shell {docs}a.odt", {{"docs", "/w/"}})
    // gives "shell /w/a.odt".
    for (const auto& [key, value] : values) {
        const std::string marker = "{" + key + "}";
        // The next search starts just past the inserted value, so a value that itself contains the
        // marker is not expanded again and the loop cannot run forever; an empty value also ends,
        // since the marker it replaced is gone.
        for (auto at = text.find(marker); at != std::string::npos; at = text.find(marker, at + value.size()))
            text.replace(at, marker.size(), value);
    }
    // Markers with no pair in the list, such as "{id}" when only docs is given, stay in the text
    // unchanged.
    return text;
}

}  // namespace

// Each case adds one tile of the given kind and checks two things apart: the request OpenTile
// hands back for the program's own viewers, rendered by Described, and every outside effect, of
// which a case expects exactly one shell document, program start or message, or none.
TEST_F(OpeningTest, EachKindOfTileOpensWhereItBelongs)
{
    // Only these files are written into the documents folder; "gone.odt" and "lost.avi" stay
    // absent so the not-found paths are taken, while "kept.txt" sits in the store's own files
    // folder for the case with an empty folder.
    Document("notes.odt");
    Document("casename.txt");
    Document("sheet.bml");
    Document("plan.kelvopmap");
    Document("clip.avi");
    kelvo::test::WriteFile(fs::path(store.Desk().FilesInSystemFolder) / "kept.txt", "x");
    const struct {
        int code;
        const char* name;
        const char* folder;   // "{docs}", "" (the store folder) or a scheme
        const char* request;  // what the program's own viewer is to show; "" for none
        const char* effect;   // what else happened; "" for nothing at all
    } cases[] = {
        {ftOther, "notes.odt", "{docs}", "", "shell {docs}notes.odt"},
        {ftText, "kept.txt", "", "", "shell {store}kept.txt"},
        {ftText, "CaseName.TXT", "{docs}", "", "shell {docs}casename.txt"},
        {ftOther, "gone.odt", "{docs}", "", "message unable to open/find this File\r{docs}gone.odt"},
        {ftWebAddress, "//www.example.com/docs/", "", "", "shell http://www.example.com/docs/"},
        {ftWebAddress, "//example.com:8443/a?b=1", "https:", "", "shell https://example.com:8443/a?b=1"},
        {ftWebAddress, "https://example.com:8443/a", "", "", "shell https://example.com:8443/a"},
        {ftWordLink, "//example.com/report.doc", "", "", "shell http://example.com/report.doc"},
        {ftScrapSheet, "sheet.bml", "{docs}", "scrap sheet {docs}sheet.bml", ""},
        {ftScrapSheet, "Sheet.BML", "{docs}", "scrap sheet {docs}sheet.bml", ""},
        // A sheet that is not there goes to the viewer as named: the viewer says so.
        {ftScrapSheet, "lost.bml", "{docs}", "scrap sheet {docs}lost.bml", ""},
        {ftSpillSet, "//example.com/", "", "spill set {id}", ""},
        {ftCabinetConfiguration, "Layout", "", "cabinet configuration {id} with its view", ""},
        {ftMap, "plan.kelvopmap", "{docs}", "map {docs}plan.kelvopmap", ""},
        {ftMediaClip, "clip.avi", "{docs}", "clip {docs}clip.avi 1.500000 to 4.250000", ""},
        {ftMediaClip2, "clip.avi", "{docs}", "clip {docs}clip.avi 0.000000 to 0.000000", ""},
        {ftMediaClip2, "lost.avi", "{docs}", "", "message file not found"},
        {ftMediaClip, "//example.com/clip.avi", "", "", "shell http://example.com/clip.avi"},
        {ftVisioSnapshot, "Pexo_1.bmp", "{docs}", "", ""},
        {ftAcrobatSnapshot, "Pexo_2.bmp", "{docs}", "", ""},
    };
    // The starter and dialogs are cleared inside the loop, so each case's effects are counted on
    // their own.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + " " + c.name);
        // The folder column is expanded with docs alone; for web addresses it holds a scheme
        // instead, and the cases expect "//..." addresses to gain "http:" when it is empty and
        // "https:" when it says so, while an address that already has its scheme is kept as it is.
        const int id = AddTile(c.code, c.name, Expand(c.folder, {{"docs", DocsFolder()}}));
        // Only the first media clip kind gets a StriptoFile_Ref row keyed by the new tile id; its
        // 1500 and 4250 show up in the request as 1.500000 and 4.250000, while the second clip
        // kind, without such a row, expects 0.000000 to 0.000000.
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
        // Expected texts can also name the store folder and the tile's own id, which is known only
        // after AddTile, so these values are built inside the loop.
        const std::vector<std::pair<std::string, std::string>> values{
            {"docs", DocsFolder()}, {"store", store.Desk().FilesInSystemFolder}, {"id", std::to_string(id)}};

        // The returned request is empty when nothing is for the program's own viewers; Described
        // then gives "", which is what an empty request column expands to.
        const std::optional<TViewerRequest> request = OpenTile(store.Desk(), link, id);

        EXPECT_EQ(Described(request), Expand(c.request, values));
        // Shell documents, program starts and messages are gathered in that order into one list,
        // so a case that expects one effect also fails if anything else happened alongside it.
        std::vector<std::string> happened;
        for (const auto& target : starter.documents())
            happened.push_back("shell " + target);
        for (const auto& start : Starts())
            happened.push_back("start " + start);
        for (const auto& text : dialogs.texts())
            happened.push_back("message " + text);
        EXPECT_EQ(happened, *c.effect ? std::vector<std::string>{Expand(c.effect, values)} : std::vector<std::string>{});
        // None of these kinds is expected to leave a DDE request waiting, so the link's timer must
        // stay off after each open.
        EXPECT_FALSE(link.TimerEnabled());
    }
}

TEST_F(OpeningTest, ATileThatIsGoneOpensNothing)
{
    Document("kept.odt");
    Document("gone.kelvopmap");
    const int kept = AddTile(ftOther, "kept.odt", DocsFolder());
    const int gone = AddTile(ftMap, "gone.kelvopmap", DocsFolder());
    ASSERT_TRUE(store.Data().TileSearch.Locate("ID", gone));
    // The tile row goes through the cascading delete of the located row, and the cursor is then
    // moved onto the kept tile, so the opener cannot find the gone tile by where the table happens
    // to stand.
    store.Data().DeleteWithCascade(store.Data().TileSearch);
    ASSERT_TRUE(store.Data().TileSearch.Locate("ID", kept));  // the table stands on another tile

    // A vanished tile yields no viewer request, exactly one "Could not find Tile" message and
    // nothing handed to the shell or started.
    EXPECT_EQ(Described(OpenTile(store.Desk(), link, gone)), "");

    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"Could not find Tile"});
    EXPECT_TRUE(starter.documents().empty());
    EXPECT_TRUE(starter.programs().empty());
}

TEST_F(OpeningTest, AGridOpensTheTileOfItsCurrentRow)
{
    const std::string path = Document("listed.odt");
    const int id = AddTile(ftOther, "listed.odt", DocsFolder());
    const int spill = AddTile(ftSpillSet, "Saved lines");
    // The rows cover the header, an empty first cell, a document tile and a spill set; only a row
    // below the header with a tile id in its first cell opens anything.
    const struct {
        int row;
        std::string firstCell;
        std::size_t opened;
        std::string request;
    } cases[] = {
        {0, std::to_string(id), 0, ""},  // the header holds the listed NE's id: never a tile
        {1, "", 0, ""},                  // "none found"
        {2, std::to_string(id), 1, ""},
        {3, std::to_string(spill), 0, "spill set " + std::to_string(spill)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        starter.clear();
        EXPECT_EQ(Described(OpenTileOfGridRow(store.Desk(), link, c.row, c.firstCell)), c.request);
        // A vector of opened copies of path holds either no entry or the one document, matching
        // what the starter recorded for this row alone.
        EXPECT_EQ(starter.documents(), std::vector<std::string>(c.opened, path));
    }
    EXPECT_TRUE(dialogs.texts().empty());
}

TEST_F(OpeningTest, ADeskItemOpensByItsKind)
{
    const std::string document = Document("notes.odt");
    const int map = AddTile(ftMap, "plan.kelvopmap", DocsFolder());
    const int other = AddTile(ftOther, "notes.odt", DocsFolder());
    // Tiles open as through OpenTile, an NE is handed to the callback instead of opening anything,
    // and files and folders go to the shell directly.
    const struct {
        int kind;
        std::string location;
        std::string request;
        std::string shell;  // what went to the user's program; "" for nothing
        int shownNE;
    } cases[] = {
        {dkTile, std::to_string(map), "map " + DocsFolder() + "plan.kelvopmap", "", 0},
        {dkTile, std::to_string(other), "", document, 0},
        {dkNE, std::to_string(neId), "", "", neId},
        {dkFile, " " + document + " ", "", document, 0},
        {dkFolder, docs.string(), "", DocsFolder(), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + " " + c.location);
        starter.clear();
        TDeskItem item;
        item.Kind = c.kind;
        item.Location = c.location;
        int shownNE = 0;

        // The callback records which NE the desk item asks to show; it stays 0 for every kind but
        // dkNE.
        const auto request = OpenDeskItem(store.Desk(), link, item, [&](int ne) { shownNE = ne; });

        EXPECT_EQ(Described(request), c.request);
        // The file item's location is padded with spaces, yet the shell is expected to receive the
        // document path without them; the folder item expects DocsFolder() rather than
        // docs.string() as given.
        EXPECT_EQ(starter.documents(), c.shell.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.shell});
        EXPECT_EQ(shownNE, c.shownNE);
    }
    EXPECT_TRUE(dialogs.texts().empty());
}

TEST_F(OpeningTest, WithoutOfficeTheUsersOwnProgramOpensTheDocument)
{
    // The folder exists but holds no programs, so an Office folder recorded in the registry still
    // leaves nothing to start.
    const fs::path emptyOffice = work / "office";
    fs::create_directories(emptyOffice);
    const std::string slidePlace = std::string(18, 'x') + "  256   ";
    const struct {
        int code;
        const char* name;
        bool officeFolderRecorded;  // Office records a folder that lacks the program
        std::string place;
        const char* note;  // the status bar's note, "" for none
    } cases[] = {
        {ftWordSelection, "report.doc", false, "Budget",
         "Opened report.doc with your own program for it: the bookmark Budget can only be reached in Microsoft Word"},
        {ftWordSnapshot, "report.doc", true, "Pexo_020203020509PM",
         "Opened report.doc with your own program for it: the bookmark Pexo_020203020509PM can only be reached in "
         "Microsoft Word"},
        {ftWordLink, "notes.rtf", true, "", ""},
        // A name a macro could not carry is no hindrance when the document is handed over whole.
        {ftWordLink, "draft [2] \"final\".doc", false, "", ""},
        {ftExcelLink, "book.xls", false, "", ""},
        {ftExcelSelection, "book.xls", false, "Sheet1!R1C1:R4C2",
         "Opened book.xls with your own program for it: the cell Sheet1!R1C1:R4C2 can only be reached in "
         "Microsoft Excel"},
        {ftPowerPointLink, "show.pps", false, "", ""},
        {ftPowerPointSelection, "deck.ppt", true, slidePlace,
         "Opened deck.ppt with your own program for it: the slide can only be reached in Microsoft PowerPoint"},
        {ftPowerPointSnapshot, "deck.ppt", false, slidePlace,
         "Opened deck.ppt with your own program for it: the slide can only be reached in Microsoft PowerPoint"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + " " + c.name);
        // The Office key is removed before each case so a folder recorded for an earlier case
        // cannot carry over; only cases marked so put the empty folder back, under version 11.0.
        platform::registry::TRegistry(platform::registry::HKEY_CURRENT_USER).DeleteKey("SOFTWARE\\Microsoft\\Office");
        if (c.officeFolderRecorded)
            SetOfficeFolder("11.0", emptyOffice.string());
        starter.clear();
        dialogs.clear();
        statusBar.clear();
        const std::string doc = Document(c.name);

        // Whether a folder is recorded or not, the document itself goes to the shell, no program
        // is started and no dialog shows; only kinds that carry a bookmark, cell or slide expect a
        // status bar note naming what cannot be reached.
        OpenTile(store.Desk(), link, AddTile(c.code, c.name, DocsFolder(), c.place));

        EXPECT_EQ(starter.documents(), std::vector<std::string>{doc});
        EXPECT_TRUE(starter.programs().empty());
        EXPECT_TRUE(dialogs.texts().empty());
        EXPECT_EQ(statusBar.notes, *c.note ? std::vector<std::string>{c.note} : std::vector<std::string>{});
        EXPECT_TRUE(statusBar.messages.empty());
        EXPECT_FALSE(link.TimerEnabled());  // the user's program takes no DDE commands
    }
}

// Both kinds of failure, the opener refusing at once or starting and then failing, are expected to
// end in the same single message naming the application, with no timer left running.
TEST_F(OpeningTest, AnOfficeDocumentThatNoProgramCanOpenEndsInTheApplicationsMessage)
{
    const struct {
        int code;
        const char* name;
        bool late;  // the opener started and ended with an error, else it could not start
        const char* message;
    } cases[] = {
        {ftWordSelection, "report.doc", true, "unable to find Microsoft Word"},
        {ftWordLink, "report.doc", false, "unable to find Microsoft Word"},
        {ftExcelLink, "book.xls", true, "unable to find Microsoft Excel"},
        {ftPowerPointSelection, "deck.ppt", true, "unable to find Microsoft PowerPoint"},
        {ftPowerPointLink, "deck.ppt", false, "unable to find Microsoft PowerPoint"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.code) + (c.late ? " late" : " at once"));
        starter.clear();
        dialogs.clear();
        statusBar.clear();
        // Each case queues exactly one result, so only the starter's next call fails, in the
        // chosen way.
        if (c.late)
            starter.QueueLateFailure("no program for the type");
        else
            starter.QueueResult(platform::shell::ShellResult::Failed("xdg-open is missing"));
        Document(c.name);
        // Every case gets a place string, link kinds included, so a link that ignores its place is
        // tested with one present.
        OpenTile(store.Desk(), link, AddTile(c.code, c.name, DocsFolder(), std::string(18, 'x') + "Bookmark 1"));
        EXPECT_EQ(dialogs.texts(), std::vector<std::string>{c.message});
        EXPECT_FALSE(link.TimerEnabled());
    }
}

TEST_F(OpeningTest, ProgramsStartFromOfficesFolderOrAsLinkPrograms)
{
    // Word and Excel take version 10.0 before 9.0, PowerPoint 9.0 before 10.0.
    const fs::path office10 = work / "office10";
    const fs::path office9 = work / "office9";
    // Both folders hold all three programs, so the folder that appears in each start line shows
    // the version order the opener tries.
    for (const auto& folder : {office10, office9}) {
        for (const char* program : {"WinWord", "Excel", "PowerPnt"})
            PlaceProgram(folder, program);
    }
    SetOfficeFolder("10.0", office10.string());
    SetOfficeFolder("9.0", office9.string());
    // This place ends in "rest", yet the cases below still expect only ^256 in the start line, so
    // the text after the number is not carried over.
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
        // A fresh link per case starts with no pending request, and its one-hour interval keeps
        // its timer from firing while the case is checked.
        TAppLink fresh(std::chrono::hours(1));  // no request pending

        OpenTile(store.Desk(), fresh, AddTile(c.code, c.name, DocsFolder(), c.place));

        // Each expected start lists the program and its arguments separated by bars; a caret
        // inside the document name, as in "deck^v2.ppt", is expected to pass through unchanged.
        EXPECT_EQ(Starts(), std::vector<std::string>{Expand(c.start, {{"office10", office10.string()},
                                                                      {"office9", office9.string()},
                                                                      {"programs", store.Desk().ProgramsFolder},
                                                                      {"doc", doc}})});
        // Only the Word and Excel cases expect the timer on, holding the document and place for
        // the link to finish later; the Excel link has no place of its own, so "none" is expected
        // there.
        EXPECT_EQ(fresh.TimerEnabled(), c.timer);
        if (c.timer) {
            EXPECT_EQ(fresh.PendingOpen().document, doc);
            EXPECT_EQ(fresh.PendingOpen().place, c.code == ftExcelLink ? "none" : c.place);
        }
        EXPECT_TRUE(dialogs.texts().empty());
    }
}

// The cases expect the page from a trailing number as in "Manual-12", from a leading number as in
// "  7  of 9", none for a link, and none with a note when the place's page is not a number, as
// with "iv".
TEST_F(OpeningTest, AcrobatDocumentsOpenInTheUsersViewerAtTheirPage)
{
    const struct {
        int code;
        const char* name;
        const char* place;
        bool viewerTakesPages;
        int page;          // asked of the viewer; 0 for none
        const char* note;  // the status bar's note, "" for none
    } cases[] = {
        {ftAcrobatSelection, "manual.pdf", "Manual-12", true, 12, ""},
        {ftAcrobatSelection, "manual.pdf", "  7  of 9", true, 7, ""},
        {ftAcrobatLink, "manual.pdf", "", true, 0, ""},
        // Brackets and quotes in the name: handed over whole, never refused.
        {ftAcrobatSelection, "Manual (v2) \"final\" [x].pdf", "Manual-3", true, 3, ""},
        {ftAcrobatSelection, "manual.pdf", "Manual-12", false, 12,
         "Opened manual.pdf at its start: your PDF viewer cannot be sent to page 12"},
        {ftAcrobatSelection, "manual.pdf", "Manual-iv", true, 0,
         "Opened manual.pdf at its start: your PDF viewer cannot be sent to page iv"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.place);
        starter.clear();
        dialogs.clear();
        statusBar.clear();
        // With a viewer that cannot take pages the starter still records page 12, and the status
        // bar note says the document opened at its start.
        starter.SetViewerTakesPages(c.viewerTakesPages);
        const std::string doc = Document(c.name);

        OpenTile(store.Desk(), link, AddTile(c.code, c.name, DocsFolder(), c.place));

        EXPECT_EQ(starter.documents(), std::vector<std::string>{doc});
        EXPECT_EQ(starter.pages(), std::vector<int>{c.page});
        EXPECT_TRUE(starter.programs().empty());
        EXPECT_TRUE(dialogs.texts().empty());
        EXPECT_EQ(statusBar.notes, *c.note ? std::vector<std::string>{c.note} : std::vector<std::string>{});
        EXPECT_TRUE(statusBar.messages.empty());
        // The viewer has no DDE service: no timer, no "unable to connect" nine seconds later.
        EXPECT_FALSE(link.TimerEnabled());
        // PendingOpen's kind staying akNone shows that no request was stored on the link for
        // later.
        EXPECT_EQ(link.PendingOpen().kind, akNone);
    }
}

TEST_F(OpeningTest, AnOpeningThatFailsLaterShowsTheMessage)
{
    const std::string notes = Document("notes.odt");
    const std::string pdf = Document("manual.pdf");
    const struct {
        int code;
        const char* name;
        const char* place;
        std::string path;
    } cases[] = {
        {ftOther, "notes.odt", "", notes},
        {ftAcrobatLink, "manual.pdf", "", pdf},
        {ftAcrobatSelection, "manual.pdf", "Manual-4", pdf},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.clear();
        // The failure arrives after the start has returned, so the message must come from the
        // later result; it names the full path in each case.
        starter.QueueLateFailure("xdg-open: no method available");
        OpenTile(store.Desk(), link, AddTile(c.code, c.name, DocsFolder(), c.place));
        EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"unable to open/find this File\r" + c.path});
    }
}

TEST_F(OpeningTest, TheUsersOwnProgramsReceiveTheDocumentAndItsPage)
{
    // The real road: xdg-open and xdg-mime find stand-ins of the user's
    // programs, which record the arguments they were started with.
    ::setenv("PATH", savedPath.c_str(), 1);  // where xdg-open lies
    // Each registered handler records the arguments it was started with; the desktop-entry field
    // code given with it decides whether the path is passed as a URL list or as a single file.
    kelvo::test::UserPrograms programs;
    programs.Register("application/pdf", "okular", "%U");
    programs.Register("text/rtf", "writer", "%f");
    platform::shell::QtStarter desktopStarter;
    // SetStarter returns the starter in place before, here the fixture's recording one, which is
    // put back once the handlers have run.
    platform::shell::Starter* recording = platform::shell::SetStarter(&desktopStarter);

    kelvo::test::WriteFile(docs / "Manual (v2).pdf", "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n1 0 obj\n<<>>\nendobj\n%%EOF\n");
    kelvo::test::WriteFile(docs / "report.rtf", "{\\rtf1\\ansi Budget}\n");
    // Binary content that starts with a NUL: its length comes from the literal itself.
    constexpr char binary[] = "\x00\x01\x02\xFF\xFE binary";
    // sizeof counts the literal's terminating NUL, so subtracting one writes exactly the bytes
    // before it, the leading NUL included.
    kelvo::test::WriteFile(docs / "data.kelvo-unknown", std::string(binary, sizeof binary - 1));
    OpenTile(store.Desk(), link, AddTile(ftAcrobatSelection, "Manual (v2).pdf", DocsFolder(), "Manual-12"));
    OpenTile(store.Desk(), link, AddTile(ftWordSelection, "report.rtf", DocsFolder(), "Budget"));
    OpenTile(store.Desk(), link, AddTile(ftOther, "data.kelvo-unknown", DocsFolder()));

    // The three opens are all under way at once; the wait ends only when both handlers ran and the
    // unknown type's late failure has produced its message.
    EXPECT_TRUE(kelvo::test::WaitUntil(
        [&] { return programs.Ran("okular") && programs.Ran("writer") && !dialogs.texts().empty(); }));
    platform::shell::SetStarter(recording);
    // The PDF handler receives the page as "--page 12" ahead of the path, and the name with spaces
    // and brackets arrives as a single argument.
    EXPECT_EQ(programs.Arguments("okular"),
              (std::vector<std::string>{"--page", "12", (docs / "Manual (v2).pdf").string()}));
    EXPECT_EQ(programs.Arguments("writer"), std::vector<std::string>{(docs / "report.rtf").string()});
    EXPECT_EQ(statusBar.notes,
              std::vector<std::string>{"Opened report.rtf with your own program for it: the bookmark Budget can "
                                       "only be reached in Microsoft Word"});
    // The type nobody opens: the opener ends with an error, and the user hears of it.
    EXPECT_EQ(dialogs.texts(),
              std::vector<std::string>{"unable to open/find this File\r" + (docs / "data.kelvo-unknown").string()});
    EXPECT_FALSE(link.TimerEnabled());
}

TEST_F(OpeningTest, AnInternetShortcutOpensItsAddressInTheUsersBrowser)
{
    // The real road: xdg-open finds a stand-in of the user's browser, which
    // records the address it was given; nothing opens ".url" files themselves.
    ::setenv("PATH", savedPath.c_str(), 1);
    kelvo::test::UserPrograms programs;
    programs.Register("x-scheme-handler/https", "browser", "%u");
    platform::shell::QtStarter desktopStarter;
    platform::shell::Starter* recording = platform::shell::SetStarter(&desktopStarter);

    // The file holds an address under [DEFAULT] too; only the URL= line of the [InternetShortcut]
    // section is expected to reach the browser, with its port and query intact.
    kelvo::test::WriteFile(docs / "Project site.url",
                           "[DEFAULT]\r\nBASEURL=https://example.com/old\r\n[InternetShortcut]\r\n"
                           "URL=https://example.com:8443/plans?id=7\r\nIconIndex=0\r\n");
    OpenTile(store.Desk(), link, AddTile(ftWebPage, "Project site.url", DocsFolder()));
    EXPECT_TRUE(kelvo::test::WaitUntil([&] { return programs.Ran("browser"); }));
    platform::shell::SetStarter(recording);
    EXPECT_EQ(programs.Arguments("browser"), std::vector<std::string>{"https://example.com:8443/plans?id=7"});
    EXPECT_TRUE(dialogs.texts().empty());
}

TEST_F(OpeningTest, AnInternetShortcutWithoutAWebAddressSaysSoNamingTheFile)
{
    const struct {
        const char* name;
        const char* text;
    } cases[] = {
        {"empty.url", ""},
        {"no section.url", "URL=https://example.com/\n"},
        {"no address.url", "[InternetShortcut]\nIconIndex=0\n"},
        {"local file.URL", "[InternetShortcut]\nURL=file:///etc/passwd\n"},
        {"program.url", "[InternetShortcut]\nURL=javascript:alert(1)\n"},
    };
    // Each shortcut fails a different check: no text, a URL line outside the section, a section
    // without URL, and addresses with the file and javascript schemes; all expect the same message
    // naming the file, and ".URL" in capitals is still read as a shortcut.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        starter.clear();
        dialogs.clear();
        kelvo::test::WriteFile(docs / c.name, c.text);
        OpenTile(store.Desk(), link, AddTile(ftWebPage, c.name, DocsFolder()));
        EXPECT_TRUE(starter.documents().empty());
        EXPECT_EQ(dialogs.texts(),
                  std::vector<std::string>{"The web shortcut\r" + (docs / c.name).string() +
                                           "\rholds no web address: its [InternetShortcut] section has no URL= line "
                                           "with an http, https or ftp address"});
    }
    // A web page file that is no shortcut still goes to the user's program as it is.
    starter.clear();
    dialogs.clear();
    // A .html file of the web page kind is not read as a shortcut and goes to the shell whole,
    // with no message.
    const std::string page = Document("page.html");
    OpenTile(store.Desk(), link, AddTile(ftWebPage, "page.html", DocsFolder()));
    EXPECT_EQ(starter.documents(), std::vector<std::string>{page});
    EXPECT_TRUE(dialogs.texts().empty());
}
