#pragma once
// A clipboard held in memory, for tests of code that uses a clipboard.

#include "platform/clipboard/Clipboard.h"

namespace platform::clipboard {

class MemoryClipboard : public Clipboard {
public:
    bool HasText() const override;
    std::string Text() const override;
    bool HasImage() const override;
    QImage Image() const override;
    void SetText(const std::string& text) override;
    void SetImage(const QImage& image) override;
    void Clear() override;
    ClipboardContents Save() const override;
    void Restore(const ClipboardContents& contents) override;

private:
    ClipboardContents contents_;
};

}  // namespace platform::clipboard
