// The web search form: reached from the search menu, refusing to search
// without an https search address, and fed stored result pages.
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QSignalSpy>
#include <QTest>
#include <QTextBrowser>

#include <fstream>

#include "desktop/components/StringGrid.h"
#include "desktop/store/WebSearch.h"
#include "desktop/store/tests/StoreFixture.h"
#include "desktop/ui/GoogleForm.h"
#include "desktop/ui/WebPageView.h"
#include "desktop/ui/tests/FrameFixture.h"
#include "desktop/ui/tests/StubHttpServer.h"
#include "platform/paths/Paths.h"
#include "tests/support/FailingOpener.h"

namespace fs = std::filesystem;
using desktop::components::TStringGrid;

namespace {

// Writes the search address under the product key, creating the key if needed. The assertion
// returns from this helper early if the key cannot be opened.
void SetSearchAddress(const std::string& address)
{
    platform::registry::TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(startup::kProductKey, true));
    reg.WriteString(kWebSearchValue, address);
}

// A stored result page with @ROOT@ standing for the folder its documents lie in.
QByteArray StoredPage(const char* name, const fs::path& root)
{
    // Reads a file from the test data folder as bytes. An empty text means the file is missing.
    std::ifstream in(fs::path(KELVO_TEST_DATA) / name, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_FALSE(text.empty()) << name;
    // Replaces each "@ROOT@", which is six characters long, with the root path. The next search
    // starts where the replacement was made.
    for (size_t at = text.find("@ROOT@"); at != std::string::npos; at = text.find("@ROOT@", at))
        text.replace(at, 6, root.string());
    return QByteArray::fromStdString(text);
}

std::string FileText(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    // Returns the whole file as bytes, or an empty string if the file cannot be read.
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Names the value, its key and the registry file that holds them.
std::string NoAddressText()
{
    // The path is built from the config home, so the expected text matches wherever the tests run.
    return "There is no web search address yet: the search needs an https address in the setting "
           "\"WebSearchAddress\"\r(the value \"WebSearchAddress\" of the key \\Software\\QUILLMAR Inc\\Kelvo "
           "Desktop in the registry file " +
           (fs::path(platform::paths::ConfigHome()) / "Quillmar Inc" / "registry" / "HKEY_CURRENT_USER.reg").string() +
           ")";
}

}  // namespace

class WebSearchFormTest : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        // Opens the form from its menu action. The frame then hands back the form that action
        // created.
        Find("WebSearch1")->trigger();
        form_ = Form().WebSearchForm();
        ASSERT_NE(form_, nullptr);
    }

    int AddNE(const std::string& name, int level, int parent) { return AddNERow(Desk().Data(), name, level, parent); }

    // A tile of the NE for a document that exists in the test's folder.
    int AddTile(int ne, const std::string& folder, const std::string& name, int order, double stopTime = 0,
                const std::string& alias = "")
    {
        const fs::path dir = Folder() / folder;
        fs::create_directories(dir);
        std::ofstream(dir / name) << name;
        auto& t = Desk().Data().TileSearch;
        t.Append();
        t.FieldByName("Parent_id").SetAsInteger(ne);
        t.FieldByName("file_long_name").SetAsString(name);
        t.FieldByName("file_path").SetAsString(dir.string() + "/");
        t.FieldByName("stop_time").SetAsFloat(stopTime);
        t.FieldByName("Order").SetAsInteger(order);
        t.FieldByName("file_type").SetAsInteger(1);
        t.FieldByName("Alias").SetAsString(alias);
        t.FieldByName("Published").SetAsBoolean(true);
        t.FieldByName("SharedFields").SetAsBoolean(false);
        t.Post();
        return t.FieldByName("ID").AsInteger();
    }

    TGoogleForm* form_ = nullptr;
};

TEST_F(WebSearchFormTest, SearchNeedsAnHttpsAddress)
{
    EXPECT_TRUE(form_->isVisible());
    EXPECT_EQ(form_->SearchGroup->title(), "Search the Kelvo using Google");
    EXPECT_EQ(form_->PageControler->tabText(0), "search");
    EXPECT_EQ(form_->PageControler->tabText(1), "Google");

    // An empty query asks for nothing.
    QTest::keyClick(form_->search_gKelvo, Qt::Key_Return);
    EXPECT_TRUE(dialogs_.texts().empty());

    QTest::keyClicks(form_->search_gKelvo, "annual plan");
    QTest::keyClick(form_->search_gKelvo, Qt::Key_Return);
    EXPECT_EQ(dialogs_.texts(), std::vector<std::string>{NoAddressText()});

    StubHttpServer server;
    // An http address is refused with the same message as no address, and the server never sees a
    // connection.
    SetSearchAddress(server.Address() + "/search?q=");  // http: refused as well
    dialogs_.clear();
    QTest::mouseClick(form_->searchButton, Qt::LeftButton);
    EXPECT_EQ(dialogs_.texts(), std::vector<std::string>{NoAddressText()});
    EXPECT_EQ(server.connections, 0);

    // An https address is asked; a service that does not answer as one fails
    // in the status line and leaves the last results alone.
    SetSearchAddress(server.Address("https") + "/search?q=");
    form_->TimeoutMs = 500;
    dialogs_.clear();
    QTest::keyClick(form_->search_gKelvo, Qt::Key_Enter);
    EXPECT_TRUE(dialogs_.texts().empty());
    ASSERT_TRUE(kelvo::test::WaitUntil(
        [&] { return Find<QLabel>("StatusBar1Message")->text().startsWith("The web search failed"); }));
    EXPECT_FALSE(fs::exists(Folder() / "dwnld.htr"));
    EXPECT_EQ(form_->GoogleGridTiles->Cells(4, 1), "none found");
}

TEST_F(WebSearchFormTest, StoredResultPageListsTheTilesAtItsPaths)
{
    // A root NE with two children. Retired.doc has a nonzero stop time, and Other.doc's path is
    // not on the page; neither is expected in the tile grid.
    const int cabinet = AddNE("Cabinet", 0, 0);
    const int projects = AddNE("Projects", 1, cabinet);
    const int finance = AddNE("Finance", 1, cabinet);
    const int plan = AddTile(projects, "docs", "Plan.doc", 3, 0, "Annual Plan");
    const int budget = AddTile(finance, "docs", "Budget 2024.xls", 1);
    AddTile(projects, "old", "Retired.doc", 1, 45000.25);
    const int notes = AddTile(finance, "notes", "Notes & Minutes.txt", 2);
    AddTile(finance, "docs", "Other.doc", 1);

    const QByteArray page = StoredPage("result-page.htr", Folder());
    // Hands the stored page to the form as a finished download.
    form_->gKelvobrowserDocumentComplete(page);

    // The page is kept as the start folder's "dwnld.htr".
    EXPECT_EQ(FileText(Folder() / "dwnld.htr"), page.toStdString());
    EXPECT_EQ(Find<QLabel>("StatusBar1Message")->text(), "Done");
    EXPECT_TRUE(dialogs_.texts().empty());

    // Every path, the repeated one hidden.
    TStringGrid* files = form_->Filesgrid;
    // Six paths are read, and row 2 repeats row 0, so it is hidden with zero height. The progress
    // count of 5 is the six rows minus that hidden repeat.
    ASSERT_EQ(files->RowCount(), 6);
    EXPECT_EQ(files->Cells(0, 0).toStdString(), (Folder() / "docs/Plan.doc").string());
    EXPECT_EQ(files->Cells(0, 2), files->Cells(0, 0));
    EXPECT_EQ(files->RowHeights(2), 0);
    EXPECT_GT(files->RowHeights(0), 0);
    EXPECT_EQ(files->Cells(0, 5).toStdString(), (Folder() / "notes/Notes & Minutes.txt").string());
    EXPECT_EQ(form_->SearchProgress->value(), 5);  // one step per shown path

    // The live tiles at those paths, in the order of their sort keys; the
    // retired tile and the one elsewhere are not listed.
    TStringGrid* grid = form_->GoogleGridTiles;
    // Tag holds the number of tiles listed, 3, below the header row 0.
    EXPECT_EQ(grid->Tag(), 3);
    EXPECT_EQ(grid->Cells(4, 0), "  Tile Name");
    EXPECT_EQ(grid->Cells(5, 0), "  NE Name");
    EXPECT_EQ(grid->Cells(11, 0), " Date");
    ASSERT_EQ(grid->RowCount(), 4);
    // The tiles are ordered by Order: Budget with 1, Notes with 2, and Plan with 3. Plan's row
    // shows its alias as the tile name.
    EXPECT_EQ(grid->Cells(0, 1).toInt(), budget);
    EXPECT_EQ(grid->Cells(0, 2).toInt(), notes);
    EXPECT_EQ(grid->Cells(0, 3).toInt(), plan);
    EXPECT_EQ(grid->Cells(4, 3), "Annual Plan");
    EXPECT_EQ(grid->Cells(5, 3), "Projects");
    EXPECT_EQ(grid->Cells(5, 1), "Finance");
    EXPECT_EQ(grid->Row(), 1);

    // The shared tile-grid handlers: a double-click opens the pressed tile.
    form_->resize(500, 400);
    // Lets the resize take effect before the cell rectangle is taken.
    QTest::qWait(0);
    const QRect third = grid->CellRect(4, 3);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, third.center());
    EXPECT_EQ(grid->Row(), 3);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, third.center());
    ASSERT_FALSE(starter_.documents().empty());
    // The double click opens the tile's file, which is its folder path joined with its name.
    EXPECT_EQ(starter_.documents().back(), (Folder() / "docs/Plan.doc").string());
    // Its columns follow its width.
    EXPECT_EQ(grid->ColWidths(11), TileGridDateWidth(*grid));
    // The date column is at least 60 px, and at least a sample date's text width plus 4. The tile
    // name column takes the grid's width minus 16, the date column, and the list slack.
    EXPECT_GE(grid->ColWidths(11), std::max(60, QFontMetrics(grid->font()).horizontalAdvance("2026-12-28") + 4));
    EXPECT_EQ(grid->ColWidths(4), grid->width() - 16 - grid->ColWidths(11) - TileListSlack(*grid));

    // A page of suggestions found nothing: the list says so.
    form_->gKelvobrowserDocumentComplete(StoredPage("suggestions-page.htr", Folder()));
    // Only the header row and one "none found" row remain, with an empty ID cell.
    EXPECT_EQ(grid->RowCount(), 2);
    EXPECT_EQ(grid->Cells(4, 1), "none found");
    EXPECT_EQ(grid->Cells(0, 1), "");
    EXPECT_EQ(Find<QLabel>("StatusBar1Message")->text(), "Done");
}

TEST_F(WebSearchFormTest, TypedQueryIsAskedAndTheServicesPageListed)
{
    if (!QSslSocket::supportsSsl())
        GTEST_SKIP() << "this Qt has no TLS backend";
    const int cabinet = AddNE("Cabinet", 0, 0);
    const int projects = AddNE("Projects", 1, cabinet);
    const int plan = AddTile(projects, "docs", "Plan.doc", 3, 0, "Annual Plan");
    AddTile(projects, "old", "Retired.doc", 1, 45000.25);

    const QByteArray page = StoredPage("result-page.htr", Folder());
    // A query with spaces and an ampersand, used to check the encoding in the request path.
    QTest::keyClicks(form_->search_gKelvo, "annual plan & more");

    // A service whose certificate is not trusted is not asked.
    StubHttpServer untrusted(StubHttpServer::Transport::Tls);
    untrusted.Answer(200, page.toStdString());
    SetSearchAddress(untrusted.Address() + "/search?q=");
    QTest::mouseClick(form_->searchButton, Qt::LeftButton);
    ASSERT_TRUE(kelvo::test::WaitUntil(
        [&] { return Find<QLabel>("StatusBar1Message")->text().startsWith("The web search failed"); }));
    // Before TrustStubCertificate is in place, the search fails, the server records no request
    // path, and no result page is kept.
    EXPECT_TRUE(untrusted.paths.empty());
    EXPECT_FALSE(fs::exists(Folder() / "dwnld.htr"));

    // Stays in effect until the end of the test.
    TrustStubCertificate trust;
    StubHttpServer service(StubHttpServer::Transport::Tls);
    ASSERT_TRUE(service.Listening());
    service.Answer(200, page.toStdString());
    SetSearchAddress(service.Address() + "/search?hl=en&q=");
    QStringList status;
    QObject::connect(form_, &TGoogleForm::StatusLine, form_, [&status](const QString& text) { status << text; });
    QTest::mouseClick(form_->searchButton, Qt::LeftButton);
    TStringGrid* grid = form_->GoogleGridTiles;
    // Waits until the first listed tile is Plan. On failure, the collected status lines are
    // printed.
    ASSERT_TRUE(kelvo::test::WaitUntil([&] { return grid->Cells(0, 1).toInt() == plan; }))
        << status.join('\n').toStdString();
    // The query is percent-encoded and appended after the address's "q=": a space becomes %20 and
    // "&" becomes %26.
    EXPECT_EQ(service.paths, std::vector<std::string>{"/search?hl=en&q=annual%20plan%20%26%20more"});
    // Only Plan is listed, because Retired.doc has a stop time.
    EXPECT_EQ(grid->RowCount(), 2);
    EXPECT_EQ(grid->Cells(4, 1), "Annual Plan");
    EXPECT_EQ(grid->Cells(5, 1), "Projects");
    EXPECT_EQ(FileText(Folder() / "dwnld.htr"), page.toStdString());
    EXPECT_TRUE(dialogs_.texts().empty());
    // The download's progress, then the reading, in the status line.
    ASSERT_FALSE(status.isEmpty());
    EXPECT_TRUE(status.first().startsWith("Searching Google ")) << status.first().toStdString();
    EXPECT_TRUE(status.first().endsWith(" bytes"));
    EXPECT_TRUE(status.contains("Loading results."));
    EXPECT_EQ(status.last(), "Done");
    EXPECT_EQ(Find<QLabel>("StatusBar1Message")->text(), "Done");
}

TEST_F(WebSearchFormTest, ResultPageThatCannotBeSavedIsSaid)
{
    // A folder in the way of the result page.
    fs::create_directories(Folder() / "dwnld.htr" / "inside");
    form_->gKelvobrowserDocumentComplete(StoredPage("result-page.htr", Folder()));
    EXPECT_EQ(dialogs_.texts(), std::vector<std::string>{"Can not open file"});
    EXPECT_EQ(form_->GoogleGridTiles->Cells(4, 1), "none found");

    // A start folder that is gone.
    dialogs_.clear();
    // A form whose start folder does not exist also cannot keep the page.
    TGoogleForm elsewhere(Desk(), (Folder() / "gone").string());
    elsewhere.gKelvobrowserDocumentComplete("<html><body></body></html>");
    EXPECT_EQ(dialogs_.texts(), std::vector<std::string>{"Can not open file"});
}

TEST_F(WebSearchFormTest, GoogleTabShowsTheServicesPageOfTheLastSearch)
{
    // A visible page that records where it was sent.
    struct RecordingPage : TWebPageView {
        // Gives the form a page view that only records where it is sent, so no network is touched.
        QWidget* Widget() override { return &widget; }
        void Navigate(const QUrl& address) override { visited.push_back(address); }
        QUrl Address() const override { return visited.empty() ? QUrl() : visited.back(); }
        QWidget widget;
        std::vector<QUrl> visited;
    };
    auto page = std::make_unique<RecordingPage>();
    RecordingPage* visible = page.get();
    TGoogleForm form(Desk(), Folder().string(), std::move(page));
    form.TimeoutMs = 500;
    form.show();
    form.PageControler->setCurrentWidget(form.Google);
    // Switching to the page tab before any search sends the page nowhere.
    EXPECT_TRUE(visible->visited.empty());  // nothing searched yet

    StubHttpServer server;
    SetSearchAddress(server.Address("https") + "/search?q=");
    // After a search, switching to the page tab sends the page once to the search address with the
    // encoded query. The query "a&b" becomes "a%26b".
    form.PageControler->setCurrentWidget(form.gKelvo);
    QTest::keyClicks(form.search_gKelvo, "a&b");
    QTest::keyClick(form.search_gKelvo, Qt::Key_Return);
    form.PageControler->setCurrentWidget(form.Google);
    ASSERT_EQ(visible->visited.size(), 1u);
    EXPECT_EQ(visible->visited[0].toString(QUrl::FullyEncoded).toStdString(),
              server.Address("https") + "/search?q=a%26b");

    // Its progress and completion go to the status line.
    QString status;
    QObject::connect(&form, &TGoogleForm::StatusLine, [&](const QString& text) { status = text; });
    // Progress from the page view is shown as "Downloading N bytes", and its completion as "Done".
    emit visible->ProgressChange(2048);
    EXPECT_EQ(status, "Downloading 2048 bytes");
    emit visible->DocumentComplete();
    EXPECT_EQ(status, "Done");
    // Search progress of 0 leaves the status unchanged. Any other amount shows the searching text
    // with the byte count.
    form.gKelvobrowserProgressChange(0);
    EXPECT_EQ(status, "Done");
    form.gKelvobrowserProgressChange(512);
    EXPECT_EQ(status, "Searching Google 512 bytes");
}

TEST_F(WebSearchFormTest, VisiblePageShowsThePageAndOpensItsLinksInTheUsersBrowser)
{
    StubHttpServer server;
    server.Answer(200, "<html><body><p>First result</p><p><a href=\"/doc/1\">the document</a></p></body></html>");
    // This page fetches over plain http and shows the text in a QTextBrowser, signalling progress
    // and completion.
    TTextWebPage page;
    auto* view = qobject_cast<QTextBrowser*>(page.Widget());
    ASSERT_NE(view, nullptr);
    view->resize(400, 300);
    view->show();
    std::vector<qint64> progress;
    QObject::connect(&page, &TWebPageView::ProgressChange, &page, [&](qint64 bytes) { progress.push_back(bytes); });
    QSignalSpy done(&page, &TWebPageView::DocumentComplete);

    const QUrl address(QString::fromStdString(server.Address() + "/search?q=x"));
    page.Navigate(address);
    ASSERT_TRUE(kelvo::test::WaitUntil([&] { return done.count() == 1; }));
    EXPECT_EQ(page.Address(), address);
    EXPECT_EQ(server.paths, std::vector<std::string>{"/search?q=x"});
    EXPECT_TRUE(view->toPlainText().contains("First result"));
    ASSERT_FALSE(progress.empty());
    EXPECT_GT(progress.back(), 0);

    // A click on a link opens it, resolved against the page, with the user's own program.
    const QTextCursor link = view->document()->find("the document");
    ASSERT_FALSE(link.isNull());
    QTextCursor inside(view->document());
    // Places a cursor three characters into the link text, so the click lands on the link.
    inside.setPosition(link.selectionStart() + 3);
    const QPoint at = view->cursorRect(inside).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    ASSERT_FALSE(starter_.documents().empty());
    // The relative link is resolved against the page's address before it is handed to the shell.
    EXPECT_EQ(starter_.documents().back(), server.Address() + "/doc/1");

    // A page that cannot be fetched says why, and still completes.
    server.Stop();
    // With the server stopped, the page still completes, replacing the old text with a non-empty
    // text of its own.
    page.Navigate(QUrl(QString::fromStdString(server.Address() + "/again")));
    ASSERT_TRUE(kelvo::test::WaitUntil([&] { return done.count() == 2; }));
    EXPECT_FALSE(view->toPlainText().contains("First result"));
    EXPECT_FALSE(view->toPlainText().isEmpty());
}

TEST_F(WebSearchFormTest, ALinkThatNothingOpensIsSaid)
{
    StubHttpServer server;
    server.Answer(200, "<html><body><p><a href=\"/doc/1\">the document</a></p></body></html>");
    TTextWebPage page;
    auto* view = qobject_cast<QTextBrowser*>(page.Widget());
    ASSERT_NE(view, nullptr);
    view->resize(400, 300);
    view->show();
    QSignalSpy done(&page, &TWebPageView::DocumentComplete);
    page.Navigate(QUrl(QString::fromStdString(server.Address() + "/search?q=x")));
    ASSERT_TRUE(kelvo::test::WaitUntil([&] { return done.count() == 1; }));

    // While this object is alive, opening the link fails, and the message appears only after the
    // failed opening is reported.
    kelvo::test::FailingOpener opener;
    const QTextCursor link = view->document()->find("the document");
    ASSERT_FALSE(link.isNull());
    QTextCursor inside(view->document());
    inside.setPosition(link.selectionStart() + 3);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->cursorRect(inside).center());
    ASSERT_TRUE(kelvo::test::WaitUntil([&] { return !dialogs_.texts().empty(); }));
    EXPECT_EQ(dialogs_.texts(),
              std::vector<std::string>{"The web page could not be opened:\r" + server.Address() + "/doc/1"});
}

TEST_F(WebSearchFormTest, NeitherTheResultPageNorTheVisiblePageIsReadPastTheLimit)
{
    // An answer 1024 bytes larger than TSingleGet::kLargestAnswer.
    const std::string tooLarge(static_cast<size_t>(TSingleGet::kLargestAnswer) + 1024, 'x');
    const std::string refused = "The answer is larger than 16 MiB and was not read.";

    // The page the search's tab shows, whether or not the server says how long it is.
    for (const bool saysItsLength : {true, false}) {
        SCOPED_TRACE(saysItsLength ? "with its length" : "without its length");
        StubHttpServer server;
        server.Answer(200, tooLarge);
        // Without a length header, the size can only be found while reading, and the page must
        // still be refused.
        if (!saysItsLength)
            server.OmitLength();
        TTextWebPage page;
        auto* view = qobject_cast<QTextBrowser*>(page.Widget());
        ASSERT_NE(view, nullptr);
        QSignalSpy done(&page, &TWebPageView::DocumentComplete);
        page.Navigate(QUrl(QString::fromStdString(server.Address() + "/search?q=big")));
        ASSERT_TRUE(kelvo::test::WaitUntil([&] { return done.count() == 1; }));
        EXPECT_EQ(view->toPlainText().toStdString(), refused);
        // The request is still made exactly once; only its answer is refused.
        EXPECT_EQ(server.paths, std::vector<std::string>{"/search?q=big"});
    }

    // The result page of a search.
    if (!QSslSocket::supportsSsl())
        GTEST_SKIP() << "this Qt has no TLS backend";
    TrustStubCertificate trust;
    StubHttpServer service(StubHttpServer::Transport::Tls);
    ASSERT_TRUE(service.Listening());
    service.Answer(200, tooLarge);
    SetSearchAddress(service.Address() + "/search?q=");
    QTest::keyClicks(form_->search_gKelvo, "big");
    QTest::mouseClick(form_->searchButton, Qt::LeftButton);
    ASSERT_TRUE(kelvo::test::WaitUntil(
        [&] { return Find<QLabel>("StatusBar1Message")->text().startsWith("The web search failed"); }));
    // For the search, the same refusal text follows the failure prefix in the status line, and no
    // result page is kept.
    EXPECT_EQ(Find<QLabel>("StatusBar1Message")->text().toStdString(), "The web search failed: " + refused);
    EXPECT_EQ(service.paths, std::vector<std::string>{"/search?q=big"});
    EXPECT_FALSE(fs::exists(Folder() / "dwnld.htr"));
}
