#include "platform/shell/QtStarter.h"

#include <QDesktopServices>
#include <QDir>
#include <QRegularExpression>

namespace platform::shell {

QUrl DocumentUrl(const std::string& target)
{
    const QString text = QString::fromStdString(target);
    static const QRegularExpression address(QStringLiteral("^([A-Za-z][A-Za-z0-9+.-]*://|mailto:)"),
                                            QRegularExpression::CaseInsensitiveOption);
    if (address.match(text).hasMatch())
        return QUrl(text, QUrl::TolerantMode);
    return QUrl::fromLocalFile(QDir::cleanPath(QDir::current().absoluteFilePath(text)));
}

ShellResult QtStarter::OpenDocument(const std::string& target)
{
    if (target.empty())
        return ShellResult::Failed("nothing to open");
    const QUrl url = DocumentUrl(target);
    if (!url.isValid())
        return ShellResult::Failed("cannot open " + target + ": " + url.errorString().toStdString());
    if (!QDesktopServices::openUrl(url))
        return ShellResult::Failed("cannot open " + target + ": no program is registered for it");
    return ShellResult::Done(url.toString().toStdString());
}

}  // namespace platform::shell
