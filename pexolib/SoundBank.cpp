/*
 * Reads and writes slots of a sound bank with positioned reads and writes on raw descriptors, so
 * each call touches only one slot's bytes. GetSound and ModifySound go through OpenSlot, which
 * checks both files, opens the bank and turns the slot number into an offset, or returns an error
 * code. AddSound appends a whole slot built from name, first-fill sound and padding, then stores
 * the content through ModifySound, cutting the bank back if either step fails.
 */
#include "pexolib/SoundBank.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <optional>
#include <vector>

#include "pexolib/LibraryDialogs.h"
#include "platform/paths/Paths.h"

namespace pexo {
namespace {

// 5 = 98,304 - 16 - 16 - 98,267; the assertion stops the layout constants drifting apart.
constexpr std::size_t kPaddingSize = kSlotSize - kSoundNameSize - kSoundLengthSize - kSoundDataSize;
static_assert(kPaddingSize == 5);

class File {
public:
    // A failed open leaves fd_ negative, which Open reports and the destructor skips; mode 0666
    // only matters with O_CREAT, which no caller here passes.
    File(const std::string& path, int flags) : fd_(::open(path.c_str(), flags | O_CLOEXEC, 0666)) {}
    ~File()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    bool Open() const { return fd_ >= 0; }
    std::optional<std::int64_t> Size() const
    {
        struct stat st {};
        if (::fstat(fd_, &st) != 0)
            return std::nullopt;
        return static_cast<std::int64_t>(st.st_size);
    }
    // Reads up to `size` bytes from `offset`; fewer at the end of the file.
    std::optional<std::string> ReadAt(std::int64_t offset, std::size_t size) const
    {
        std::string bytes(size, '\0');
        std::size_t done = 0;
        while (done < size) {
            // pread leaves the file offset alone, so after a short read the loop carries on at
            // offset + done; 0 means end of file.
            const ssize_t n = ::pread(fd_, bytes.data() + done, size - done, static_cast<off_t>(offset + done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                return std::nullopt;
            if (n == 0)
                break;
            done += static_cast<std::size_t>(n);
        }
        bytes.resize(done);
        return bytes;
    }
    bool WriteAt(std::int64_t offset, std::string_view bytes) const
    {
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n =
                ::pwrite(fd_, bytes.data() + done, bytes.size() - done, static_cast<off_t>(offset + done));
            if (n < 0 && errno == EINTR)
                continue;
            // A write of zero bytes counts as failure so the loop cannot spin forever.
            if (n <= 0)
                return false;
            done += static_cast<std::size_t>(n);
        }
        return true;
    }
    bool Truncate(std::int64_t size) const { return ::ftruncate(fd_, static_cast<off_t>(size)) == 0; }

private:
    int fd_;
};

// The first byte of a slot, or nothing for a slot number below 1.
std::optional<std::int64_t> SlotOffset(std::int32_t slot)
{
    if (slot < 1)
        return std::nullopt;
    // Slot 1 starts at byte 0 and slot 3 at 2 × 98,304 = 196,608; the 64-bit product cannot
    // overflow for any int32 slot.
    return (static_cast<std::int64_t>(slot) - 1) * kSlotSize;
}

// A slot exists when the bank holds at least its name field.
bool SlotReachable(const File& bank, std::int64_t offset)
{
    const auto size = bank.Size();
    // A bank of 98,304 bytes reaches slot 1 (needs 16) but not slot 2 (needs 98,320), so one past
    // the end gives kNoSuchSlot.
    return size && *size >= offset + static_cast<std::int64_t>(kSoundNameSize);
}

// The length field and the data area of a sound: its first kSoundDataSize
// bytes and zero filler.
std::optional<std::string> SoundArea(const std::string& sound)
{
    const File file(sound, O_RDONLY);
    if (!file.Open())
        return std::nullopt;
    const auto size = file.Size();
    auto data = file.ReadAt(0, kSoundDataSize);
    if (!size || !data)
        return std::nullopt;
    // The length field holds the real size up to the area size: a 120,000-byte sound stores 98267,
    // a 500-byte one stores 500.
    const std::int64_t length = std::min<std::int64_t>(*size, static_cast<std::int64_t>(kSoundDataSize));
    data->resize(kSoundDataSize, '\0');
    // 16 + 98,267 = 98,283 bytes, which ModifySound writes at slot offset + 16, covering length
    // and data but not name or padding.
    return SoundLengthField(length) + *data;
}

// The bank opened at a slot, for GetSound and ModifySound, whose other file
// must exist too; else the result code that says why not.
struct SlotAccess {
    std::int32_t error = 0;
    std::unique_ptr<File> bank;
    std::int64_t offset = 0;
};

SlotAccess Refused(std::int32_t error)
{
    SlotAccess access;
    access.error = error;
    return access;
}

SlotAccess OpenSlot(std::int32_t slot, const std::string& bank, const std::string& other, int flags)
{
    if (!platform::paths::FileExists(bank))
        return Refused(kNoBank);
    if (!platform::paths::FileExists(other))
        return Refused(kNoOtherFile);
    auto file = std::make_unique<File>(bank, flags);
    if (!file->Open())
        return Refused(kCannotOpen);
    const auto offset = SlotOffset(slot);
    if (!offset || !SlotReachable(*file, *offset))
        return Refused(kNoSuchSlot);
    return {0, std::move(file), *offset};
}

}  // namespace

std::string SoundNameField(std::string_view name)
{
    // A 20-byte name keeps its first 16 bytes; "bell" gets 12 blanks after it.
    std::string field(name.substr(0, kSoundNameSize));
    field.resize(kSoundNameSize, ' ');
    return field;
}

std::string SoundLengthField(std::int64_t length)
{
    std::string field = std::to_string(length);
    field.resize(kSoundLengthSize, ' ');
    return field;
}

std::int32_t GetSound(std::int32_t slot, const std::string& bank, const std::string& target)
{
    const SlotAccess access = OpenSlot(slot, bank, target, O_RDONLY);
    if (access.error)
        return access.error;
    auto data = access.bank->ReadAt(access.offset + kSoundNameSize + kSoundLengthSize, kSoundDataSize);
    if (!data)
        return kCannotOpen;
    // The last slot of a damaged bank may end early: its missing bytes are filler.
    data->resize(kSoundDataSize, '\0');
    const File out(target, O_WRONLY);
    if (!out.Open() || !out.WriteAt(0, *data))
        return kCannotOpen;
    return 0;
}

std::int32_t ModifySound(std::int32_t slot, const std::string& bank, const std::string& sound)
{
    const SlotAccess access = OpenSlot(slot, bank, sound, O_RDWR);
    if (access.error)
        return access.error;
    const auto area = SoundArea(sound);
    if (!area || !access.bank->WriteAt(access.offset + kSoundNameSize, *area))
        return kCannotOpen;
    return 0;
}

std::int32_t AddSound(std::string_view name, const std::string& bank, const std::string& content,
                      const std::string& firstFill)
{
    if (!platform::paths::FileExists(bank))
        return kNoBank;
    // Only firstFill is checked here: a missing content file shows up later in ModifySound as
    // kNoOtherFile, which becomes kCannotAddSound after the bank is cut back.
    if (!platform::paths::FileExists(firstFill))
        return kNoSoundFile;
    const File file(bank, O_RDWR);
    if (!file.Open())
        return kCannotOpen;
    const auto oldSize = file.Size();
    if (!oldSize)
        return kCannotOpen;
    // A new slot after a partial one would lie across the slot boundaries.
    if (*oldSize % kSlotSize != 0) {
        ShowError("invalid file size");
        return kCannotOpen;
    }
    const auto area = SoundArea(firstFill);
    if (!area)
        return kCannotAddSound;
    // 16 + 98,283 + 5 = 98,304 bytes, exactly one slot.
    const std::string slot = SoundNameField(name) + *area + std::string(kPaddingSize, '\0');
    if (!file.WriteAt(*oldSize, slot)) {
        // Removes any part of the slot already written so the bank stays a whole number of slots.
        file.Truncate(*oldSize);
        return kCannotOpen;
    }
    // An old size of 196,608 (two slots) gives (196,608 + 98,304) / 98,304 = 3.
    const auto number = static_cast<std::int32_t>((*oldSize + kSlotSize) / kSlotSize);
    if (ModifySound(number, bank, content) != 0) {
        file.Truncate(*oldSize);
        return kCannotAddSound;
    }
    return number;
}

}  // namespace pexo
