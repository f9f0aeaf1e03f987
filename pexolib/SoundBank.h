#pragma once
// The sound bank: one file of fixed-size slots, numbered from 1, without a
// header. Slot n begins at byte (n - 1) * kSlotSize and holds
//
//   0       16 bytes  name, filled up with blanks (a longer name is cut)
//   16      16 bytes  length of the sound in decimal digits, filled up with blanks
//   32  98,267 bytes  the sound, then zero bytes to the end of the area
//   98,299   5 bytes  zero padding
//
// Offsets are 64-bit, so banks past 2 GiB work. The functions open and close
// the files on every call and take no lock: callers must not work on one
// bank at the same time.

#include <cstdint>
#include <string>
#include <string_view>

namespace pexo {

inline constexpr std::int64_t kSlotSize = 98304;
inline constexpr std::size_t kSoundNameSize = 16;
inline constexpr std::size_t kSoundLengthSize = 16;
inline constexpr std::size_t kSoundDataSize = 98267;

// Results: 0 done, a slot number from AddSound, or one of these.
inline constexpr std::int32_t kNoBank = -1;
inline constexpr std::int32_t kNoOtherFile = -2;     // GetSound's target, ModifySound's sound
inline constexpr std::int32_t kNoSoundFile = -3;     // AddSound's first fill
inline constexpr std::int32_t kCannotOpen = -4;      // also: a damaged bank, refused by AddSound
inline constexpr std::int32_t kNoSuchSlot = -5;
inline constexpr std::int32_t kCannotAddSound = -6;  // AddSound's sounds could not be read

// Writes the slot's whole data area over the beginning of the existing file
// `target` (which keeps any longer tail).
std::int32_t GetSound(std::int32_t slot, const std::string& bank, const std::string& target);

// Replaces the slot's length and data with the file `sound` (its first
// kSoundDataSize bytes).
std::int32_t ModifySound(std::int32_t slot, const std::string& bank, const std::string& sound);

// Appends a slot named `name` filled from `firstFill`, then gives it the
// sound `content` (ModifySound); the new slot's number. A bank that is not a
// whole number of slots is refused with the message "invalid file size"
// before anything is written; when the content cannot be stored, the bank is
// cut back to its old length.
std::int32_t AddSound(std::string_view name, const std::string& bank, const std::string& content,
                      const std::string& firstFill);

// The 16-byte name and length fields as stored.
std::string SoundNameField(std::string_view name);
std::string SoundLengthField(std::int64_t length);

}  // namespace pexo
