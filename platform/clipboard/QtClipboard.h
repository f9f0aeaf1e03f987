#pragma once
// The process's Qt clipboard (QGuiApplication::clipboard()), which is the
// desktop's clipboard where a display exists. Needs a Qt GUI application;
// without one it behaves as an empty clipboard that keeps nothing.

#include "platform/clipboard/Clipboard.h"

namespace platform::clipboard {

class QtClipboard : public Clipboard {
public:
    // True when the process has a Qt GUI application to reach the clipboard through.
    static bool Available();

    bool HasText() const override;
    std::string Text() const override;
    bool HasImage() const override;
    QImage Image() const override;
    void SetText(const std::string& text) override;
    void SetImage(const QImage& image) override;
    void Clear() override;
    ClipboardContents Save() const override;
    void Restore(const ClipboardContents& contents) override;
};

}  // namespace platform::clipboard
