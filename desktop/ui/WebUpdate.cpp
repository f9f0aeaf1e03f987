/*
 * Runs the update-check dialog. Each showing resets it to the waiting page with a moving gradient
 * and starts a one-second single-shot timer. When the timer fires, the dialog reads the update
 * server from the product values, builds the check address from it and the two installation texts,
 * and starts one GET through check_. ReplyFinished screens the answer for a failure or an
 * oversized body and passes status and body to JudgeUpdateReply; ShowJudgement then picks the
 * result page and stops the gradient. Hiding the window drops any pending check, and the result
 * pages' links open pages on the site of the server read at the last tick.
 */
#include "desktop/ui/WebUpdate.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "desktop/store/Desktop.h"
#include "desktop/store/MakerAddress.h"
#include "desktop/ui/Startup.h"
#include "desktop/ui/frame/WaitingGradient.h"
#include "desktop/store/OpenTiles.h"

namespace {

// A version answer is a few characters; anything much longer is no answer.
constexpr qint64 kLongestAnswer = 4096;

// Makes an empty, named child page and appends it to the stack. A stack shows the first page added
// until setCurrentWidget picks another, so Default, added first, is what shows at the start.
QWidget* Page(QStackedWidget* notebook, const char* name)
{
    auto* page = new QWidget(notebook);
    page->setObjectName(name);
    notebook->addWidget(page);
    return page;
}

// The fixed captions keep the default empty objectName; labels that are later looked up or changed
// get a name.
QLabel* Text(const QString& text, QWidget* parent, const char* name = "")
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    // Answers from the server are shown as they are, never as markup.
    label->setTextFormat(Qt::PlainText);
    return label;
}

}  // namespace

// Starts as a link, so the cursor, underline and colour already match link_ being true.
TLinkLabel::TLinkLabel(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    setTextFormat(Qt::PlainText);
    SetLink(true);
}

// Restyles copies of the current font and palette, so their other settings stay. Turning the link
// off takes the text colour back from the application palette for this widget rather than leaving
// it blue.
void TLinkLabel::SetLink(bool link)
{
    link_ = link;
    setCursor(link ? Qt::PointingHandCursor : Qt::ArrowCursor);
    QFont shown = font();
    shown.setUnderline(link);
    setFont(shown);
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, link ? QColor(Qt::blue) : QApplication::palette(this).color(QPalette::WindowText));
    setPalette(colours);
}

// Base handling runs first. Clicked needs a left-button release that lands inside the label while
// it is a link, so pressing on the label and leaving it before release emits nothing.
void TLinkLabel::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    if (link_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit Clicked();
}

TWebUpdate::TWebUpdate(QWidget* mainWindow) : QDialog(mainWindow)
{
    setObjectName("WebUpdate");
    setWindowTitle(kMakerWebAddress);
    resize(511, 260);
    setModal(true);

    // The three pages share one stack: Default for waiting, update for the offer, and noupdate for
    // no update or a failed check.
    _notebook = new QStackedWidget(this);
    _notebook->setObjectName("_notebook");

    Default = Page(_notebook, "Default");
    auto* waiting = new QVBoxLayout(Default);
    waiting->addStretch();
    gradient = new frame::TWaitingGradient(Default);
    gradient->setObjectName("gradient");
    waiting->addWidget(gradient);
    waiting->addWidget(Text("Checking Internet for updates", Default));
    waiting->addStretch();

    update = Page(_notebook, "update");
    auto* offer = new QVBoxLayout(update);
    offer->addStretch();
    auto* running = new QHBoxLayout;
    running->addWidget(Text("You are currently running version ", update));
    currentVersion = Text(QString(), update, "currentVersion");
    running->addWidget(currentVersion);
    running->addStretch();
    offer->addLayout(running);
    auto* available = new QHBoxLayout;
    available->addWidget(Text("Version", update));
    newVersion = Text(QString(), update, "newVersion");
    available->addWidget(newVersion);
    available->addWidget(Text("is now available. for download.", update));
    available->addStretch();
    offer->addLayout(available);
    ViewNewVersion = new TLinkLabel("Click here to view new version", update);
    ViewNewVersion->setObjectName("ViewNewVersion");
    offer->addWidget(ViewNewVersion);
    offer->addStretch();
    // Both links open paths on the update server's site; when server_ holds no valid host,
    // OpenSitePage does nothing.
    connect(ViewNewVersion, &TLinkLabel::Clicked, this,
            [this] { OpenSitePage("/software/"); });

    noupdate = Page(_notebook, "noupdate");
    auto* none = new QVBoxLayout(noupdate);
    none->addStretch();
    NoUpdates = new TLinkLabel(kNoUpdatesText, noupdate);
    NoUpdates->setObjectName("NoUpdates");
    none->addWidget(NoUpdates, 0, Qt::AlignHCenter);
    none->addStretch();
    connect(NoUpdates, &TLinkLabel::Clicked, this, [this] { OpenSitePage("/"); });

    BitBtn1 = new QPushButton("&Close", this);
    BitBtn1->setObjectName("BitBtn1");
    connect(BitBtn1, &QPushButton::clicked, this, &TWebUpdate::BitBtn1Click);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(_notebook, 1);
    layout->addWidget(BitBtn1, 0, Qt::AlignHCenter);

    // The check is one GET to the server on record: a redirect is not
    // followed (a server could otherwise bounce it on, to itself or to other
    // hosts) and counts as a failed check.
    check_.SetFollowRedirects(false);

    // The check starts one second after showing; FormShow restarts this timer on each showing.
    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setInterval(1000);
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, &TWebUpdate::Timer1Timer);
}

void TWebUpdate::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void TWebUpdate::hideEvent(QHideEvent* event)
{
    // A check still under way when the window closes is dropped.
    check_.Drop();
    // Stopping the timer as well means a hide within the first second does not start a check
    // afterwards.
    Timer1->stop();
    gradient->Stop();
    QDialog::hideEvent(event);
}

void TWebUpdate::FormShow()
{
    // Any pending check is dropped before the pages are reset, so each showing starts from the
    // waiting page with one check of its own.
    check_.Drop();
    _notebook->setCurrentWidget(Default);
    gradient->Start();
    Timer1->start();
}

void TWebUpdate::BitBtn1Click()
{
    // The dialog is put back on the waiting page before closing, so it is already there when it
    // next appears.
    _notebook->setCurrentWidget(Default);
    close();
}

void TWebUpdate::Timer1Timer()
{
    // server_ is read afresh on every check, so a changed product value takes effect on the next
    // showing; the site links use the same value.
    currentVersion->setText(QString(kVersionText) + ".");
    Timer1->stop();
    check_.Drop();
    // Without a server on record there is nothing to ask.
    server_ = startup::ReadProductValue(kUpdateServerValue);
    const std::string address = UpdateCheckAddress(server_, InstallText1, InstallText2);
    // Every failure path here and in ReplyFinished passes a default-constructed judgement, which
    // ShowJudgement places on the noupdate page.
    if (address.empty()) {
        ShowJudgement({});
        return;
    }
    // check_ gets TimeoutMs and a predicate over the bytes received so far that holds only up to
    // kLongestAnswer; the answer arrives in ReplyFinished.
    check_.Start(
        QUrl(QString::fromStdString(address)), TimeoutMs, [](qint64 received) { return received <= kLongestAnswer; },
        [this](const THttpAnswer& answer) { ReplyFinished(answer); });
}

void TWebUpdate::ReplyFinished(const THttpAnswer& answer)
{
    // A non-empty failure text from TSingleGet ends the check as failed before status or body are
    // looked at.
    if (!TSingleGet::Failure(answer).isEmpty()) {
        ShowJudgement({});
        return;
    }
    const int status = answer.status;
    const QByteArray& body = answer.body;
    // The body length is checked again here, so a body of, for example, 4097 bytes is judged
    // failed whatever its status.
    if (body.size() > kLongestAnswer) {
        ShowJudgement({});
        return;
    }
    // Only a clean answer of acceptable size reaches JudgeUpdateReply, with the running version to
    // compare against.
    ShowJudgement(JudgeUpdateReply(status, body.toStdString(), kVersionText));
}

void TWebUpdate::ShowJudgement(const TUpdateJudgement& judgement)
{
    // Only an Update answer reaches the update page with its version. Every other answer shares
    // the noupdate page, where the one label either links to the site root or, with
    // SetLink(false), is plain text that emits no Clicked.
    if (judgement.answer == TUpdateAnswer::Update) {
        newVersion->setText(QString::fromStdString(judgement.version));
        _notebook->setCurrentWidget(update);
    } else {
        // "No updates" leads to the maker's site; a failed check is only said.
        NoUpdates->setText(judgement.answer == TUpdateAnswer::NoUpdate ? kNoUpdatesText : kFailedText);
        NoUpdates->SetLink(judgement.answer == TUpdateAnswer::NoUpdate);
        _notebook->setCurrentWidget(noupdate);
    }
    // Stopping the gradient here covers every result path, including the early returns in
    // Timer1Timer.
    gradient->Stop();
}

void TWebUpdate::OpenSitePage(const char* path) const
{
    // An empty page means no usable server address, and nothing is opened.
    const QString page = SitePage(path);
    if (!page.isEmpty())
        OpenWebPageWithUsersProgram(page.toStdString());
}

QString TWebUpdate::SitePage(const char* path) const
{
    // The server value is trimmed before parsing. A value that yields no host, whether empty or a
    // bare word that parses as a relative path, gives an empty string.
    QUrl site(QString::fromStdString(server_).trimmed());
    if (!site.isValid() || site.host().isEmpty())
        return {};
    // The scheme, host and port are kept; the server's own path is replaced and its query and
    // fragment are cleared, so a server with a path and query gives that host with only the given
    // path.
    site.setPath(path);
    site.setQuery(QString());
    site.setFragment(QString());
    return site.toString();
}
