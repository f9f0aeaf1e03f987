#pragma once
// A host that plays Word's part for the Word add-in: it loads the add-in
// library by its full path, exports `wdCommandDispatch` (the test program is
// linked with its symbols exported), decodes every command buffer and acts on
// it: one document with a path, a saved flag, bookmarks and a file on disk,
// registered commands, toolbars with buttons whose faces come from the
// clipboard. It records every command and every message the add-in shows, in
// order, and answers the add-in's questions from a RecordingDialogs (through
// its `KelvoHostDialogs` export). One host at a time per process.

#include <QImage>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/office/WordAddinHost.h"
#include "platform/vcl/Dialogs.h"

namespace word_test {

struct HostDocument {
    std::string path;        // "Document1" style names have no folder: never saved
    std::string saveAsPath;  // where a save of a never-saved document goes; "" cancels that save
    bool saved = true;
    std::string selection = "selected words";
    std::vector<std::string> bookmarks;
    int saves = 0;
};

struct HostButton {
    int position = 0;
    std::string command;
    int16_t addinNumber = 0;
    QImage face;  // null until a face is pasted
};

struct HostToolbar {
    std::string name;
    int16_t addinNumber = 0;
    bool placed = false;
    std::vector<HostButton> buttons;
};

struct HostCommand {
    std::string name;
    std::string description;
    int16_t addinNumber = 0;
};

class WordTestHost {
public:
    WordTestHost();
    ~WordTestHost();
    WordTestHost(const WordTestHost&) = delete;
    WordTestHost& operator=(const WordTestHost&) = delete;

    // Loads the add-in library (dlopen by full path); false with `error` set on failure.
    bool LoadAddin(const std::string& libraryPath, std::string* error);
    // Calls wdAutoOpen with the number Word gives the add-in.
    int16_t AutoOpen(int16_t addinNumber);
    // Runs the add-in's export of that name; false when there is none.
    bool Run(const std::string& command);
    // Writes the document's file at its path: its text and one line
    // "bookmark <name>" per bookmark.
    void WriteDocumentFile() const;

    HostDocument document;
    std::vector<HostCommand> commands;
    std::vector<HostToolbar> toolbars;
    // Every command received ("<number>/<dialog option>" and its operands:
    // integers as numbers, texts quoted, fields as "f<id>m<mode>[s<size>]=<value>",
    // "-> text" or "-> integer" when a result was asked for) and every
    // message shown ("message <caption>: <text>").
    std::vector<std::string> log;
    platform::vcl::RecordingDialogs dialogs;

    HostToolbar* FindToolbar(const std::string& name);

    // Used by the exported entries.
    int Dispatch(uint16_t command, uint16_t dialogOption, uint16_t argumentCount,
                 platform::office::word::WordOperand* arguments, platform::office::word::WordOperand* result);
    platform::vcl::DialogService& hostDialogs();

private:
    class LoggingDialogs;
    void* library_ = nullptr;
    std::unique_ptr<LoggingDialogs> logging_;
};

}  // namespace word_test
