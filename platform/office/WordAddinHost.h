#pragma once
// Word's add-in library interface as the Word add-in uses it: the command
// buffer handed to the host's exported entry `wdCommandDispatch`, the
// operations that fill it, and the command numbers the add-in sends. The
// add-in side fills buffers; a host (Word, or the test host) decodes them with
// the readers below. Plain C++.
//
// Layout of `WordCommandBuffer` (564 bytes, little-endian, zeroed before use):
//   0  int16   number of argument operands filled in
//   2  2 bytes reserved
//   4  16      return operand
//   20 34 x 16 argument operands, filled from the first one on
// Layout of `WordOperand` (16 bytes):
//   0  8 bytes value: a 16-bit integer in bytes 0-1, or the address of a
//              NUL-terminated text (in the return operand: of the result
//              buffer); addresses take all 8 bytes on a 64-bit system
//   8  uint16  buffer size of a text field or a text result
//   10 uint8   flags: bits 0-3 the type, bit 5 mode bit 0, bit 6 mode bit 1
//   11 1 byte  reserved
//   12 uint16  field id of a dialog field
//   14 2 bytes reserved

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace platform::vcl {
class DialogService;
}

namespace platform::office::word {

// Operand types (flag bits 0 to 3).
enum OperandType : uint8_t {
    kTypeNone = 0,
    kTypeInteger = 1,
    kTypeText = 4,
};

struct WordOperand {
    uint8_t value[8];
    uint16_t bufferSize;
    uint8_t flags;
    uint8_t reserved1;
    uint16_t fieldId;
    uint16_t reserved2;

    uint8_t Type() const { return flags & 0x0F; }
    // The dialog field's mode (0 to 3), from flag bits 5 and 6.
    int Mode() const { return ((flags >> 5) & 1) | (((flags >> 6) & 1) << 1); }

    int16_t Integer() const
    {
        int16_t v;
        std::memcpy(&v, value, sizeof v);
        return v;
    }
    void SetInteger(int16_t v)
    {
        std::memset(value, 0, sizeof value);
        std::memcpy(value, &v, sizeof v);
    }
    // The address held in the value (a text argument, or the result buffer).
    char* Address() const
    {
        uint64_t raw;
        std::memcpy(&raw, value, sizeof raw);
        return reinterpret_cast<char*>(static_cast<uintptr_t>(raw));
    }
    void SetAddress(const char* address)
    {
        const uint64_t raw = reinterpret_cast<uintptr_t>(address);
        std::memcpy(value, &raw, sizeof raw);
    }
};

inline constexpr int kMaxArguments = 34;

struct WordCommandBuffer {
    int16_t count;
    uint16_t reserved;
    WordOperand result;
    WordOperand arguments[kMaxArguments];
};

static_assert(sizeof(WordOperand) == 16);
static_assert(offsetof(WordOperand, bufferSize) == 8 && offsetof(WordOperand, flags) == 10 &&
              offsetof(WordOperand, fieldId) == 12);
static_assert(sizeof(WordCommandBuffer) == 564);
static_assert(offsetof(WordCommandBuffer, result) == 4 && offsetof(WordCommandBuffer, arguments) == 20);

// The host's entry: command number, dialog option, number of arguments, the
// first argument operand, the return operand (null when no result is wanted).
// Its result is not looked at by the add-in.
using WordCommandDispatch = int (*)(uint16_t command, uint16_t dialogOption, uint16_t argumentCount,
                                    WordOperand* arguments, WordOperand* result);
inline constexpr char kCommandDispatchExport[] = "wdCommandDispatch";

// --- Filling a buffer (add-in side) ---

// Zeroes the buffer and declares the return type; for a text return the
// result buffer's address and size go into the return operand.
void InitCommandBuffer(WordCommandBuffer& buffer, uint8_t returnType, char* resultBuffer = nullptr,
                       uint16_t resultSize = 0);
// Each appends one argument operand; false (and nothing appended) when all
// 34 are in use.
bool AddIntegerArgument(WordCommandBuffer& buffer, int16_t value);
bool AddTextArgument(WordCommandBuffer& buffer, const char* text);
bool AddIntegerField(WordCommandBuffer& buffer, int16_t value, uint16_t fieldId, int mode);
bool AddTextField(WordCommandBuffer& buffer, const char* text, uint16_t fieldId, int mode, uint16_t bufferSize);

// --- Answering (host side) ---

// Copies the text into the result operand's buffer, cut to fit its size with
// the closing NUL; false when the operand has no text buffer.
bool SetTextResult(WordOperand& result, std::string_view text);
// The text an operand points at ("" for a null address).
std::string OperandText(const WordOperand& operand);

// Command numbers the add-in sends, with the dialog option it passes.
namespace command {
inline constexpr uint16_t kRegisterCommand = 33142;  // 0: number, name, description
inline constexpr uint16_t kNewToolbar = 586;         // 2: text field 1 name, integer field 3 number
inline constexpr uint16_t kAddButton = 33141;        // 0: toolbar, position, 1, command, 0, number
inline constexpr uint16_t kPlaceToolbar = 33115;     // 0: toolbar, 1, 0, 480
inline constexpr uint16_t kPasteButtonFace = 33169;  // 2: toolbar, position, 0; the clipboard's picture
inline constexpr uint16_t kDocumentPath = 32805;     // 0: 0; text result: the active document's full path
inline constexpr uint16_t kSaveCheck = 32803;        // 0: integer result; -1 when no save is needed first
inline constexpr uint16_t kSaveDocument = 83;        // 0: saves the active document
inline constexpr uint16_t kAddBookmark = 168;        // 2: text field 1 name, integer field 12: 0
}  // namespace command

// A host may export this C function to give the add-in the dialog service
// its messages and questions go to (the one the host installed); without
// it the add-in shows Qt boxes where a display exists, else writes to the console.
using HostDialogsFunction = platform::vcl::DialogService* (*)();
inline constexpr char kHostDialogsExport[] = "KelvoHostDialogs";

}  // namespace platform::office::word
