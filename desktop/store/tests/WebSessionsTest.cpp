// The web recorder's session files: their exact layout, reading them back,
// the escaping of texts that would break a row, files written before the
// escaping, and the session list of the folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "desktop/store/WebSessions.h"
#include "platform/paths/LimitedRead.h"
#include "tests/support/SparseFile.h"
#include "tests/support/TestSupport.h"

using kelvo::test::ReadFile;
using kelvo::test::TempDir;
using kelvo::test::WriteFile;

namespace {

// Starts from EmptyRecordRow, so every column but the four set keeps its empty value.
TRecordRow Row(const std::string& field, const std::string& label, const std::string& title,
               const std::string& address)
{
    TRecordRow row = EmptyRecordRow();
    row[rcField] = field;
    row[rcLabel] = label;
    row[rcTitle] = title;
    row[rcAddress] = address;
    return row;
}

// Writes kRecordColumns cells, each followed by "<ln>", padding with empty ones: {"7", "Trip"}
// gives "7<ln>Trip<ln>" and then only "<ln>" for the rest. Cells({}) is the all-empty row that
// follows the head.
std::string Cells(const std::vector<std::string>& first)
{
    std::string line;
    for (int col = 0; col < kRecordColumns; ++col)
        line += (col < static_cast<int>(first.size()) ? first[col] : std::string()) + "<ln>";
    return line;
}

// The head of a file as the original program wrote it, with its rows.
std::string OldFile(const std::vector<std::string>& rowLines, const std::string& eol = "\n")
{
    // The head has the comment opener, the recording marker, InKelvo, a date and Kelvoinfo=None,
    // then the empty cells row. The rows come next, then the closing marker and the page's first
    // line. eol lets a test write CR LF files.
    std::string text = "<!--//" + eol + "webRec=True" + eol + "InKelvo=False" + eol + "3/4/2007" + eol +
                       "Kelvoinfo=None" + eol + Cells({}) + eol;
    for (const std::string& line : rowLines)
        text += line + eol;
    return text + "//-->" + eol + "<html><title></title>" + eol;
}

}  // namespace

TEST(WebSessions, TheFileHoldsTheHeadTheRowsAndThePageLineByLine)
{
    const std::string text = SessionFileText({Row("7", "Trip", "Home", "http://a.test/"),
                                              Row("7", "Trip", "News", "https://b.test/x?y=1")},
                                             "Trip", "05/06/2024");
    // These plain texts leave the head at Kelvoinfo=None, the same head old files have; the label
    // goes into the button's value and the date into the fourth line.
    const std::string expected =
        "<!--//\nwebRec=True\nInKelvo=False\n05/06/2024\nKelvoinfo=None\n" + Cells({}) + "\n" +
        Cells({"7", "Trip", "Home", "http://a.test/"}) + "\n" + Cells({"7", "Trip", "News", "https://b.test/x?y=1"}) +
        "\n//-->\n"
        "<html><title></title>\n"
        "<body topmargin=0 leftmargin=0><center>\n"
        "<table cellpadding=\"0\" cellspacing=\"0\" border=\"0\" width=\"800px\"><tr>\n"
        "<td align=\"center\"><input onclick=\"showPage(Page1,1);\" type=\"button\" name=\"button1\" "
        "value=\"Trip\"></td>\n"
        "</tr></table>\n"
        "<script type=\"text/javascript\">\n"
        "<!--\n"
        "function toggleBox(szDivID, iState)\n"
        "{\n"
        "  if(document.layers)\t   //NN4+ \n"
        "{\n"
        "\n"
        "   document.layers[szDivID].visibility = iState ? \"show\" : \"hide\";\n"
        "}\n"
        "  else if(document.getElementById)\t  //gecko(NN6) + IE 5+\n"
        "{\n"
        "\n"
        "\n"
        "   var obj = document.getElementById(szDivID);\n"
        "   obj.style.visibility = iState ? \"visible\" : \"hidden\";\n"
        "}\n"
        "  else if(document.all)\t// IE 4\n"
        "{\n"
        "\n"
        "\n"
        "   document.all[szDivID].style.visibility = iState ? \"visible\" : \"hidden\";\n"
        "}\n"
        "}\n"
        "// -->\n"
        "</script> \n"
        "</center></body>\n"
        "</html>\n";
    // The whole text is compared, so any change of layout, spacing or script breaks it.
    EXPECT_EQ(text, expected);
}

TEST(WebSessions, AWrittenFileReadsBackAsTheSameRows)
{
    TempDir dir;
    const std::string file = SessionFile(SessionFolder(dir.str()), "s1");
    // The folder is made first, since writing into a missing folder fails (checked further down).
    std::filesystem::create_directories(SessionFolder(dir.str()));
    // Texts that would break a row or a line, and ones that only look escaped.
    const std::vector<TRecordRow> rows = {
        Row("1", "", "Home", "http://a.test/"),
        Row("1", "L<ln>x", "a <ln> b", "http://b.test/<ln>"),
        Row("1", "two\r\nlines", "back\\slash \\l \\n", "http://c.test/\n"),
        Row("1", "", "caf\xC3\xA9 \xE2\x80\x94", "http://d.test/"),
    };
    ASSERT_TRUE(WriteSessionFile(file, SessionFileText(rows, "L", "d")));
    const std::string text = ReadFile(file);
    // Texts that needed escaping mark the head Escaped, which tells the reader to undo the
    // escapes.
    EXPECT_NE(text.find("\nKelvoinfo=Escaped\n"), std::string::npos);
    const TSessionRead read = ReadSessionFile(file);
    ASSERT_EQ(read.Result, TSessionRead::TResult::Read);
    // Every cell of every row, empty ones included, must come back unchanged.
    EXPECT_EQ(read.Rows, rows);
}

TEST(WebSessions, APageTitleCannotEndTheCommentAroundTheRows)
{
    TempDir dir;
    const std::string file = (dir / "t.htm").string();
    // A page's own title, as a hostile page may set it, that would end the
    // comment and run as a script when the file is opened in a browser.
    const std::string title = "x --><script>alert(1)</script> --!><!-- y";
    const std::vector<TRecordRow> rows = {Row("1", "", title, "http://a.test/?q=-->")};
    ASSERT_TRUE(WriteSessionFile(file, SessionFileText(rows, "", "d")));
    const std::string text = ReadFile(file);
    // The rows' comment ends at the first line that is exactly "//-->".
    const std::size_t end = text.find("\n//-->\n");
    ASSERT_NE(end, std::string::npos);
    const std::string comment = text.substr(0, end);
    // None of these closing sequences or a script tag may appear inside the comment, however the
    // title or the address tries to end it early.
    for (const char* closing : {"-->", "--!>", "<script"})
        EXPECT_EQ(comment.find(closing), std::string::npos) << closing;
    // The title's script tag appears nowhere in the file, page part included.
    EXPECT_EQ(text.find("<script>alert"), std::string::npos);
    EXPECT_EQ(ReadSessionFile(file).Rows, rows);
}

TEST(WebSessions, FilesWrittenBeforeTheEscapingKeepTheirTexts)
{
    TempDir dir;
    const std::string file = (dir / "old.htm").string();
    // CR LF lines, a title that looks escaped, a Latin-1 title, a row whose
    // last text has no "<ln>" after it, and a shorter row.
    WriteFile(file, OldFile({Cells({"1312", "", "a\\lb \\n", "http://a.test/"}),
                             Cells({"1312", "", "Caf\xE9", "http://b.test/"}),
                             "1312<ln>x<ln>Short<ln>http://c.test/"},
                            "\r\n"));
    // The CR LF line ends are read as line breaks.
    const TSessionRead read = ReadSessionFile(file);
    ASSERT_EQ(read.Result, TSessionRead::TResult::Read);
    ASSERT_EQ(read.Rows.size(), 3u);
    // The head says None, so backslash sequences are kept as written: "\n" stays two characters.
    EXPECT_EQ(read.Rows[0], Row("1312", "", "a\\lb \\n", "http://a.test/"));
    // The Latin-1 byte of an old file is read as the same character in UTF-8.
    EXPECT_EQ(read.Rows[1], Row("1312", "", "Caf\xC3\xA9", "http://b.test/"));
    // A row with fewer cells and no "<ln>" after its last text keeps that text and leaves the
    // other columns empty.
    EXPECT_EQ(read.Rows[2], Row("1312", "x", "Short", "http://c.test/"));
}

TEST(WebSessions, ReadingStopsAtTheEndMarkerOrTheEndOfTheFile)
{
    TempDir dir;
    const std::string marked = (dir / "m.htm").string();
    // Rows stop at the closing marker, so the page after it adds no row.
    WriteFile(marked, OldFile({Cells({"1", "", "T", "http://a.test/"})}));
    EXPECT_EQ(ReadSessionFile(marked).Rows.size(), 1u);
    const std::string cut = (dir / "c.htm").string();
    // With no closing marker and no final line break, every row up to the end of the file is read.
    WriteFile(cut, "<!--//\nwebRec=True\nInKelvo=False\nd\nKelvoinfo=None\n" + Cells({}) + "\n" +
                       Cells({"1", "", "T", "http://a.test/"}) + "\n" + Cells({"1", "", "U", "http://b.test/"}));
    const TSessionRead read = ReadSessionFile(cut);
    ASSERT_EQ(read.Rows.size(), 2u);
    EXPECT_EQ(read.Rows[1][rcTitle], "U");
}

TEST(WebSessions, AFileWithoutTheRecordingMarkerOrThatIsMissingIsNotRead)
{
    TempDir dir;
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"another second line", "<!--//\nwebRec=False\nInKelvo=False\n"},
        {"a web page", "<html>\n<body>webRec=True</body>\n</html>\n"},
        {"one line only", "<!--//"},
        {"empty", ""},
    };
    // Every case writes over the same file.
    for (const auto& c : cases) {
        const std::string file = (dir / "x.htm").string();
        WriteFile(file, c.text);
        const TSessionRead read = ReadSessionFile(file);
        // Only a file whose second line is exactly "webRec=True" is a recording; a first line
        // alone is not.
        EXPECT_EQ(read.Result, TSessionRead::TResult::NotARecording) << c.what;
        EXPECT_TRUE(read.Rows.empty()) << c.what;
    }
    // A missing file is told apart from one that is not a recording.
    EXPECT_EQ(ReadSessionFile((dir / "missing.htm").string()).Result, TSessionRead::TResult::CannotOpen);
}

TEST(WebSessions, TheLabelIsEscapedOnThePageOnly)
{
    const std::string text = SessionFileText({Row("1", "a\"<b>", "T", "http://a.test/")}, "a\"<b>&'\n", "d");
    // On the page the quote, angle brackets, ampersand, apostrophe and line break each become an
    // entity.
    EXPECT_NE(text.find("value=\"a&quot;&lt;b&gt;&amp;&#39;&#10;\"></td>\n"), std::string::npos);
}

TEST(WebSessions, TheListHoldsTheNamesOfTheLowerCaseHtmFilesSorted)
{
    TempDir dir;
    const std::string folder = SessionFolder(dir.str());
    // A folder with no sessions lists nothing, and it exists afterwards.
    EXPECT_TRUE(ListSessions(folder).empty());
    ASSERT_TRUE(std::filesystem::is_directory(folder));
    for (const char* name : {"beta.htm", "Alpha.htm", "X.HTM", "notes.html", "page.htm.bak", "gamma.Htm"})
        WriteFile(std::filesystem::path(folder) / name, "x");
    // A folder with a matching name is not a session.
    std::filesystem::create_directory(std::filesystem::path(folder) / "folder.htm");
    // Only regular files ending in lowercase ".htm" are listed, without that ending, in sorted
    // order.
    EXPECT_EQ(ListSessions(folder), (std::vector<std::string>{"Alpha", "beta"}));
}

TEST(WebSessions, ASessionNameMustStayAPlainFileNameInTheFolder)
{
    const std::string folder = "/tmp/start/IO/";
    const struct {
        std::string name;
        bool ok;
    } cases[] = {
        {"s1", true},        {"My trip, 2024", true}, {"caf\xC3\xA9", true}, {"", false},
        {".", false},        {"..", false},           {"../s1", false},       {"a/b", false},
        {"tab\there", false}, {"line\nbreak", false},
    };
    // A name must be non-empty, neither "." nor "..", and free of slashes, tabs and line breaks;
    // spaces, commas and UTF-8 letters are allowed.
    for (const auto& c : cases)
        EXPECT_EQ(IsSessionName(folder, c.name), c.ok) << c.name;
}

TEST(WebSessions, AFileThatCannotBeWrittenIsReportedAndAnOldOneStays)
{
    TempDir dir;
    const std::string file = (dir / "s.htm").string();
    WriteFile(file, "old");
    std::string error;
    // A write that fails fills the error text and leaves the existing file as it was.
    EXPECT_FALSE(WriteSessionFile((dir / "no such folder" / "s.htm").string(), "new", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(ReadFile(file), "old");
    // Writing to an existing file replaces its content.
    ASSERT_TRUE(WriteSessionFile(file, "new"));
    EXPECT_EQ(ReadFile(file), "new");
    EXPECT_TRUE(DeleteSessionFile(file));
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST(WebSessions, AFileLargerThanAnySessionIsRefusedUnreadAsNotARecording)
{
    TempDir dir;
    const std::string file = (dir / "huge.htm").string();
    // A real session's head, then a gigabyte of holes.
    kelvo::test::WriteSparseFile(file, OldFile({Cells({"1", "a.test"})}), std::uint64_t{1} << 30);
    std::vector<std::string> told;
    // The reporter collects the oversize notice; it is cleared right after the read, so later
    // tests do not call into this test's vector.
    platform::paths::SetOversizeReporter([&told](const std::string& why) { told.push_back(why); });
    const TSessionRead read = ReadSessionFile(file);
    platform::paths::SetOversizeReporter({});
    // A file over the limit is refused unread as not a recording, with one notice that names its
    // path.
    EXPECT_EQ(read.Result, TSessionRead::TResult::NotARecording);
    EXPECT_TRUE(read.Rows.empty());
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find(file), std::string::npos) << told[0];

    // The same head within the limit is read.
    WriteFile(file, OldFile({Cells({"1", "a.test"})}));
    // The same head in a file within the limit gives its one row.
    EXPECT_EQ(ReadSessionFile(file).Rows.size(), 1u);
}

