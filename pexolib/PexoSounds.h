#pragma once
// The sound-bank exports of libPexo.so (the bank's layout is in
// SoundBank.h). Texts are NUL-terminated 8-bit strings; a null pointer counts
// as an empty text. Results are 32-bit: 0 done, a new slot number, or
//   -1 no bank file at the given path
//   -2 no file at the other path (GetSound, ModifySound)
//   -3 no sound file at the given path (AddSound)
//   -4 a file could not be opened, or AddSound's bank is not a whole number
//      of slots ("invalid file size")
//   -5 a slot number below 1, or one past the bank's end
//   -6 AddSound's sounds could not be read or stored (the bank keeps its length)

#include <cstdint>

#include "pexolib/PexoExport.h"

// Writes the slot's data area (98,267 bytes) over the start of the existing
// file `target`.
PEXO_EXPORT std::int32_t GetSound(std::int32_t slot, const char* bank, const char* target);

// Stores the first 98,267 bytes of `sound` and their length in the slot.
PEXO_EXPORT std::int32_t ModifySound(std::int32_t slot, const char* bank, const char* sound);

// Appends a slot named `name` (16 bytes at most), first filled from
// `firstFill`, then holding `content`; the new slot's number.
PEXO_EXPORT std::int32_t AddSound(const char* name, const char* bank, const char* content, const char* firstFill);

using GetSoundFn = std::int32_t (*)(std::int32_t, const char*, const char*);
using ModifySoundFn = std::int32_t (*)(std::int32_t, const char*, const char*);
using AddSoundFn = std::int32_t (*)(const char*, const char*, const char*, const char*);
