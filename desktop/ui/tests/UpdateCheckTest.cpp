// The update window against a stub server on the loopback: the request it
// sends and the page each answer leads to.
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

#include "desktop/store/UpdateCheck.h"
#include "desktop/ui/WebUpdate.h"
#include "desktop/ui/frame/WaitingGradient.h"
#include "desktop/ui/tests/FrameFixture.h"
#include "desktop/ui/tests/StubHttpServer.h"
#include "tests/support/FailingOpener.h"

namespace {

// Points the update window at a server by writing the address as a string value under the product
// key. The tests call it again to swap in a bouncing, silent or unusable address before the next
// check.
void SetUpdateServer(const std::string& address)
{
    platform::registry::TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(startup::kProductKey, true));
    reg.WriteString(kUpdateServerValue, address);
}

// The object name of the notebook's shown page. The tests expect "Default" while waiting, and
// "noupdate" or "update" once a check has ended.
QString PageName(const TWebUpdate& window) { return window._notebook->currentWidget()->objectName(); }

bool Checked(const TWebUpdate& window)
{
    // A check has ended, with either result, once the page leaves "Default". Returns false if that
    // has not happened within 30 seconds.
    return kelvo::test::WaitUntil([&] { return PageName(window) != "Default"; }, std::chrono::seconds(30));
}

}  // namespace

// Each test gets its own stub server and a fresh update window. The registry points at the stub
// before the window is made, so the first check goes there.
class UpdateCheckTest : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        // A stub that failed to listen would give an address that nothing answers, and every test
        // would then see a failed check.
        ASSERT_TRUE(server_.Listening());
        SetUpdateServer(server_.Address());
        window_ = std::make_unique<TWebUpdate>(&Form());
        // These two texts end the request path: "debian" and "12" give the "_Desktop_debian_12"
        // suffix expected below.
        window_->InstallText1 = "debian";
        window_->InstallText2 = "12";
    }

    void TearDown() override
    {
        // The window goes before the base tear-down, while the form it was made on still exists.
        window_.reset();
        FrameTest::TearDown();
    }

    // Shows the window and makes the check its timer would make a second later.
    void Check()
    {
        window_->show();
        EXPECT_EQ(PageName(*window_), "Default");
        EXPECT_TRUE(window_->gradient->Running());
        EXPECT_TRUE(window_->Timer1->isActive());
        // Calls the timer's handler directly instead of waiting a second. The next line shows the
        // handler stops the timer, so one showing makes one check.
        window_->Timer1Timer();
        EXPECT_FALSE(window_->Timer1->isActive());
        ASSERT_TRUE(Checked(*window_));
        // The waiting band stops once an answer, or a failure, has been shown.
        EXPECT_FALSE(window_->gradient->Running());
    }

    StubHttpServer server_;
    std::unique_ptr<TWebUpdate> window_;
};

// The menu shows its own window modally, not window_. So the expected path is built from that
// window's texts, and the lambda queued by WhenModal does the checks while it is open.
TEST_F(UpdateCheckTest, MenuCommandAsksTheServerOnceASecondAfterShowing)
{
    server_.Answer(200, "  2.0.38\r\n");
    QString page;
    QString text;
    std::string path;
    WhenModal([&](QWidget* dialog) {
        auto* window = qobject_cast<TWebUpdate*>(dialog);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(PageName(*window), "Default");
        ASSERT_TRUE(Checked(*window));
        page = PageName(*window);
        text = window->NoUpdates->text();
        path = "/software/check_info.asp?id=2.0.38_Desktop_" + window->InstallText1 + "_" + window->InstallText2;
        // Closing with BitBtn1 ends the modal loop, so the trigger below returns. The page is back
        // at "Default" afterwards, ready for the next showing.
        QTest::mouseClick(window->BitBtn1, Qt::LeftButton);
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(PageName(*window), "Default");
    });
    // Returns only after the modal window has closed, so page, text and path have been filled by
    // then.
    Find("CheckforUpdates1")->trigger();
    EXPECT_EQ(page, "noupdate");
    EXPECT_EQ(text, "There are currently no updates.");
    ASSERT_EQ(server_.paths.size(), 1u);
    EXPECT_EQ(server_.paths[0], path);
    // The texts of this system's own are sent percent-encoded, so the prefix is literal.
    EXPECT_EQ(server_.paths[0].rfind("/software/check_info.asp?id=2.0.38_Desktop_", 0), 0u);
}

TEST_F(UpdateCheckTest, EachAnswerLeadsToItsPage)
{
    // Leading spaces and a trailing CR/LF are ignored in the answer. Versions compare part by part
    // as numbers: "2.0.9" is older than "2.0.38" because 9 < 38. Markup in the body, or a status
    // other than 200, gives the failure text whatever the body holds.
    const struct {
        int status;
        const char* body;
        const char* page;
        const char* text;  // newVersion on the update page, else the no-update line
    } cases[] = {
        {200, "  2.0.38\r\n", "noupdate", "There are currently no updates."},
        {200, "2.0.39", "update", "2.0.39"},
        {200, "2.0.40\n", "update", "2.0.40"},
        {200, "2.0.9", "noupdate", "There are currently no updates."},
        {200, "<html>error", "noupdate", "The check for updates failed."},
        {200, "<b>2.0.39</b>", "noupdate", "The check for updates failed."},
        {404, "2.0.39", "noupdate", "The check for updates failed."},
        {500, "", "noupdate", "The check for updates failed."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        server_.Answer(c.status, c.body);
        // Cleared per case, so each case must add exactly one request.
        server_.paths.clear();
        Check();
        ASSERT_EQ(server_.paths.size(), 1u);
        EXPECT_EQ(server_.paths[0], "/software/check_info.asp?id=2.0.38_Desktop_debian_12");
        EXPECT_EQ(PageName(*window_), c.page);
        const QLabel* shown = std::string(c.page) == "update" ? window_->newVersion : window_->NoUpdates;
        EXPECT_EQ(shown->text(), c.text);
        // The current version shows with a trailing period whatever the answer.
        EXPECT_EQ(window_->currentVersion->text(), "2.0.38.");
        // Closing and showing again makes a new check.
        window_->close();
    }
}

// Every case answers with a Location: back to the same check, to another stub or to a relative
// path. The check must still make one request and end as failed.
TEST_F(UpdateCheckTest, ARedirectIsNotFollowedAndFailsTheCheck)
{
    const std::string check = "/software/check_info.asp?id=2.0.38_Desktop_debian_12";
    StubHttpServer elsewhere;
    elsewhere.Answer(200, "2.0.39");
    const struct {
        int status;
        std::string location;
    } cases[] = {
        {302, server_.Address() + check},  // back to itself, as often as it is asked
        {301, elsewhere.Address() + "/newest"},
        {307, elsewhere.Address() + "/newest"},
        {308, "/software/moved"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        // A new bouncing server per case, so its paths hold only this case's requests.
        StubHttpServer bouncing;
        bouncing.Answer(c.status, "moved");
        bouncing.AddHeader("Location: " + c.location);
        SetUpdateServer(bouncing.Address());
        Check();
        EXPECT_EQ(bouncing.paths, std::vector<std::string>{check});
        EXPECT_EQ(PageName(*window_), "noupdate");
        EXPECT_EQ(window_->NoUpdates->text(), "The check for updates failed.");
        window_->close();
    }
    // The other stub would answer with a newer version. An empty list shows none of the redirects
    // reached it.
    EXPECT_TRUE(elsewhere.paths.empty());
    // A failed redirect is shown on the page only, with no dialog.
    EXPECT_TRUE(dialogs_.texts().empty());
}

TEST_F(UpdateCheckTest, LinksThatNothingOpensAreSaid)
{
    server_.Answer(200, "2.0.39");
    Check();
    // While the opener exists, opening a link fails. The window then reports the address after a
    // CR, here the server address plus "/software/".
    kelvo::test::FailingOpener opener;
    QTest::mouseClick(window_->ViewNewVersion, Qt::LeftButton);
    ASSERT_TRUE(kelvo::test::WaitUntil([&] { return !dialogs_.texts().empty(); }));
    EXPECT_EQ(dialogs_.texts(),
              std::vector<std::string>{"The web page could not be opened:\r" + server_.Address() + "/software/"});
    window_->close();
}

TEST_F(UpdateCheckTest, LinksOpenTheMakersPages)
{
    server_.Answer(200, "2.0.39");
    Check();
    QTest::mouseClick(window_->ViewNewVersion, Qt::LeftButton);
    window_->close();
    server_.Answer(200, "2.0.38");
    Check();
    QTest::mouseClick(window_->NoUpdates, Qt::LeftButton);
    // The newer-version link opens the server's "/software/" page, and the no-update label opens
    // the server's root. The starter records both in that order.
    EXPECT_EQ(starter_.documents(),
              (std::vector<std::string>{server_.Address() + "/software/", server_.Address() + "/"}));
}

TEST_F(UpdateCheckTest, AFailedCheckIsSaidAsTextThatLeadsNowhere)
{
    // The same label leads to the site after a check that found no update.
    server_.Answer(200, "2.0.38");
    Check();
    ASSERT_TRUE(window_->NoUpdates->IsLink());
    // Taken while the label is a link, to compare with the failed state below.
    const QColor linkColour = window_->NoUpdates->palette().color(QPalette::WindowText);
    EXPECT_TRUE(window_->NoUpdates->font().underline());
    window_->close();

    server_.Answer(500, "");
    Check();
    EXPECT_EQ(window_->NoUpdates->text(), "The check for updates failed.");
    EXPECT_FALSE(window_->NoUpdates->IsLink());
    EXPECT_FALSE(window_->NoUpdates->font().underline());
    EXPECT_NE(window_->NoUpdates->palette().color(QPalette::WindowText), linkColour);
    EXPECT_EQ(window_->NoUpdates->cursor().shape(), Qt::ArrowCursor);
    // Drawn: no pixel of the link's blue.
    const QImage drawn = window_->NoUpdates->grab().toImage();
    // Scans every pixel for the exact link colour and stops at the first match.
    bool blue = false;
    for (int y = 0; y < drawn.height() && !blue; ++y)
        for (int x = 0; x < drawn.width() && !blue; ++x)
            blue = drawn.pixelColor(x, y) == linkColour;
    EXPECT_FALSE(blue);
    // A click on the failure text opens nothing and shows no dialog.
    QTest::mouseClick(window_->NoUpdates, Qt::LeftButton);
    EXPECT_TRUE(starter_.documents().empty());
    EXPECT_TRUE(dialogs_.texts().empty());
    window_->close();
}

TEST_F(UpdateCheckTest, NoServerNoAnswerOrNoAddressFails)
{
    // The server is gone.
    const std::string address = server_.Address();
    server_.Stop();
    Check();
    EXPECT_EQ(PageName(*window_), "noupdate");
    EXPECT_EQ(window_->NoUpdates->text(), "The check for updates failed.");
    window_->close();

    // A server that never answers: the time-out ends the check.
    StubHttpServer silent;
    silent.BeSilent();
    SetUpdateServer(silent.Address());
    // Shortens the wait for an answer so the silent server fails the check quickly.
    window_->TimeoutMs = 300;
    Check();
    // The request was sent; only the answer never came.
    EXPECT_EQ(silent.paths.size(), 1u);
    EXPECT_EQ(window_->NoUpdates->text(), "The check for updates failed.");
    window_->close();

    // No address (or none to use): nothing is sent.
    for (const char* unusable : {"", "www.example.com", "ftp://127.0.0.1"}) {
        SetUpdateServer(unusable);
        // Reset each round. A count still at zero after the check means no connection was made.
        silent.connections = 0;
        Check();
        EXPECT_EQ(window_->NoUpdates->text(), "The check for updates failed.") << unusable;
        EXPECT_EQ(silent.connections, 0);
        window_->close();
    }
    EXPECT_TRUE(dialogs_.texts().empty());
}

TEST_F(UpdateCheckTest, ClosingWhileWaitingDropsTheCheck)
{
    // Never answers, so the check stays pending until the window closes.
    server_.BeSilent();
    window_->show();
    window_->Timer1Timer();
    ASSERT_TRUE(kelvo::test::WaitUntil([&] { return server_.paths.size() == 1; }));
    // The band moves while the window waits for the answer.
    const int band = window_->gradient->BandLeft();
    // The band keeps moving while the request is outstanding.
    ASSERT_TRUE(kelvo::test::WaitUntil([&] { return window_->gradient->BandLeft() != band; }));
    EXPECT_EQ(PageName(*window_), "Default");
    QTest::mouseClick(window_->BitBtn1, Qt::LeftButton);
    EXPECT_FALSE(window_->isVisible());
    EXPECT_FALSE(window_->gradient->Running());
    EXPECT_EQ(PageName(*window_), "Default");
    const int stopped = window_->gradient->BandLeft();
    // Three animation steps pass with the band unmoved, so closing stopped the animation, not just
    // hid it.
    QTest::qWait(3 * frame::TWaitingGradient::kStepMs);
    EXPECT_EQ(window_->gradient->BandLeft(), stopped);
}
