#pragma once
// The desktop program's starter: programs as the system starter starts them,
// documents and web addresses through Qt's desktop services (the user's
// registered programs and browser).

#include <QUrl>

#include <string>

#include "platform/shell/Starter.h"

namespace platform::shell {

// The address a target opens as: "scheme://..." (and "mailto:") stays as it
// is, scheme and port included; anything else is a path, made absolute.
QUrl DocumentUrl(const std::string& target);

class QtStarter : public SystemStarter {
public:
    ShellResult OpenDocument(const std::string& target) override;
};

}  // namespace platform::shell
