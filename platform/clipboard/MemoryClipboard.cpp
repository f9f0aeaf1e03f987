/*
 * All state is one ClipboardContents; text is stored as the "text/plain" format, so HasText and
 * Text both go through ClipboardContents::Text.
 */
#include "platform/clipboard/MemoryClipboard.h"

namespace platform::clipboard {

bool MemoryClipboard::HasText() const { return contents_.Text().has_value(); }

std::string MemoryClipboard::Text() const { return contents_.Text().value_or(std::string()); }

bool MemoryClipboard::HasImage() const { return !contents_.image.isNull(); }

QImage MemoryClipboard::Image() const { return contents_.image; }

void MemoryClipboard::SetText(const std::string& text)
{
    // Resetting first drops any picture or other format, so each setter replaces everything.
    contents_ = {};
    contents_.formats.emplace_back("text/plain", QByteArray::fromStdString(text));
}

void MemoryClipboard::SetImage(const QImage& image)
{
    contents_ = {};
    contents_.image = image;
}

void MemoryClipboard::Clear() { contents_ = {}; }

ClipboardContents MemoryClipboard::Save() const { return contents_; }

// Restoring an empty save leaves the contents empty, the same as Clear.
void MemoryClipboard::Restore(const ClipboardContents& contents) { contents_ = contents; }

}  // namespace platform::clipboard
