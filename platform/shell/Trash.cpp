/*
 * Moves a file or folder to the trash with QFile::moveToTrash, checking first that it exists so
 * that case gets its own message.
 */
#include "platform/shell/Trash.h"

#include <QFile>

#include "platform/paths/Paths.h"

namespace platform::shell {

ShellResult MoveToTrash(const std::string& path)
{
    if (!platform::paths::PathExists(path))
        return ShellResult::Failed("cannot move " + path + " to the trash: it does not exist");
    QString inTrash;
    if (!QFile::moveToTrash(QString::fromStdString(path), &inTrash))
        return ShellResult::Failed("cannot move " + path + " to the trash");
    // `inTrash` is the item's new location, as filled in by Qt.
    return ShellResult::Done(inTrash.toStdString());
}

}  // namespace platform::shell
