#include "platform/clipboard/Clipboard.h"

#include "platform/clipboard/MemoryClipboard.h"
#include "platform/clipboard/QtClipboard.h"

namespace platform::clipboard {

std::optional<std::string> ClipboardContents::Text() const
{
    for (const auto& [format, bytes] : formats)
        if (format == "text/plain")
            return bytes.toStdString();
    return std::nullopt;
}

std::unique_ptr<Clipboard> ProcessClipboard()
{
    if (QtClipboard::Available())
        return std::make_unique<QtClipboard>();
    return std::make_unique<MemoryClipboard>();
}

}  // namespace platform::clipboard
