/*
 * Wraps each Word command the add-in needs as one call: it fills a command buffer with the
 * command's arguments, then passes it to the host's dispatch entry. That entry is looked up once
 * with dlsym across the whole process and cached. Text results come back through the shared
 * `result_` buffer, which `DocumentPath` clears before use and always terminates at its last byte.
 */
#include "addins/word/WordConnection.h"

#include <dlfcn.h>

#include <cstring>

namespace addins::word {

using namespace platform::office::word;

WordConnection::WordConnection()
{
    // Zeroed so that a text read before any command has filled the buffer yields "".
    std::memset(result_, 0, sizeof result_);
}

WordCommandDispatch WordConnection::Entry()
{
    // `lookedUp_` is kept apart from `entry_` so that a missing export is searched for only once;
    // a null `entry_` alone could not tell "not looked up yet" from "not found".
    if (!lookedUp_) {
        // RTLD_DEFAULT searches the process's global symbols, so the host must export
        // `wdCommandDispatch` visibly, as the plain C test host does with default visibility.
        entry_ = reinterpret_cast<WordCommandDispatch>(dlsym(RTLD_DEFAULT, kCommandDispatchExport));
        lookedUp_ = true;
    }
    return entry_;
}

void WordConnection::DispatchWordCommand(uint16_t command, uint16_t dialogOption, uint16_t argumentCount,
                                         WordOperand* arguments, WordOperand* result)
{
    // With no entry the result operand is left untouched, so the caller reads whatever the buffer
    // held before the call.
    if (WordCommandDispatch entry = Entry())
        entry(command, dialogOption, argumentCount, arguments, result);
}

void WordConnection::RegisterCommand(int16_t addinNumber, const std::string& name, const std::string& description)
{
    WordCommandBuffer b;
    InitCommandBuffer(b, kTypeNone);
    AddIntegerArgument(b, addinNumber);
    AddTextArgument(b, name.c_str());
    AddTextArgument(b, description.c_str());
    DispatchWordCommand(command::kRegisterCommand, 0, uint16_t(b.count), b.arguments, nullptr);
}

void WordConnection::NewToolbar(const std::string& toolbar, int16_t addinNumber)
{
    WordCommandBuffer b;
    InitCommandBuffer(b, kTypeNone);
    AddTextField(b, toolbar.c_str(), 1, 1, 0);
    AddIntegerField(b, addinNumber, 3, 1);
    DispatchWordCommand(command::kNewToolbar, 2, uint16_t(b.count), b.arguments, nullptr);
}

void WordConnection::AddButton(const std::string& toolbar, int16_t position, const std::string& commandName,
                               int16_t addinNumber)
{
    WordCommandBuffer b;
    InitCommandBuffer(b, kTypeNone);
    AddTextArgument(b, toolbar.c_str());
    AddIntegerArgument(b, position);
    AddIntegerArgument(b, 1);
    AddTextArgument(b, commandName.c_str());
    AddIntegerArgument(b, 0);
    AddIntegerArgument(b, addinNumber);
    DispatchWordCommand(command::kAddButton, 0, uint16_t(b.count), b.arguments, nullptr);
}

void WordConnection::PlaceToolbar(const std::string& toolbar)
{
    WordCommandBuffer b;
    InitCommandBuffer(b, kTypeText, result_, kResultSize);
    AddTextArgument(b, toolbar.c_str());
    AddIntegerArgument(b, 1);
    AddIntegerArgument(b, 0);
    AddIntegerArgument(b, 480);
    DispatchWordCommand(command::kPlaceToolbar, 0, uint16_t(b.count), b.arguments, nullptr);
}

void WordConnection::PasteButtonFace(const std::string& toolbar, int16_t position)
{
    WordCommandBuffer b;
    InitCommandBuffer(b, kTypeText, result_, kResultSize);
    AddTextArgument(b, toolbar.c_str());
    AddIntegerArgument(b, position);
    AddIntegerArgument(b, 0);
    DispatchWordCommand(command::kPasteButtonFace, 2, uint16_t(b.count), b.arguments, nullptr);
}

std::string WordConnection::DocumentPath()
{
    // Cleared on every call, so a host that writes nothing, or a missing entry, gives "" rather
    // than the previous document's path.
    std::memset(result_, 0, sizeof result_);
    WordCommandBuffer b;
    InitCommandBuffer(b, kTypeText, result_, kResultSize);
    AddIntegerArgument(b, 0);
    DispatchWordCommand(command::kDocumentPath, 0, uint16_t(b.count), b.arguments, &b.result);
    // Forces a terminator even if the host filled the whole buffer, so a path of 4096 characters
    // or more comes back cut to 4095.
    result_[kResultSize - 1] = '\0';
    return result_;
}

int16_t WordConnection::SaveCheck()
{
    WordCommandBuffer b;
    InitCommandBuffer(b, kTypeInteger);
    DispatchWordCommand(command::kSaveCheck, 0, uint16_t(b.count), b.arguments, &b.result);
    return b.result.Integer();
}

void WordConnection::SaveDocument()
{
    WordCommandBuffer b;
    InitCommandBuffer(b, kTypeNone);
    DispatchWordCommand(command::kSaveDocument, 0, uint16_t(b.count), b.arguments, nullptr);
}

void WordConnection::AddBookmark(const std::string& name)
{
    // The field names a buffer of its full size, which a host may write into.
    char field[kFieldSize] = {};
    // Copies at most 254 characters; the zero-initialised array keeps the last byte a terminator,
    // so longer names are truncated, never left unterminated.
    std::strncpy(field, name.c_str(), kFieldSize - 1);
    WordCommandBuffer b;
    InitCommandBuffer(b, kTypeNone);
    AddTextField(b, field, 1, 1, kFieldSize);
    AddIntegerField(b, 0, 12, 1);
    DispatchWordCommand(command::kAddBookmark, 2, uint16_t(b.count), b.arguments, nullptr);
}

}  // namespace addins::word
