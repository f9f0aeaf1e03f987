#pragma once
// The add-in's side of Word's add-in library interface: each call fills a
// command buffer (platform/office/WordAddinHost.h) and hands it to the host's
// `wdCommandDispatch`, found in the process that loaded the add-in on first
// use and kept. Without that entry every call does nothing and text and
// number results read as "" and 0.

#include <cstdint>
#include <string>

#include "platform/office/WordAddinHost.h"

namespace addins::word {

class WordConnection {
public:
    // The text results' buffer. Large enough for any path, so that a long
    // document path is never cut short.
    static constexpr uint16_t kResultSize = 4096;
    // The buffer size given with the bookmark name field.
    static constexpr uint16_t kFieldSize = 255;

    WordConnection();

    void RegisterCommand(int16_t addinNumber, const std::string& name, const std::string& description);
    void NewToolbar(const std::string& toolbar, int16_t addinNumber);
    void AddButton(const std::string& toolbar, int16_t position, const std::string& command, int16_t addinNumber);
    void PlaceToolbar(const std::string& toolbar);
    // Word takes the picture on the clipboard as the button's face.
    void PasteButtonFace(const std::string& toolbar, int16_t position);

    // The active document's full path.
    std::string DocumentPath();
    // -1 when the document needs no save first.
    int16_t SaveCheck();
    void SaveDocument();
    // A bookmark of that name at the selection.
    void AddBookmark(const std::string& name);

private:
    platform::office::word::WordCommandDispatch Entry();
    // Hands one command to the host's entry (nothing happens without one).
    void DispatchWordCommand(uint16_t command, uint16_t dialogOption, uint16_t argumentCount,
                             platform::office::word::WordOperand* arguments, platform::office::word::WordOperand* result);

    platform::office::word::WordCommandDispatch entry_ = nullptr;
    bool lookedUp_ = false;
    char result_[kResultSize];
};

}  // namespace addins::word
