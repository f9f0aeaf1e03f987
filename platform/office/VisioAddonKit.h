#pragma once
// Visio's add-on interface as the Visio add-on uses it, with the pieces of
// Visio's development kit that an add-on library links: the entry
// `VisioLibMain` that Visio calls with a message, an ordinal and a parameter
// block; the add-on records that a library hands to the kit's registration
// when Visio asks it to enumerate its add-ons; and the kit's default handling
// of every other message. The add-on side fills records and reads the
// parameter block; a host (Visio, or the test host) fills the block and
// receives the records. Plain C++.
//
// Layout of an add-on record (`VisioAddonRecord`, 16 bytes on a 32-bit
// system; on a 64-bit one the name's address takes 8 bytes at offset 16):
//   0 uint16 ordinal        2 uint16 attributes    4 uint32 enable mask
//   8 uint16 invoke mask (0 in every record of the system)
//   then the address of the add-on's NUL-terminated name

#include <cstddef>
#include <cstdint>

#include "platform/office/Visio.h"

namespace platform::office::visio_addon {

// Messages of VisioLibMain.
inline constexpr std::uint16_t kEnumerate = 0x3000;  // hand every add-on record to the kit's registration
inline constexpr std::uint16_t kIsEnabled = 0x3001;  // may the add-on of the ordinal run now?
inline constexpr std::uint16_t kRun = 0x3002;        // run the add-on of the ordinal

// Results of VisioLibMain.
inline constexpr std::uint16_t kSuccess = 0;
inline constexpr std::uint16_t kNotHandled = 1;

struct VisioAddonRecord {
    std::uint16_t ordinal;
    std::uint16_t attributes;
    std::uint32_t enableMask;
    std::uint16_t invokeMask;
    const char* name;
};
static_assert(offsetof(VisioAddonRecord, attributes) == 2 && offsetof(VisioAddonRecord, enableMask) == 4 &&
              offsetof(VisioAddonRecord, invokeMask) == 8);

// The host's side of the registration: takes one record (copying what it
// keeps) and answers kSuccess.
using RegisterAddonFunction = std::uint16_t (*)(void* registrationHandle, const VisioAddonRecord* record);

// The parameter block of a message.
struct VisioAddonParameters {
    // kEnumerate: where records go.
    void* registrationHandle = nullptr;
    RegisterAddonFunction registerAddon = nullptr;
    // kRun: the application running the add-on (null when Visio offers none).
    visio::Application* application = nullptr;
};

// The entry every add-on library exports under the name kEntryExport.
using VisioLibMainFunction = std::uint16_t (*)(std::uint16_t message, std::uint16_t ordinal, void* parameters);
inline constexpr char kEntryExport[] = "VisioLibMain";

// --- The development kit, on the add-on's side ---

// Hands one record to Visio through the block's registration; kNotHandled
// when the block carries no registration.
std::uint16_t RegisterAddon(const VisioAddonParameters* parameters, const VisioAddonRecord& record);

// The kit's answer to a message the add-on does not handle itself:
// kSuccess for kIsEnabled (an add-on runs whenever Visio offers it), and
// kNotHandled for any message the kit does not know.
std::uint16_t DefaultAddonHandler(std::uint16_t message, std::uint16_t ordinal, void* parameters);

// The application of a run's parameter block, null when there is none.
visio::Application* ApplicationOf(const void* parameters);

}  // namespace platform::office::visio_addon
