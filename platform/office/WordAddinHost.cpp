/*
 * Fills and reads the 564-byte command buffer laid out in WordAddinHost.h. InitCommandBuffer must
 * come first because it zeroes the argument count. Each Add function then asks Next for the next
 * free argument slot, which also advances the count, and writes the operand's value, flags and
 * field data into it. SetTextResult and OperandText are used on the host side: the first writes
 * into the result buffer whose address Init stored, and the second reads the text an argument
 * points at.
 */
#include "platform/office/WordAddinHost.h"

#include <algorithm>

namespace platform::office::word {
namespace {

// Puts the type in the low four bits, mode bit 0 in bit 5 and mode bit 1 in bit 6, and drops any
// higher mode bits. For example, type 4 with mode 2 gives 0x04 | 0x40 = 0x44.
uint8_t Flags(uint8_t type, int mode)
{
    return static_cast<uint8_t>((type & 0x0F) | ((mode & 1) << 5) | (((mode >> 1) & 1) << 6));
}

// The count only grows when a slot is handed out. A full buffer (34 operands) or a negative count
// therefore gives null and leaves the buffer unchanged.
WordOperand* Next(WordCommandBuffer& buffer)
{
    if (buffer.count < 0 || buffer.count >= kMaxArguments)
        return nullptr;
    return &buffer.arguments[buffer.count++];
}

}  // namespace

void InitCommandBuffer(WordCommandBuffer& buffer, uint8_t returnType, char* resultBuffer, uint16_t resultSize)
{
    // Zeroing leaves the count at 0 and the reserved bytes at zero. For a non-text return type it
    // also leaves the result address null.
    std::memset(&buffer, 0, sizeof buffer);
    buffer.result.flags = Flags(returnType, 0);
    if (returnType == kTypeText) {
        buffer.result.SetAddress(resultBuffer);
        buffer.result.bufferSize = resultSize;
    }
}

bool AddIntegerArgument(WordCommandBuffer& buffer, int16_t value)
{
    WordOperand* op = Next(buffer);
    if (!op)
        return false;
    op->SetInteger(value);
    op->flags = Flags(kTypeInteger, 0);
    return true;
}

bool AddTextArgument(WordCommandBuffer& buffer, const char* text)
{
    WordOperand* op = Next(buffer);
    if (!op)
        return false;
    op->SetAddress(text);
    op->flags = Flags(kTypeText, 0);
    return true;
}

bool AddIntegerField(WordCommandBuffer& buffer, int16_t value, uint16_t fieldId, int mode)
{
    WordOperand* op = Next(buffer);
    if (!op)
        return false;
    op->SetInteger(value);
    op->flags = Flags(kTypeInteger, mode);
    op->fieldId = fieldId;
    return true;
}

bool AddTextField(WordCommandBuffer& buffer, const char* text, uint16_t fieldId, int mode, uint16_t bufferSize)
{
    WordOperand* op = Next(buffer);
    if (!op)
        return false;
    op->SetAddress(text);
    op->flags = Flags(kTypeText, mode);
    op->fieldId = fieldId;
    op->bufferSize = bufferSize;
    return true;
}

bool SetTextResult(WordOperand& result, std::string_view text)
{
    char* target = result.Address();
    if (result.Type() != kTypeText || !target || result.bufferSize == 0)
        return false;
    // One byte is kept back for the closing NUL. With bufferSize 8 and the 9-character text
    // "Document1", 7 characters and the NUL are written. The zero-size check above keeps
    // bufferSize - 1 from wrapping.
    const size_t n = std::min<size_t>(text.size(), result.bufferSize - 1u);
    std::memcpy(target, text.data(), n);
    target[n] = '\0';
    return true;
}

std::string OperandText(const WordOperand& operand)
{
    const char* text = operand.Address();
    return text ? std::string(text) : std::string();
}

}  // namespace platform::office::word
