/*
 * Returns the bytes of the first "text/plain" entry among the saved formats, or nothing when none
 * exists.
 */
#include "platform/clipboard/Clipboard.h"

namespace platform::clipboard {

std::optional<std::string> ClipboardContents::Text() const
{
    for (const auto& [format, bytes] : formats)
        if (format == "text/plain")
            return bytes.toStdString();
    return std::nullopt;
}

}  // namespace platform::clipboard
