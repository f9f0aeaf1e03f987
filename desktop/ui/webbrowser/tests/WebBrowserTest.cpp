// The embedded web browser (Qt WebEngine) with pages served on the loopback
// by the test: what the recorder reads of it, its address bar and its back
// button, and two pages visited and recorded as two rows of the recorder.
#include <gtest/gtest.h>

#include <QApplication>
#include <QHostAddress>
#include <QLineEdit>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <cstdlib>
#include <unistd.h>
#include <map>
#include <string>

#include "desktop/store/WebSessions.h"
#include "desktop/ui/views/IOPage.h"
#include "desktop/ui/webbrowser/WebBrowser.h"
#include "desktop/ui/webrecorder/IO_form.h"
#include "desktop/ui/webrecorder/RecordGrid.h"
#include "platform/vcl/Dialogs.h"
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

std::string Page(const std::string& title, const std::string& body)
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
        auto* layout = new QVBoxLayout(&host_);
        page_ = new views::TIOPage(nullptr, &host_);
        layout->addWidget(page_->BuildCommandArea(&host_));
        layout->addWidget(page_);
        page_->BuildMenus(&host_);
        page_->SetBrowserMaker([this](QWidget* parent) {
            browser_ = new TWebBrowser(parent);
            return browser_;
        });
        page_->ShowIOPanel(folder_);
        page_->Activate(ViewId::InternetManager);
        host_.show();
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
    TIO_form& Form() { return *page_->IO_form; }
    int Rows() { return Form().RecordedRowCount(); }
    std::string Cell(int col, int row) { return Form().RecordGrid->Cells(col, row).toStdString(); }

    TPageServer server_{{
        {"/a", Page("Page A", "<a id=next href='/b'>next</a>")},
        {"/b", Page("Page B", "second page")},
        {"/untitled", "<html><body>no title</body></html>"},
    }};
    kelvo::test::TempDir dir_;
    std::string folder_ = SessionFolder(dir_.str());
    platform::vcl::RecordingDialogs dialogs_;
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

TEST_F(WebBrowser, TwoPagesVisitedWhileRecordingBecomeTwoRows)
{
    QTest::mouseClick(page_->btn_record_start, Qt::LeftButton);
    ASSERT_TRUE(Form().Recording());
    EXPECT_TRUE(dialogs_.texts().empty());

    Browse(server_.Url("/a"), "Page A");
    // The poll timer takes the page within its second.
    ASSERT_TRUE(WaitUntil([&] { return Rows() == 1; }, std::chrono::seconds(10)));
    // The same page polled again adds nothing.
    Form().IO_record_TimerTimer();
    Browse(server_.Url("/b"), "Page B");
    ASSERT_TRUE(WaitUntil([&] { return Rows() == 2; }, std::chrono::seconds(10)));

    EXPECT_EQ(Cell(rcTitle, 1), "Page A");
    EXPECT_EQ(Cell(rcAddress, 1), server_.Url("/a").toStdString());
    EXPECT_EQ(Cell(rcTitle, 2), "Page B");
    EXPECT_EQ(Cell(rcAddress, 2), server_.Url("/b").toStdString());
    EXPECT_EQ(Cell(rcField, 1), std::to_string(browser_->AddressField()));

    QTest::mouseClick(page_->btn_record_stop, Qt::LeftButton);
    EXPECT_FALSE(Form().Recording());
    EXPECT_EQ(Rows(), 2);
}
