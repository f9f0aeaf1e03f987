// The Word command buffer read byte by byte at its documented offsets.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "platform/office/WordAddinHost.h"

using namespace platform::office::word;

namespace {

// Views the buffer as raw bytes, so the tests check the layout itself, not the struct's member
// names.
const uint8_t* Bytes(const WordCommandBuffer& b) { return reinterpret_cast<const uint8_t*>(&b); }

// Little-endian: bytes FE FF at the offset give 0xFFFE.
uint16_t U16(const WordCommandBuffer& b, size_t offset) { return uint16_t(Bytes(b)[offset] | Bytes(b)[offset + 1] << 8); }

// Walks from the highest byte (offset + 7) down to the lowest, shifting each one in, so the byte
// at offset ends up least significant.
uint64_t U64(const WordCommandBuffer& b, size_t offset)
{
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i)
        v = (v << 8) | Bytes(b)[offset + i];
    return v;
}

// Each operand takes 16 bytes from byte 20 on: operand 2 occupies bytes 52 to 67.
size_t Arg(int n) { return 20 + 16 * size_t(n); }

}  // namespace

TEST(WordCommandBuffer, InitZeroesAndDeclaresTheReturn)
{
    char result[255];
    const struct {
        uint8_t type;
        char* buffer;
        uint16_t size;
        uint64_t address;
        uint16_t storedSize;
    } cases[] = {
        {kTypeNone, nullptr, 0, 0, 0},
        {kTypeInteger, result, 255, 0, 0},  // only a text return keeps the buffer
        {kTypeText, result, 255, reinterpret_cast<uintptr_t>(result), 255},
    };
    for (const auto& c : cases) {
        WordCommandBuffer b;
        // Filling with 0xAB first makes any byte InitCommandBuffer leaves untouched show up as
        // nonzero.
        std::memset(&b, 0xAB, sizeof b);
        InitCommandBuffer(b, c.type, c.buffer, c.size);
        for (size_t i = 0; i < sizeof b; ++i) {
            // Bytes 4 to 11 hold the return buffer's address, 12 and 13 its size and 14 the return
            // type; every other byte must be zero after init.
            const bool returnField = (i >= 4 && i < 12) || i == 12 || i == 13 || i == 14;
            if (!returnField) {
                ASSERT_EQ(Bytes(b)[i], 0) << "byte " << i << " type " << int(c.type);
            }
        }
        EXPECT_EQ(U64(b, 4), c.address);
        EXPECT_EQ(U16(b, 12), c.storedSize);
        EXPECT_EQ(Bytes(b)[14], c.type);
    }
}

TEST(WordCommandBuffer, OperandsLandAtTheirOffsets)
{
    static const char kName[] = "Kelvo";
    WordCommandBuffer b;
    InitCommandBuffer(b, kTypeNone);
    ASSERT_TRUE(AddTextField(b, kName, 1, 1, 0));
    ASSERT_TRUE(AddIntegerField(b, -2, 3, 1));
    ASSERT_TRUE(AddIntegerArgument(b, 480));
    ASSERT_TRUE(AddTextArgument(b, kName));
    ASSERT_TRUE(AddTextField(b, kName, 12, 2, 255));
    ASSERT_TRUE(AddIntegerField(b, 7, 9, 3));

    const struct {
        uint64_t value;
        uint16_t size;
        uint8_t flags;
        uint16_t field;
    } expected[] = {
        {reinterpret_cast<uintptr_t>(kName), 0, 0x24, 1},  // text, mode 1 -> bit 5
        {0xFFFE, 0, 0x21, 3},                              // a negative 16-bit integer in bytes 0-1
        {480, 0, 0x01, 0},
        {reinterpret_cast<uintptr_t>(kName), 0, 0x04, 0},
        {reinterpret_cast<uintptr_t>(kName), 255, 0x44, 12},  // mode 2 -> bit 6
        {7, 0, 0x61, 9},                                      // mode 3 -> bits 5 and 6
    };
    // Six operands were added, so the count in bytes 0 and 1 is 6.
    EXPECT_EQ(U16(b, 0), 6);
    // Each operand is checked as value at +0, size at +8, flags at +10, a zero byte at +11, field
    // number at +12 and a zero pair at +14.
    for (int n = 0; n < 6; ++n) {
        EXPECT_EQ(U64(b, Arg(n)), expected[n].value) << n;
        EXPECT_EQ(U16(b, Arg(n) + 8), expected[n].size) << n;
        EXPECT_EQ(Bytes(b)[Arg(n) + 10], expected[n].flags) << n;
        EXPECT_EQ(Bytes(b)[Arg(n) + 11], 0) << n;
        EXPECT_EQ(U16(b, Arg(n) + 12), expected[n].field) << n;
        EXPECT_EQ(U16(b, Arg(n) + 14), 0) << n;
    }
    // The accessors must decode the same bytes: 0xFFFE as -2, and flags 0x61 as mode 3.
    EXPECT_EQ(b.arguments[1].Integer(), -2);
    EXPECT_EQ(b.arguments[5].Mode(), 3);
    EXPECT_EQ(OperandText(b.arguments[3]), "Kelvo");
}

TEST(WordCommandBuffer, AThirtyFifthOperandIsRefused)
{
    WordCommandBuffer b;
    InitCommandBuffer(b, kTypeNone);
    // Fills every slot, so the next add of either kind must fail and leave the count and the last
    // operand as they were.
    for (int i = 0; i < kMaxArguments; ++i)
        ASSERT_TRUE(AddIntegerArgument(b, int16_t(i)));
    EXPECT_FALSE(AddIntegerArgument(b, 99));
    EXPECT_FALSE(AddTextArgument(b, "x"));
    EXPECT_EQ(b.count, kMaxArguments);
    EXPECT_EQ(b.arguments[kMaxArguments - 1].Integer(), kMaxArguments - 1);
}

TEST(WordCommandBuffer, TextResultsAreCutToTheBuffer)
{
    const struct {
        std::string text;
        uint16_t size;
        std::string stored;
    } cases[] = {
        {"/home/ann/Plan.doc", 255, "/home/ann/Plan.doc"},
        {"/home/ann/Plan.doc", 6, "/home"},
        {"", 4, ""},
    };
    for (const auto& c : cases) {
        char buffer[300];
        std::memset(buffer, 'x', sizeof buffer);
        WordCommandBuffer b;
        InitCommandBuffer(b, kTypeText, buffer, c.size);
        // With size 6 the stored text is "/home", five characters plus the terminator, so the size
        // includes the terminator; an empty text stores just the terminator.
        ASSERT_TRUE(SetTextResult(b.result, c.text));
        EXPECT_EQ(std::string(buffer), c.stored);
        // The fill byte at index size must survive, proving the write stayed within size bytes.
        EXPECT_EQ(buffer[c.size], 'x');  // nothing written past the size
    }
    WordCommandBuffer noText;
    InitCommandBuffer(noText, kTypeInteger);
    // A buffer set up for an integer return holds no text buffer, so SetTextResult refuses.
    EXPECT_FALSE(SetTextResult(noText.result, "x"));
}
