// The embedded web browser (Qt WebEngine) with pages served on the loopback
// by the test: what the recorder reads of it, its address bar and its back
// button, and two pages visited and recorded as two rows of the recorder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QSplitter>
#include <QHostAddress>
#include <QLineEdit>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineView>

#include <cstdlib>
#include <unistd.h>
#include <map>
#include <string>

#include "desktop/store/tests/DesktopFixture.h"
#include "desktop/store/DeskItemModel.h"
#include "desktop/store/WebSessions.h"
#include "desktop/ui/drag/DragService.h"
#include "desktop/ui/frame/FrameControls.h"
#include "desktop/ui/tests/FrameFixture.h"
#include "desktop/ui/tests/IOPageHost.h"
#include "desktop/ui/views/IOPage.h"
#include "desktop/ui/webbrowser/BrowserLoader.h"
#include "desktop/ui/webbrowser/OpenGLRenderer.h"
#include "desktop/ui/webbrowser/WebBrowser.h"
#include "desktop/ui/webrecorder/IO_form.h"
#include "desktop/ui/webrecorder/RecordGrid.h"
#include "platform/vcl/Dialogs.h"

#include "desktop/ui/webbrowser/tests/EngineSanitizerOptions.h"
#include "tests/support/TestSupport.h"
#include "tests/support/Wait.h"

using kelvo::test::WaitUntil;

namespace {

// The engine readied as the program readies it, before the application
// object. Tests may run as root (in containers), where Chromium's sandbox
// cannot start; the offscreen platform has no GPU, so the engine draws in
// software.
const bool engineReady = [] {
    PrepareWebEngine();
    if (geteuid() == 0)
        setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 0);
    setenv("QT_QUICK_BACKEND", "software", 0);
    setenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu", 0);
    return true;
}();

// A web server on the loopback that answers every GET with the page of its
// path (404 for any other path) and closes the connection.
class TPageServer : public QTcpServer {
public:
    static constexpr int kSlowMs = 1500;

    explicit TPageServer(std::map<std::string, std::string> pages) : pages_(std::move(pages))
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = nextPendingConnection()) {
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { Answer(socket); });
            }
        });
        listen(QHostAddress::LocalHost);
    }
    QString Url(const std::string& path) const
    {
        return QString("http://127.0.0.1:%1%2").arg(serverPort()).arg(QString::fromStdString(path));
    }

private:
    void Answer(QTcpSocket* socket)
    {
        QByteArray& request = requests_[socket];
        request += socket->readAll();
        if (!request.contains("\r\n\r\n"))
            return;
        const QList<QByteArray> words = request.left(request.indexOf("\r\n")).split(' ');
        requests_.remove(socket);
        const std::string path = words.size() > 1 ? words[1].toStdString() : std::string();
        // "/slow" answers after a while, as a far server does.
        if (path.rfind("/slow", 0) == 0) {
            QTimer::singleShot(kSlowMs, socket, [this, socket, path] { Reply(socket, path); });
            return;
        }
        Reply(socket, path);
    }
    void Reply(QTcpSocket* socket, const std::string& path)
    {
        const auto page = pages_.find(path);
        const bool found = page != pages_.end();
        const QByteArray body = found ? QByteArray::fromStdString(page->second) : QByteArray("<html></html>");
        QByteArray reply = found ? "HTTP/1.1 200 OK\r\n" : "HTTP/1.1 404 Not Found\r\n";
        reply += "Content-Type: text/html; charset=utf-8\r\nContent-Length: " + QByteArray::number(body.size()) +
                 "\r\nConnection: close\r\n\r\n" + body;
        socket->write(reply);
        socket->disconnectFromHost();
    }

    std::map<std::string, std::string> pages_;
    QHash<QTcpSocket*, QByteArray> requests_;
};

std::string HtmlPage(const std::string& title, const std::string& body)
{
    return "<html><head><title>" + title + "</title></head><body>" + body + "</body></html>";
}

}  // namespace

class WebBrowser : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(engineReady);
        ASSERT_TRUE(server_.isListening());
        host_.resize(1200, 600);
        page_ = HostIOPage(host_, desk_.Desk(), folder_, [this](QWidget* parent) {
            browser_ = new TWebBrowser(parent);
            return browser_;
        });
        ASSERT_NE(browser_, nullptr);
    }

    // Types an address into the address bar and presses Enter, as a user
    // does, and waits until the page has settled with its title.
    void Browse(const QString& url, const QString& title)
    {
        browser_->AddressBar->clear();
        QTest::keyClicks(browser_->AddressBar, url);
        QTest::keyClick(browser_->AddressBar, Qt::Key_Return);
        ASSERT_TRUE(WaitUntil([&] { return browser_->Title() == title; })) << url.toStdString();
    }
    TIO_form& Form() { return page_->Recorder(); }
    int Rows() { return Form().RecordedRowCount(); }
    std::string Cell(int col, int row) { return Form().RecordGrid->Cells(col, row).toStdString(); }

    TPageServer server_{{
        {"/a", HtmlPage("Page A", "<a id=next href='/b'>next</a>")},
        {"/b", HtmlPage("Page B", "second page")},
        {"/untitled", "<html><body>no title</body></html>"},
        {"/slow", HtmlPage("Slow page", "at last")},
    }};
    kelvo::test::TempDir dir_;
    std::string folder_ = SessionFolder(dir_.str());
    platform::vcl::RecordingDialogs dialogs_;
    TDesktopFixture desk_;  // outlives the view it is handed to
    QWidget host_;
    views::TIOPage* page_ = nullptr;
    QPointer<TWebBrowser> browser_;
};

TEST_F(WebBrowser, TheProbeReadsTheSettledPagesTitleAndAddress)
{
    // Before any page, the field is there and the window shows only the browser's name.
    EXPECT_NE(browser_->AddressField(), 0u);
    EXPECT_EQ(browser_->Address(), "");
    EXPECT_EQ(TIO_form::TitleOf(browser_->WindowText()), "");

    Browse(server_.Url("/a"), "Page A");
    EXPECT_EQ(browser_->Address(), server_.Url("/a").toStdString());
    EXPECT_EQ(browser_->WindowText(), std::string("Page A - ") + TWebBrowser::kBrowserName);
    EXPECT_EQ(browser_->AddressBar->text(), server_.Url("/a"));

    // A page without a title is shown by its address (the engine leaves out
    // the scheme), never with the title of the page before.
    browser_->Navigate(server_.Url("/untitled"));
    ASSERT_TRUE(WaitUntil([&] { return browser_->Address() == server_.Url("/untitled").toStdString(); }));
    EXPECT_EQ(TIO_form::TitleOf(browser_->WindowText()), server_.Url("/untitled").mid(7).toStdString());

    // Back returns to the first page.
    ASSERT_TRUE(browser_->BackButton->isEnabled());
    QTest::mouseClick(browser_->BackButton, Qt::LeftButton);
    ASSERT_TRUE(WaitUntil([&] { return browser_->Title() == "Page A"; }));
    EXPECT_EQ(browser_->Address(), server_.Url("/a").toStdString());
}

TEST_F(WebBrowser, APageOnItsWayIsNeverRecordedWithAnotherPagesTitle)
{
    Browse(server_.Url("/a"), "Page A");
    QTest::mouseClick(page_->btn_record_start, Qt::LeftButton);
    Form().IO_record_TimerTimer();
    ASSERT_EQ(Rows(), 1);
    // Polled often while the slow page is on its way: every row recorded
    // pairs a page's own title with that page's address.
    browser_->Navigate(server_.Url("/slow"));
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &Form(), &TIO_form::IO_record_TimerTimer);
    poll.start(20);
    ASSERT_TRUE(WaitUntil([&] { return Rows() == 2; }, std::chrono::seconds(30)));
    poll.stop();
    EXPECT_EQ(Cell(rcTitle, 2), "Slow page");
    EXPECT_EQ(Cell(rcAddress, 2), server_.Url("/slow").toStdString());
}

TEST_F(WebBrowser, TwoPagesVisitedWhileRecordingBecomeTwoRows)
{
    QTest::mouseClick(page_->btn_record_start, Qt::LeftButton);
    ASSERT_TRUE(Form().Recording());
    EXPECT_TRUE(dialogs_.texts().empty());

    Browse(server_.Url("/a"), "Page A");
    // The poll timer takes the page within its second.
    ASSERT_TRUE(WaitUntil([&] { return Rows() == 1; }, std::chrono::seconds(30)));
    // The same page polled again adds nothing.
    Form().IO_record_TimerTimer();
    Browse(server_.Url("/b"), "Page B");
    ASSERT_TRUE(WaitUntil([&] { return Rows() == 2; }, std::chrono::seconds(30)));

    EXPECT_EQ(Cell(rcTitle, 1), "Page A");
    EXPECT_EQ(Cell(rcAddress, 1), server_.Url("/a").toStdString());
    EXPECT_EQ(Cell(rcTitle, 2), "Page B");
    EXPECT_EQ(Cell(rcAddress, 2), server_.Url("/b").toStdString());
    EXPECT_EQ(Cell(rcField, 1), std::to_string(browser_->AddressField()));

    QTest::mouseClick(page_->btn_record_stop, Qt::LeftButton);
    EXPECT_FALSE(Form().Recording());
    EXPECT_EQ(Rows(), 2);
}

// The browser readied in steps for a view, as the program readies it while
// the view says the browser is starting: it waits hidden inside the view,
// is the browser the view then places, and shows and browses pages.
class WebBrowserReadied : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(engineReady);
        ASSERT_TRUE(server_.isListening());
        view_.resize(800, 600);
        auto* layout = new QVBoxLayout(&view_);
        panel_ = new QWidget(&view_);
        panel_->setObjectName("BrowserPanel");
        new QVBoxLayout(panel_);
        layout->addWidget(panel_);
        view_.show();
    }
    // Runs the window's turns that come after a step (the page initializes in one of its own).
    static void Turns()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    TPageServer server_{{{"/green", "<html><head><title>Green page</title></head>"
                                    "<body style='background:#00c000'></body></html>"}}};
    QWidget view_;
    QWidget* panel_ = nullptr;
};

TEST_F(WebBrowserReadied, WaitsHiddenInItsViewIsPlacedThereAndBrowses)
{
    EXPECT_TRUE(ReadyWebBrowserStep(&view_));  // the engine
    Turns();
    EXPECT_TRUE(ReadyWebBrowserStep(&view_));  // the page
    Turns();
    EXPECT_FALSE(ReadyWebBrowserStep(&view_));  // the browser: nothing is left
    auto* readied = view_.findChild<TWebBrowser*>();
    ASSERT_NE(readied, nullptr);
    EXPECT_EQ(readied->parentWidget(), &view_);
    EXPECT_FALSE(readied->isVisible());
    EXPECT_FALSE(readied->View()->page()->isVisible());
    EXPECT_FALSE(ReadyWebBrowserStep(&view_));
    EXPECT_EQ(view_.findChildren<TWebBrowser*>().size(), 1);

    // Another view is not given this view's browser.
    QWidget other;
    EXPECT_NE(MakeWebBrowser(&other), readied);
    EXPECT_EQ(view_.findChildren<TWebBrowser*>().size(), 1);

    // The view places it in its panel and shows it; the user types an address.
    TEmbeddedBrowser* placed = MakeWebBrowser(panel_);
    ASSERT_EQ(placed, readied);
    EXPECT_EQ(placed->parentWidget(), panel_);
    panel_->layout()->addWidget(placed);
    placed->show();
    EXPECT_TRUE(readied->View()->page()->isVisible());
    QTest::keyClicks(readied->AddressBar, server_.Url("/green"));
    QTest::keyClick(readied->AddressBar, Qt::Key_Return);
    ASSERT_TRUE(WaitUntil([&] { return readied->Title() == "Green page"; }));
    EXPECT_EQ(readied->WindowText(), std::string("Green page - ") + TWebBrowser::kBrowserName);
    EXPECT_EQ(readied->Address(), server_.Url("/green").toStdString());
    // The page's own colour reaches the screen.
    const auto pageShown = [&] {
        const QImage shot = readied->View()->grab().toImage();
        const QColor middle = shot.pixelColor(shot.rect().center());
        return middle.green() > 150 && middle.red() < 60 && middle.blue() < 60;
    };
    EXPECT_TRUE(WaitUntil(pageShown, std::chrono::seconds(30)));
    EXPECT_GT(readied->View()->width(), 400);
}

// A view that asks for its browser before the readying is through gets the
// page readied so far; the later steps make nothing more.
TEST_F(WebBrowserReadied, AViewAskingEarlyGetsThePageReadiedSoFar)
{
    EXPECT_TRUE(ReadyWebBrowserStep(&view_));
    EXPECT_TRUE(ReadyWebBrowserStep(&view_));
    auto* page = view_.findChild<QWebEnginePage*>();
    ASSERT_NE(page, nullptr);
    auto* browser = qobject_cast<TWebBrowser*>(MakeWebBrowser(panel_));
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->parentWidget(), panel_);
    EXPECT_EQ(browser->View()->page(), page);
    Turns();
    EXPECT_FALSE(ReadyWebBrowserStep(&view_));
    EXPECT_EQ(view_.findChildren<TWebBrowser*>().size(), 1);
    EXPECT_EQ(view_.findChildren<QWebEnginePage*>().size(), 1);
    panel_->layout()->addWidget(browser);
    browser->show();
    browser->Navigate(server_.Url("/green"));
    ASSERT_TRUE(WaitUntil([&] { return browser->Title() == "Green page"; }));
}

// The whole road in the main window with the program's own browser: the
// Internet Manager section opens the view with its browser, the menu starts
// a recording, two pages are browsed, the session is saved, a recorded
// address is dragged onto the bench and the session opens again from the
// section's popup.
class WebBrowserInMainWindow : public FrameTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(engineReady);
        ASSERT_TRUE(server_.isListening());
        FrameTest::SetUp();
        IO().SetBrowserMaker(MakeWebBrowser);
    }
    views::TIOPage& Page() { return IO(); }
    TIO_form& Recorder() { return Page().Recorder(); }

    TPageServer server_{{{"/a", HtmlPage("Page A", "first")}, {"/b", HtmlPage("Page B", "second")}}};
};

TEST_F(WebBrowserInMainWindow, PagesBrowsedAreRecordedSavedDraggedOntoTheBenchAndOpenedAgain)
{
    ASSERT_EQ(Page().Browser, nullptr);
    QTest::mouseClick(Find<frame::TSectionTrigger>("SectionIOTrigger"), Qt::LeftButton, {}, QPoint(3, 3));
    ASSERT_EQ(Form().CurrentView(), static_cast<int>(ViewId::InternetManager));
    // The view is drawn with a note, and the browser comes just after.
    EXPECT_EQ(Page().Browser, nullptr);
    EXPECT_TRUE(Page().BrowserStarting->isVisible());
    ASSERT_TRUE(WaitUntil([&] { return Page().Browser != nullptr; }));
    EXPECT_FALSE(Page().BrowserStarting->isVisible());
    auto* browser = qobject_cast<TWebBrowser*>(Page().Browser);
    ASSERT_NE(browser, nullptr);
    EXPECT_TRUE(browser->isVisible());
    EXPECT_TRUE(Recorder().BackPanel->isVisible());

    Page().Record1->trigger();
    ASSERT_TRUE(Recorder().Recording());
    EXPECT_EQ(Page().Record1->text(), "Stop Recording");
    // Each page stays until the poll has taken it, as a reader's would.
    int rows = 0;
    for (const auto& [path, title] : {std::pair{"/a", "Page A"}, std::pair{"/b", "Page B"}}) {
        browser->AddressBar->clear();
        QTest::keyClicks(browser->AddressBar, server_.Url(path));
        QTest::keyClick(browser->AddressBar, Qt::Key_Return);
        ASSERT_TRUE(WaitUntil([&] { return browser->Title() == title; })) << path;
        ++rows;
        ASSERT_TRUE(WaitUntil([&] { return Recorder().RecordedRowCount() == rows; }, std::chrono::seconds(30)));
    }
    QTest::mouseClick(Page().btn_record_stop, Qt::LeftButton);
    EXPECT_FALSE(Recorder().Recording());

    dialogs_.QueueInput("trip");
    QTest::mouseClick(Page().btn_save, Qt::LeftButton);
    const std::string file = SessionFile(SessionFolder(Folder().string()), "trip");
    const TSessionRead saved = ReadSessionFile(file);
    ASSERT_EQ(saved.Result, TSessionRead::TResult::Read);
    EXPECT_EQ(saved.Rows, Recorder().RecordedRows());

    // The second row's address dragged onto the bench, in a window wider than the offscreen screen so
    // that the record grid shows its address column.
    Form().resize(1024, 768);
    QApplication::processEvents();
    TRecordGrid& grid = *Recorder().RecordGrid;
    Drags().SetRunner(DragAlong({{Find<frame::TFramePanel>("BenchMain"), QPoint(120, 10)}}));
    const QPoint press = grid.CellRect(rcAddress, 2).center();
    QTest::mousePress(grid.viewport(), Qt::LeftButton, {}, press);
    QMouseEvent move(QEvent::MouseMove, QPointF(press + QPoint(0, 40)),
                     QPointF(grid.viewport()->mapToGlobal(press + QPoint(0, 40))), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(grid.viewport(), &move);
    QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, press + QPoint(0, 40));
    ASSERT_EQ(BenchItems().Count(), 1);
    EXPECT_EQ(BenchItems().Item(1).Kind, dkTile);
    EXPECT_EQ(BenchItems().Item(1).Caption, server_.Url("/b").mid(7).toStdString());

    // Cleared, then opened again from the section's popup.
    QTest::mouseClick(Page().btn_clear, Qt::LeftButton);
    ASSERT_EQ(Recorder().RecordedRowCount(), 0);
    ASSERT_EQ(Find<QMenu>("IO2")->actions().size(), 1);
    Find<QMenu>("IO2")->actions()[0]->trigger();
    EXPECT_EQ(Recorder().RecordedRows(), saved.Rows);
    EXPECT_EQ(Recorder().RecordGrid->Cells(rcTitle, 1), "Page A");
    EXPECT_TRUE(dialogs_.texts().empty());
}

// How the pages are composed is left as it is where nothing says OpenGL
// draws on the processor (this offscreen platform is no X display), where
// the one who runs the program chose Qt Quick's renderer (this binary sets
// QT_QUICK_BACKEND), and once the engine has started.
TEST(WebBrowserComposition, IsLeftAsItIsWithoutADisplaysWordTheUsersChoiceOrOnceTheEngineStarted)
{
    ASSERT_TRUE(engineReady);
    const TOpenGLRenderer renderer = TOpenGLRendererQuestion().Ask();
    EXPECT_FALSE(renderer.accelerated.has_value());
    EXPECT_FALSE(DrawsInSoftware(renderer));

    ASSERT_TRUE(qEnvironmentVariableIsSet("QT_QUICK_BACKEND"));
    EXPECT_FALSE(ComposeWebBrowsersInSoftware());

    QWidget host;
    new TWebBrowser(&host);
    const QByteArray chosen = qgetenv("QT_QUICK_BACKEND");
    qunsetenv("QT_QUICK_BACKEND");
    EXPECT_FALSE(ComposeWebBrowsersInSoftware());
    qputenv("QT_QUICK_BACKEND", chosen);
}
