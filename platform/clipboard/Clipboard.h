#pragma once
// The clipboard as the add-ins use it: text, a picture, and saving everything
// it holds to put it back later. Two implementations: the process's Qt
// clipboard (QtClipboard.h), and an in-memory one for tests of its callers
// (MemoryClipboard.h).

#include <QByteArray>
#include <QImage>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform::clipboard {

// Everything a clipboard held: its picture, and every other format by MIME
// type with its bytes (the text is the "text/plain" format).
struct ClipboardContents {
    QImage image;  // null when there was none
    std::vector<std::pair<std::string, QByteArray>> formats;

    bool IsEmpty() const { return image.isNull() && formats.empty(); }
    // The "text/plain" format as UTF-8, nothing when absent.
    std::optional<std::string> Text() const;
};

class Clipboard {
public:
    virtual ~Clipboard() = default;

    virtual bool HasText() const = 0;
    virtual std::string Text() const = 0;
    virtual bool HasImage() const = 0;
    // Null when the clipboard holds no picture.
    virtual QImage Image() const = 0;

    // Each replaces everything the clipboard held.
    virtual void SetText(const std::string& text) = 0;
    virtual void SetImage(const QImage& image) = 0;
    virtual void Clear() = 0;

    virtual ClipboardContents Save() const = 0;
    // Puts back exactly what Save returned (an empty save empties the clipboard).
    virtual void Restore(const ClipboardContents& contents) = 0;
};

}  // namespace platform::clipboard
