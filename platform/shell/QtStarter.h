#pragma once
// The desktop program's starter: programs as the system starter starts them;
// documents and web addresses through xdg-open, the desktop's opener, which
// runs detached and is watched from the event loop, so that an opener that
// ends with an error (no program for the type) is reported; a document at a
// page goes straight to the user's program for its type when that program is
// a viewer that takes a page on its command line (see DesktopEntries.h).

#include <QUrl>

#include <functional>
#include <memory>
#include <string>

#include "platform/shell/Starter.h"

class QObject;

namespace platform::shell {

// The address a target opens as: "scheme://..." (and "mailto:") stays as it
// is, scheme and port included; anything else is a path, made absolute.
QUrl DocumentUrl(const std::string& target);

class QtStarter : public SystemStarter {
public:
    QtStarter();
    ~QtStarter() override;

    ShellResult OpenDocument(const std::string& target, OpenReports reports) override;
    ShellResult OpenDocumentAtPage(const std::string& target, int page, OpenReports reports) override;

private:
    // Calls `ended` with the exit status once the watched program has ended.
    void Watch(int exitFd, std::function<void(int status)> ended);
    // Starts a program watched; a failure to start is the result, an end
    // with an error goes to `failed`.
    ShellResult StartReported(const std::vector<std::string>& command, const std::string& target,
                              const std::function<void(const std::string&)>& failed);
    void OpenAtPageWith(const std::string& desktopId, const std::string& path, const std::string& target, int page,
                        const OpenReports& reports);

    std::unique_ptr<QObject> context_;  // owns the watches and the queries under way
};

}  // namespace platform::shell
