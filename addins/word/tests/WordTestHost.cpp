/*
 * Plays Word's side for the add-in under test. A single process-wide host pointer lets the
 * exported C entries reach the live WordTestHost. That host loads the add-in with dlopen, calls
 * its exports by name, and logs and then acts on each command the add-in sends back through
 * wdCommandDispatch. Dispatch keeps the document, the registered commands and the toolbars in the
 * host's public fields. Messages the add-in shows pass through LoggingDialogs into the same log
 * before RecordingDialogs answers them. A host must exist before the add-in calls back, because
 * both exports return 1 or null while none does.
 */
#include "addins/word/tests/WordTestHost.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <dlfcn.h>

#include <fstream>
#include <stdexcept>

#include "platform/paths/Paths.h"

namespace word_test {

using namespace platform::office::word;
namespace cmd = platform::office::word::command;

namespace {

// A function-local static gives the constructor, the destructor and both exports one shared slot.
WordTestHost*& Current()
{
    static WordTestHost* host = nullptr;
    return host;
}

std::string Describe(const WordOperand& op)
{
    std::string value;
    if (op.Type() == kTypeInteger) {
        value = std::to_string(op.Integer());
    } else if (op.Type() == kTypeText) {
        value.append(1, '"').append(OperandText(op)).append(1, '"');
    } else {
        value.append(1, '?').append(std::to_string(op.Type()));
    }
    // Plain operands print as their value alone, and a prefix is added only when a field id, mode
    // or buffer size is set: for example, text "abc" with field 3, mode 1 and buffer 20 gives
    // f3m1s20="abc".
    if (op.fieldId == 0 && op.Mode() == 0 && op.bufferSize == 0)
        return value;
    std::string field;
    field.append(1, 'f').append(std::to_string(op.fieldId)).append(1, 'm').append(std::to_string(op.Mode()));
    if (op.Type() == kTypeText)
        field.append(1, 's').append(std::to_string(op.bufferSize));
    return field.append(1, '=').append(value);
}

}  // namespace

// Logs every message in the host's order of events, then lets the recording
// service answer it.
class WordTestHost::LoggingDialogs : public platform::vcl::DialogService {
public:
    explicit LoggingDialogs(WordTestHost& host) : host_(host) {}
    platform::vcl::Answer Message(const platform::vcl::MessageRequest& request) override
    {
        host_.log.push_back("message " + request.caption + ": " + request.text);
        return host_.dialogs.Message(request);
    }
    std::optional<std::string> Input(const platform::vcl::InputRequest& request) override
    {
        host_.log.push_back("input " + request.caption + ": " + request.prompt);
        return host_.dialogs.Input(request);
    }
    std::optional<std::string> ChooseFile(const platform::vcl::FileRequest& request) override
    {
        host_.log.push_back("file " + request.caption);
        return host_.dialogs.ChooseFile(request);
    }

private:
    WordTestHost& host_;
};

WordTestHost::WordTestHost() : logging_(std::make_unique<LoggingDialogs>(*this))
{
    // A second construction throws before the slot is overwritten, so the first host stays
    // reachable.
    if (Current())
        throw std::logic_error("one Word test host at a time");
    Current() = this;
}

WordTestHost::~WordTestHost()
{
    // Unloading happens only after a successful LoadAddin, and the slot is cleared afterwards, so
    // calls made while the library unloads still find this host.
    if (library_)
        dlclose(library_);
    Current() = nullptr;
}

bool WordTestHost::LoadAddin(const std::string& libraryPath, std::string* error)
{
    // RTLD_NOW resolves every symbol at load time, so an add-in that needs a host export which is
    // not there fails here rather than at its first call.
    library_ = dlopen(libraryPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library_ && error) {
        // dlerror can return null, and then the error falls back to "cannot load <path>".
        const char* why = dlerror();
        *error = why ? why : "cannot load " + libraryPath;
    }
    return library_ != nullptr;
}

int16_t WordTestHost::AutoOpen(int16_t addinNumber)
{
    using AutoOpenFn = int16_t (*)(int16_t);
    // Returns 0 both when no library is loaded or it lacks wdAutoOpen, and when the add-in itself
    // returns 0.
    auto entry = library_ ? reinterpret_cast<AutoOpenFn>(dlsym(library_, "wdAutoOpen")) : nullptr;
    return entry ? entry(addinNumber) : 0;
}

bool WordTestHost::Run(const std::string& command)
{
    using CommandFn = void (*)();
    // The command string is used as the symbol name, and the export is called with no arguments
    // and no result.
    auto entry = library_ ? reinterpret_cast<CommandFn>(dlsym(library_, command.c_str())) : nullptr;
    if (!entry)
        return false;
    entry();
    return true;
}

void WordTestHost::WriteDocumentFile() const
{
    // Truncating makes each save replace the file: the selection on the first line, then one
    // bookmark line each, in the order they were added.
    std::ofstream out(document.path, std::ios::binary | std::ios::trunc);
    out << document.selection << "\n";
    for (const auto& name : document.bookmarks)
        out << "bookmark " << name << "\n";
}

HostToolbar* WordTestHost::FindToolbar(const std::string& name)
{
    for (auto& t : toolbars)
        if (t.name == name)
            return &t;
    // Only the first toolbar with a given name is found, so toolbars made later under the same
    // name are never reached.
    return nullptr;
}

platform::vcl::DialogService& WordTestHost::hostDialogs() { return *logging_; }

int WordTestHost::Dispatch(uint16_t command, uint16_t dialogOption, uint16_t argumentCount, WordOperand* arguments,
                           WordOperand* result)
{
    std::string entry = std::to_string(command);
    entry.append(1, '/').append(std::to_string(dialogOption));
    for (uint16_t i = 0; i < argumentCount; ++i)
        entry.append(1, ' ').append(Describe(arguments[i]));
    if (result)
        entry += result->Type() == kTypeText ? " -> text" : result->Type() == kTypeInteger ? " -> integer" : " -> ?";
    log.push_back(entry);

    // Missing operands read as 0 or empty text, so nothing is read past argumentCount.
    const auto integer = [&](int i) { return i < argumentCount ? arguments[i].Integer() : int16_t(0); };
    const auto text = [&](int i) { return i < argumentCount ? OperandText(arguments[i]) : std::string(); };
    switch (command) {
    case cmd::kRegisterCommand:
        // Operand 0 is the add-in number, operand 1 the command name and operand 2 its
        // description.
        commands.push_back({text(1), text(2), integer(0)});
        break;
    case cmd::kNewToolbar:
        toolbars.push_back({text(0), integer(1), false, {}});
        break;
    case cmd::kAddButton:
        // A button on an unknown toolbar is dropped; a new one takes its position from operand 1,
        // its command from operand 3 and its add-in number from operand 5.
        if (HostToolbar* t = FindToolbar(text(0)))
            t->buttons.push_back({integer(1), text(3), integer(5), {}});
        break;
    case cmd::kPlaceToolbar:
        if (HostToolbar* t = FindToolbar(text(0)))
            t->placed = true;
        break;
    case cmd::kPasteButtonFace:
        if (HostToolbar* t = FindToolbar(text(0))) {
            // Every button at operand 1's position takes the clipboard image, and a clipboard with
            // no image leaves the faces as they are.
            const QMimeData* data = QGuiApplication::clipboard()->mimeData();
            for (auto& b : t->buttons)
                if (b.position == integer(1) && data && data->hasImage())
                    b.face = qvariant_cast<QImage>(data->imageData());
        }
        break;
    case cmd::kDocumentPath:
        if (result)
            SetTextResult(*result, document.path);
        break;
    case cmd::kSaveCheck:
        // Gives -1 only when the document is saved and its path has a folder, so a never-saved
        // "Document1" gives 0 even with saved set.
        if (result)
            result->SetInteger(document.saved && document.path.find('/') != std::string::npos ? -1 : 0);
        break;
    case cmd::kSaveDocument:
        // A path with no '/' goes to saveAsPath instead, and an empty saveAsPath leaves path,
        // saved and saves unchanged.
        if (document.path.find('/') == std::string::npos) {
            if (document.saveAsPath.empty())
                break;  // the Save As box was cancelled
            document.path = document.saveAsPath;
        }
        WriteDocumentFile();
        document.saved = true;
        ++document.saves;
        break;
    case cmd::kAddBookmark:
        document.bookmarks.push_back(text(0));
        // A bookmark marks the document changed, so kSaveCheck gives 0 until the next save.
        document.saved = false;
        break;
    default:
        break;
    }
    // Every command, known or unknown, returns 0.
    return 0;
}

}  // namespace word_test

#define HOST_EXPORT extern "C" __attribute__((visibility("default")))

HOST_EXPORT int wdCommandDispatch(uint16_t command, uint16_t dialogOption, uint16_t argumentCount,
                                  platform::office::word::WordOperand* arguments,
                                  platform::office::word::WordOperand* result)
{
    word_test::WordTestHost* host = word_test::Current();
    // With no host alive the add-in receives 1 rather than reaching a null host.
    return host ? host->Dispatch(command, dialogOption, argumentCount, arguments, result) : 1;
}

HOST_EXPORT platform::vcl::DialogService* KelvoHostDialogs()
{
    word_test::WordTestHost* host = word_test::Current();
    // Gives null when no host exists.
    return host ? &host->hostDialogs() : nullptr;
}
