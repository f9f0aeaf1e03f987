// The sound bank through libPexo.so: banks, sounds and targets are real
// files in a temp folder; the bytes of each slot are checked.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "pexolib/tests/PexoLibrary.h"
#include "platform/vcl/Dialogs.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;
using kelvo::test::PexoLibrary;
using kelvo::test::ReadFile;
using kelvo::test::TempDir;
using kelvo::test::WriteFile;

namespace {

// Every slot takes this many bytes. Bank sizes and all offsets in these tests are multiples of it.
constexpr std::size_t kSlot = 98304;
// The most sound a slot keeps. 16 name bytes, 16 length bytes and 98,267 data bytes make 98,299,
// so the last 5 bytes of every slot are zero filler.
constexpr std::size_t kData = 98267;

// Bytes that differ from place to place, so that a shifted copy shows.
std::string Pattern(std::size_t size, char seed)
{
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(seed + i * 7 % 251);
    return bytes;
}

// The slot as it should be stored.
std::string Slot(const std::string& name, const std::string& sound)
{
    // The name is cut to 16 bytes, then padded with spaces to 16.
    std::string slot = name.substr(0, 16);
    slot.resize(16, ' ');
    // The length field is the decimal count of data bytes actually kept, capped at kData,
    // left-aligned and space-padded. A 120,000-byte sound gives "98267" and 11 spaces.
    std::string length = std::to_string(std::min(sound.size(), kData));
    length.resize(16, ' ');
    slot += length + sound.substr(0, kData);
    // Zero filler pads every slot to kSlot, whatever the sound's length.
    slot.resize(kSlot, '\0');
    return slot;
}

class SoundBank : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(pexo_.Loaded()); }

    std::string File(const std::string& name, const std::string& bytes)
    {
        const fs::path path = dir_ / name;
        WriteFile(path, bytes);
        return path.string();
    }
    // Only builds a path and, unlike File, creates nothing, which the failure cases use for
    // missing files.
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }

    PexoLibrary pexo_;
    TempDir dir_;
    // Collects the dialogs the library shows. Tests read its texts and messages to check which
    // calls produced one.
    platform::vcl::RecordingDialogs dialogs_;
};

}  // namespace

TEST_F(SoundBank, AddSoundAppendsWholeSlotsAndNumbersThemFromOne)
{
    const std::string bank = File("bank.snd", "");
    const std::string bell = File("bell.wav", Pattern(5000, 'b'));
    const std::string first = File("first.wav", Pattern(300, 'f'));
    // Appending to an empty bank gives slot 1, and the slot holds the third argument's bytes. The
    // fourth file must exist, since a missing one gives -3.
    EXPECT_EQ(pexo_.AddSound("Bell", bank.c_str(), bell.c_str(), first.c_str()), 1);
    EXPECT_EQ(ReadFile(bank), Slot("Bell", Pattern(5000, 'b')));

    const std::string older = ReadFile(bank) + Slot("Two", "2") + Slot("Three", "3");
    WriteFile(bank, older);
    // Three slots are already present, so the new one is number 4 and the bank grows to 4 × 98,304
    // = 393,216 bytes.
    EXPECT_EQ(pexo_.AddSound("A name of twenty ch", bank.c_str(), bell.c_str(), first.c_str()), 4);
    const std::string now = ReadFile(bank);
    ASSERT_EQ(now.size(), 393216u);
    EXPECT_EQ(now.substr(0, older.size()), older);  // the slots before stay as they were
    EXPECT_EQ(now.substr(older.size()), Slot("A name of twenty ch", Pattern(5000, 'b')));
    // Of the 19-character name, only its first 16 characters are stored.
    EXPECT_EQ(now.substr(older.size(), 16), "A name of twenty");
    EXPECT_TRUE(dialogs_.texts().empty());
}

TEST_F(SoundBank, ModifySoundStoresAtMostTheDataArea)
{
    const std::string bank = File("bank.snd", Slot("One", "1") + Slot("Two", "2") + Slot("Three", "3"));
    const std::string big = File("big.wav", Pattern(120000, 'x'));
    // Returns 0 on success. Slot 2 is the second slot, starting at offset kSlot.
    EXPECT_EQ(pexo_.ModifySound(2, bank.c_str(), big.c_str()), 0);
    const std::string now = ReadFile(bank);
    ASSERT_EQ(now.size(), 3 * kSlot);
    // The stored length is capped at kData even though the file holds 120,000 bytes.
    EXPECT_EQ(now.substr(kSlot + 16, 16), "98267           ");
    EXPECT_EQ(now.substr(kSlot + 32, kData), Pattern(120000, 'x').substr(0, kData));
    EXPECT_EQ(now.substr(kSlot, 16), Slot("Two", "").substr(0, 16));  // the name stays
    EXPECT_EQ(now.substr(0, kSlot), Slot("One", "1"));
    EXPECT_EQ(now.substr(2 * kSlot), Slot("Three", "3"));

    // A shorter sound leaves zero filler behind it, none of the sound before.
    const std::string small = File("small.wav", "tiny");
    EXPECT_EQ(pexo_.ModifySound(2, bank.c_str(), small.c_str()), 0);
    // The whole slot is compared, so any byte of the earlier sound left after "tiny" fails it.
    EXPECT_EQ(ReadFile(bank).substr(kSlot, kSlot), Slot("Two", "tiny"));
}

TEST_F(SoundBank, GetSoundWritesTheWholeDataAreaOverTheTargetsStart)
{
    const std::string bank = File("bank.snd", Slot("One", "first sound") + Slot("Two", Pattern(9000, 's')));
    const std::string target = File("out.wav", std::string(100000, 'T'));
    // The whole data area is written, filler included, not just the 9,000 bytes the length field
    // counts.
    EXPECT_EQ(pexo_.GetSound(2, bank.c_str(), target.c_str()), 0);
    const std::string out = ReadFile(target);
    ASSERT_EQ(out.size(), 100000u);
    std::string area = Pattern(9000, 's');
    area.resize(kData, '\0');
    EXPECT_EQ(out.substr(0, kData), area);
    // The target is overwritten from its start, not truncated: its last 100,000 − 98,267 = 1,733
    // bytes stay 'T'.
    EXPECT_EQ(out.substr(kData), std::string(100000 - kData, 'T'));  // the tail stays

    const std::string empty = File("empty.wav", "");
    // An empty target grows to exactly kData bytes.
    EXPECT_EQ(pexo_.GetSound(1, bank.c_str(), empty.c_str()), 0);
    std::string first("first sound");
    first.resize(kData, '\0');
    EXPECT_EQ(ReadFile(empty), first);
}

TEST_F(SoundBank, FailuresAreResultCodesAndChangeNothing)
{
    const std::string contents = Slot("One", "1") + Slot("Two", "2");
    const std::string bank = File("bank.snd", contents);
    const std::string sound = File("sound.wav", "new");
    const std::string target = File("target.wav", "old");
    const std::string missing = Path("missing");
    fs::create_directory(dir_ / "folder");
    const std::string folder = Path("folder");
    // Each result is taken while the array is built, in the order listed, so later calls run
    // against whatever earlier ones left.
    const struct {
        const char* what;
        int result;
        int expected;
    } cases[] = {
        {"GetSound slot 0", pexo_.GetSound(0, bank.c_str(), target.c_str()), -5},
        {"GetSound slot -1", pexo_.GetSound(-1, bank.c_str(), target.c_str()), -5},
        {"GetSound past the end", pexo_.GetSound(3, bank.c_str(), target.c_str()), -5},
        {"GetSound without a bank", pexo_.GetSound(1, missing.c_str(), target.c_str()), -1},
        {"GetSound with a folder as bank", pexo_.GetSound(1, folder.c_str(), target.c_str()), -1},
        {"GetSound without a target", pexo_.GetSound(1, bank.c_str(), missing.c_str()), -2},
        {"GetSound with null texts", pexo_.GetSound(1, nullptr, nullptr), -1},
        {"ModifySound slot 0", pexo_.ModifySound(0, bank.c_str(), sound.c_str()), -5},
        {"ModifySound past the end", pexo_.ModifySound(3, bank.c_str(), sound.c_str()), -5},
        {"ModifySound without a bank", pexo_.ModifySound(1, missing.c_str(), sound.c_str()), -1},
        {"ModifySound without a sound", pexo_.ModifySound(1, bank.c_str(), missing.c_str()), -2},
        {"AddSound without a bank", pexo_.AddSound("x", missing.c_str(), sound.c_str(), sound.c_str()), -1},
        {"AddSound without a first fill", pexo_.AddSound("x", bank.c_str(), sound.c_str(), missing.c_str()), -3},
        // The slot is appended, then its content cannot be stored: the bank
        // is cut back to its old length.
        {"AddSound without its content", pexo_.AddSound("x", bank.c_str(), missing.c_str(), sound.c_str()), -6},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.result, c.expected) << c.what;
    // After all calls, the bank must hold its starting bytes, including after the -6 case that had
    // appended a slot and cut it back.
    EXPECT_EQ(ReadFile(bank), contents);
    EXPECT_EQ(ReadFile(target), "old");
    // None of these failures shows a dialog.
    EXPECT_TRUE(dialogs_.texts().empty());
}

TEST_F(SoundBank, ADamagedBankIsRefusedUnchanged)
{
    // One whole slot plus 100 stray bytes, so the length is no multiple of kSlot.
    const std::string contents = Slot("One", "1") + std::string(100, 'z');
    const std::string bank = File("bank.snd", contents);
    const std::string sound = File("sound.wav", "new");
    // A damaged bank gives -4. The dialog text, caption, error icon and topmost flag are checked
    // below.
    EXPECT_EQ(pexo_.AddSound("x", bank.c_str(), sound.c_str(), sound.c_str()), -4);
    EXPECT_EQ(ReadFile(bank), contents);
    ASSERT_EQ(dialogs_.texts(), std::vector<std::string>{"invalid file size"});
    EXPECT_EQ(dialogs_.messages()[0].caption, "Error !");
    EXPECT_EQ(dialogs_.messages()[0].icon, platform::vcl::Icon::Error);
    EXPECT_TRUE(dialogs_.messages()[0].topmost);
}

TEST_F(SoundBank, SlotsBeyondTwoGibibytesAreReached)
{
    // A sparse bank of 21,847 empty slots: the next one begins past 2^31.
    const std::string bank = Path("large.snd");
    { std::ofstream create(bank, std::ios::binary); }
    // resize_file sets the length without the test writing any bytes. 21,847 × 98,304 =
    // 2,147,647,488, just above 2^31 = 2,147,483,648; kSlot is size_t, so the product is computed
    // in size_t, not int.
    fs::resize_file(bank, 21847 * kSlot);
    const std::string sound = File("sound.wav", Pattern(700, 'L'));
    // Slot number 21,848 shows that slots are still counted correctly at this size.
    ASSERT_EQ(pexo_.AddSound("Far", bank.c_str(), sound.c_str(), sound.c_str()), 21848);
    EXPECT_EQ(fs::file_size(bank), 21848 * kSlot);
    const std::string target = File("out.wav", "");
    EXPECT_EQ(pexo_.GetSound(21848, bank.c_str(), target.c_str()), 0);
    EXPECT_EQ(ReadFile(target).substr(0, 700), Pattern(700, 'L'));
    std::ifstream in(bank, std::ios::binary);
    // The new slot's start is read at that offset directly, so this check does not depend on
    // GetSound.
    in.seekg(static_cast<std::streamoff>(21847 * kSlot));
    std::string head(32, '\0');
    in.read(head.data(), 32);
    EXPECT_EQ(head, Slot("Far", Pattern(700, 'L')).substr(0, 32));
}
