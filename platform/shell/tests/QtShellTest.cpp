/*
 * Checks the Qt-based Starter and the trash. QtStarter opens documents and addresses through the
 * programs registered for their type, which the UserPrograms helper sets up and records. An
 * opening returns at once and reports its outcome later through the OpenReports callbacks, so each
 * check waits with WaitUntil. OpenDocumentAtPage passes the page to a viewer that takes one and
 * otherwise opens the file plainly.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QUrl>

#include <cstdlib>
#include <filesystem>

#include "platform/dde/tests/PeerProcess.h"
#include "platform/shell/QtStarter.h"
#include "platform/shell/Trash.h"
#include "tests/support/TestSupport.h"
#include "tests/support/UserPrograms.h"

using namespace platform::shell;
using kelvo::test::ReadFile;
using kelvo::test::TempDir;
using kelvo::test::WaitUntil;
using kelvo::test::WriteFile;
namespace fs = std::filesystem;

namespace {

// What an opening reported after it returned.
struct Reports {
    // One text per reported failure, and one entry per handing over, true when the page went
    // along.
    std::vector<std::string> failures;
    std::vector<bool> handedOver;
    OpenReports Make()
    {
        // The callbacks capture this, so they write into this object while it lives.
        return {[this](const std::string& why) { failures.push_back(why); },
                [this](bool atPage) { handedOver.push_back(atPage); }};
    }
};

// Writes a small file with a PDF header under the given name and returns its path, for the tests
// that register PDF viewers.
std::string PdfFile(const TempDir& dir, const std::string& name)
{
    WriteFile(dir / name, "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n1 0 obj\n<<>>\nendobj\ntrailer\n<<>>\n%%EOF\n");
    return (dir / name).string();
}

}  // namespace

// DocumentUrl keeps a text with a scheme as that URL, lowering the scheme and keeping port, query
// and fragment. A path becomes a file URL with spaces and "#" encoded and a double slash
// collapsed. A relative path is taken from the current folder.
TEST(QtStarter, WebAddressesKeepSchemeAndPortAndPathsBecomeFileUrls)
{
    const struct {
        std::string in, url;
    } cases[] = {
        {"https://example.com:8443/a/b?c=d#e", "https://example.com:8443/a/b?c=d#e"},
        {"http://intranet:8080/", "http://intranet:8080/"},
        {"ftp://files.example.com/pub", "ftp://files.example.com/pub"},
        {"HTTP://Example.com/x", "http://example.com/x"},
        {"mailto:someone@example.com", "mailto:someone@example.com"},
        {"/home/user/My Docs/Plan #1.doc", "file:///home/user/My%20Docs/Plan%20%231.doc"},
        {"/tmp/a:b//c", "file:///tmp/a:b/c"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DocumentUrl(c.in).toString(QUrl::FullyEncoded).toStdString(), c.url) << c.in;
    EXPECT_EQ(DocumentUrl("Docs/x.txt").toLocalFile(), QDir::current().absoluteFilePath("Docs/x.txt"));
}

TEST(QtStarter, DocumentsAndAddressesGoToTheUsersPrograms)
{
    kelvo::test::UserPrograms programs;
    programs.Register("text/plain", "notepad", "%f");
    programs.Register("x-scheme-handler/https", "browser", "%u");
    TempDir dir;
    WriteFile(dir / "My Notes #1.txt", "plain words\n");
    QtStarter starter;
    Reports reports;

    // The "#" in the name must reach the program as part of the path, not as a fragment.
    ASSERT_TRUE(starter.OpenDocument((dir / "My Notes #1.txt").string(), reports.Make()).ok);
    ASSERT_TRUE(starter.OpenDocument("https://example.com:8443/page?a=b", reports.Make()).ok);
    ASSERT_TRUE(WaitUntil([&] { return programs.Ran("notepad") && programs.Ran("browser"); }));
    EXPECT_EQ(programs.Arguments("notepad"), std::vector<std::string>{(dir / "My Notes #1.txt").string()});
    EXPECT_EQ(programs.Arguments("browser"), std::vector<std::string>{"https://example.com:8443/page?a=b"});
    // An empty target is refused at once.
    EXPECT_FALSE(starter.OpenDocument("", reports.Make()).ok);
}

TEST(QtStarter, AnOpenerThatEndsWithAnErrorIsReported)
{
    kelvo::test::UserPrograms programs;
    programs.Register("text/plain", "grumpy", "%f", 2);
    TempDir dir;
    // Binary content that starts with a NUL: its length comes from the literal itself.
    constexpr char binary[] = "\x00\x01\x02\xFF\xFE binary";
    WriteFile(dir / "data.kelvo-unknown", std::string(binary, sizeof binary - 1));
    WriteFile(dir / "notes.txt", "words\n");
    QtStarter starter;
    const struct {
        std::string target;
    } cases[] = {{(dir / "data.kelvo-unknown").string()},  // no program for its type
                 {(dir / "notes.txt").string()}};           // its program fails
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        Reports reports;
        const ShellResult started = starter.OpenDocument(c.target, reports.Make());
        // The opening counts as started either way. Having no program for the type, or a
        // registered program that fails, arrives later as exactly one failure report.
        ASSERT_TRUE(started.ok) << started.message;  // the opener itself started
        ASSERT_TRUE(WaitUntil([&] { return !reports.failures.empty(); }));
        EXPECT_EQ(reports.failures.size(), 1u);
    }
    EXPECT_TRUE(programs.Ran("grumpy"));
}

// A known viewer gets the page in its own command form and handedOver reports true. Another viewer
// gets only the file and handedOver reports false. Neither case reports a failure.
TEST(QtStarter, APageReachesTheViewersThatTakeOne)
{
    TempDir dir;
    const std::string pdf = PdfFile(dir, "Manual (v2) \"final\".pdf");
    const struct {
        const char* viewer;
        const char* arguments;
        std::vector<std::string> expected;
        bool atPage;
    } cases[] = {
        {"evince", "%U", {"--page-index=12", pdf}, true},
        {"okular", "%U", {"--page", "12", pdf}, true},
        {"zathura", "%U", {"--page=12", pdf}, true},
        {"qpdfview", "--unique %U", {"--unique", pdf + "#12"}, true},
        {"mupdf", "%f", {pdf, "12"}, true},
        // Another viewer gets the document through the opener, at its start.
        {"xpdf", "%f", {pdf}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.viewer);
        // A new UserPrograms for each case, so only this viewer is registered for PDF files.
        kelvo::test::UserPrograms programs;
        programs.Register("application/pdf", c.viewer, c.arguments);
        QtStarter starter;
        Reports reports;
        ASSERT_TRUE(starter.OpenDocumentAtPage(pdf, 12, reports.Make()).ok);
        ASSERT_TRUE(WaitUntil([&] { return programs.Ran(c.viewer); }));
        EXPECT_EQ(programs.Arguments(c.viewer), c.expected);
        EXPECT_EQ(reports.handedOver, std::vector<bool>{c.atPage});
        EXPECT_TRUE(reports.failures.empty());
    }
}

TEST(QtStarter, APageWithoutAnyViewerIsReportedAsAFailure)
{
    kelvo::test::UserPrograms programs;  // nothing registered for PDF files
    TempDir dir;
    const std::string pdf = PdfFile(dir, "alone.pdf");
    QtStarter starter;
    Reports reports;
    // The call still returns ok without any viewer; the failure comes in the report, along with
    // one false handing over.
    ASSERT_TRUE(starter.OpenDocumentAtPage(pdf, 2, reports.Make()).ok);
    ASSERT_TRUE(WaitUntil([&] { return !reports.failures.empty(); }));
    EXPECT_EQ(reports.handedOver, std::vector<bool>{false});
}

// MoveToTrash puts the item in files/ of the Trash folder under XDG_DATA_HOME and writes a
// ".trashinfo" of the same name in info/. The test takes that name from result.path rather than
// assuming it.
TEST(Trash, FilesAndFoldersGoToTheUserTrash)
{
    TempDir dir;
    WriteFile(dir / "old note.txt", "note");
    WriteFile(dir / "Old Folder" / "inside.txt", "inside");
    const fs::path trash = fs::path(std::getenv("XDG_DATA_HOME")) / "Trash";

    const ShellResult file = MoveToTrash((dir / "old note.txt").string());
    ASSERT_TRUE(file.ok) << file.message;
    EXPECT_FALSE(fs::exists(dir / "old note.txt"));
    EXPECT_EQ(fs::path(file.path).parent_path(), trash / "files");
    EXPECT_EQ(ReadFile(file.path), "note");
    EXPECT_TRUE(fs::exists(trash / "info" / (fs::path(file.path).filename().string() + ".trashinfo")));

    const ShellResult folder = MoveToTrash((dir / "Old Folder").string());
    ASSERT_TRUE(folder.ok) << folder.message;
    EXPECT_FALSE(fs::exists(dir / "Old Folder"));
    EXPECT_EQ(ReadFile(fs::path(folder.path) / "inside.txt"), "inside");

    EXPECT_FALSE(MoveToTrash((dir / "missing").string()).ok);
}

