/*
 * Opens documents and web addresses by starting xdg-open detached and watching its exit descriptor
 * in the Qt event loop, so an opener that later ends with a non-zero status is reported through
 * `OpenReports::failed` after the call has returned. A page opening first asks xdg-mime, without
 * blocking, for the default desktop id of the file's MIME type. It then tries that entry's page
 * command, and falls back to a plain opening at the start. Every watch and query is a child of
 * `context_`, so destroying the starter deletes those still under way. The reports arrive only
 * while an event loop runs.
 */
#include "platform/shell/QtStarter.h"

#include <QDir>
#include <QMimeDatabase>
#include <QObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSocketNotifier>

#include <unistd.h>

#include "platform/shell/DesktopEntries.h"
#include "platform/shell/Programs.h"

namespace platform::shell {
namespace {

// The descriptor of a watched program, heard in the event loop.
class ExitWatch : public QObject {
public:
    ExitWatch(int fd, std::function<void(int)> ended, QObject* parent)
        : QObject(parent), fd_(fd), ended_(std::move(ended)), notifier_(fd, QSocketNotifier::Read, this)
    {
        // The notifier fires once the descriptor becomes readable, which is taken as the program
        // having ended.
        connect(&notifier_, &QSocketNotifier::activated, this, [this] { Ended(); });
    }
    ~ExitWatch() override
    {
        // `fd_` is -1 once `Ended` has closed it, so only a descriptor never read is closed here,
        // for example when the starter is destroyed before the program ends.
        if (fd_ >= 0)
            ::close(fd_);
    }

private:
    void Ended()
    {
        // Disabling first keeps a second activation from arriving while the descriptor is read and
        // closed.
        notifier_.setEnabled(false);
        const auto status = ReadExitStatus(fd_);
        ::close(fd_);
        // Marks the descriptor closed so the destructor does not close the same number again after
        // it may have been reused.
        fd_ = -1;
        // A watcher that ended without a status says nothing about the program.
        if (status && ended_)
            ended_(*status);
        // `deleteLater` rather than `delete`, because this runs inside a signal of `notifier_`, a
        // member of this object.
        deleteLater();
    }

    int fd_;
    std::function<void(int)> ended_;
    QSocketNotifier notifier_;
};

// Resolved against the process's current folder and cleaned; for example "docs/../a.pdf" from
// /home/u gives /home/u/a.pdf.
std::string AbsolutePath(const std::string& target)
{
    return QDir::cleanPath(QDir::current().absoluteFilePath(QString::fromStdString(target))).toStdString();
}

}  // namespace

QUrl DocumentUrl(const std::string& target)
{
    const QString text = QString::fromStdString(target);
    // A scheme is a letter, then letters, digits, "+", "." or "-", then "://"; "mailto:" is also
    // accepted. "C:/x" has a single slash after the colon and so is taken as a path. The
    // expression is static, so it is compiled once.
    static const QRegularExpression address(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]*://|mailto:)"),
                                            QRegularExpression::CaseInsensitiveOption);
    if (address.match(text).hasMatch())
        return QUrl(text, QUrl::TolerantMode);
    // Anything else is a local path made absolute and cleaned, for example "a b.pdf" from /d
    // becomes the file URL of /d/a b.pdf.
    return QUrl::fromLocalFile(QDir::cleanPath(QDir::current().absoluteFilePath(text)));
}

QtStarter::QtStarter() : context_(std::make_unique<QObject>()) {}

QtStarter::~QtStarter() = default;

void QtStarter::Watch(int exitFd, std::function<void(int status)> ended)
{
    // The watch is owned by `context_` and deletes itself after reporting, so nothing here keeps
    // the pointer.
    new ExitWatch(exitFd, std::move(ended), context_.get());
}

ShellResult QtStarter::StartReported(const std::vector<std::string>& command, const std::string& target,
                                     const std::function<void(const std::string&)>& failed)
{
    // `command` must hold at least the program; its first element is the program and the rest are
    // its arguments.
    const std::vector<std::string> args(command.begin() + 1, command.end());
    WatchedStart start = StartWatched(command.front(), args, "");
    if (!start.result)
        return ShellResult::Failed("cannot open " + target + ": " + start.result.message);
    // The path is copied because the callback below runs long after `start` is gone.
    const std::string program = start.result.path;
    // Status 0 counts as success and reports nothing; any other status is passed to `failed` with
    // the program and target named. The call itself has already returned Done.
    Watch(start.exitFd, [failed, program, target](int status) {
        if (status != 0 && failed)
            failed(program + " could not open " + target + " (exit status " + std::to_string(status) + ")");
    });
    return ShellResult::Done(target);
}

ShellResult QtStarter::OpenDocument(const std::string& target, OpenReports reports)
{
    if (target.empty())
        return ShellResult::Failed("nothing to open");
    const QUrl url = DocumentUrl(target);
    if (!url.isValid())
        return ShellResult::Failed("cannot open " + target + ": " + url.errorString().toStdString());
    // A local file goes to xdg-open as a plain path; any other address goes fully percent-encoded,
    // so a space becomes %20.
    const std::string argument =
        url.isLocalFile() ? url.toLocalFile().toStdString() : url.toString(QUrl::FullyEncoded).toStdString();
    return StartReported({"xdg-open", argument}, argument, reports.failed);
}

ShellResult QtStarter::OpenDocumentAtPage(const std::string& target, int page, OpenReports reports)
{
    if (target.empty())
        return ShellResult::Failed("nothing to open");
    // A page below 1 asks for no page: the document opens at its start, and `handedOver(false)` is
    // called only when that start succeeded.
    if (page < 1) {
        ShellResult result = OpenDocument(target, reports);
        if (result && reports.handedOver)
            reports.handedOver(false);
        return result;
    }
    // The default program of the document's type, as xdg-open would choose it;
    // asked without waiting, so the window goes on while xdg-mime runs.
    const std::string path = AbsolutePath(target);
    const QString type = QMimeDatabase().mimeTypeForFile(QString::fromStdString(path)).name();
    // As a child of `context_`, the query is deleted along with the starter, and its handlers,
    // which use `this`, are then disconnected.
    auto* query = new QProcess(context_.get());
    // Shared by both handlers, so `OpenAtPageWith` runs at most once. When xdg-mime fails to
    // start, only `errorOccurred` arrives. When it crashes, the Crashed error is ignored and
    // `finished` decides.
    auto decided = std::make_shared<bool>(false);
    const auto decide = [this, query, decided, path, target, page, reports](const std::string& desktopId) {
        if (*decided)
            return;
        *decided = true;
        query->deleteLater();
        OpenAtPageWith(desktopId, path, target, page, reports);
    };
    QObject::connect(query, &QProcess::finished, query, [query, decide](int code, QProcess::ExitStatus status) {
        // Only the first line of the output counts, trimmed; "viewer.desktop\n" gives
        // "viewer.desktop".
        const QString id = QString::fromLocal8Bit(query->readAllStandardOutput()).section('\n', 0, 0).trimmed();
        // A non-zero exit or a crash passes an empty id on to `OpenAtPageWith`.
        decide(code == 0 && status == QProcess::NormalExit ? id.toStdString() : std::string());
    });
    QObject::connect(query, &QProcess::errorOccurred, query, [decide](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            decide({});
    });
    query->start("xdg-mime", {"query", "default", type});
    // Done is returned with the absolute path before the program is known; how the opening went on
    // reaches the caller only through `reports`.
    return ShellResult::Done(path);
}

void QtStarter::OpenAtPageWith(const std::string& desktopId, const std::string& path, const std::string& target,
                               int page, const OpenReports& reports)
{
    std::optional<std::vector<std::string>> command;
    // `command` is set only when the id names a desktop entry and `CommandAtPage` gives a command
    // for it.
    if (const auto entry = FindDesktopEntry(desktopId))
        command = CommandAtPage(*entry, path, page);
    if (command) {
        const ShellResult started = StartReported(*command, path, reports.failed);
        if (started) {
            if (reports.handedOver)
                reports.handedOver(true);
            return;
        }
    }
    // Not a viewer that takes a page (or it would not start): the desktop's opener, at the start.
    const ShellResult opened = OpenDocument(target, reports);
    if (!opened) {
        if (reports.failed)
            reports.failed(opened.message);
        return;
    }
    // Reached only when the fallback started, so the document is reported as handed over at its
    // start.
    if (reports.handedOver)
        reports.handedOver(false);
}

}  // namespace platform::shell
