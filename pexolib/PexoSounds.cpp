// The sound-bank exports of libPexo.so.

#include "pexolib/PexoSounds.h"

#include "pexolib/ExportSupport.h"
#include "pexolib/SoundBank.h"

PEXO_EXPORT std::int32_t GetSound(std::int32_t slot, const char* bank, const char* target)
{
    // kCannotOpen (-4) is the value handed to pexo::Guarded with the work; the lambda returns the
    // code of pexo::GetSound as it is.
    return pexo::Guarded(pexo::kCannotOpen,
                         [&] { return pexo::GetSound(slot, pexo::Text(bank), pexo::Text(target)); });
}

PEXO_EXPORT std::int32_t ModifySound(std::int32_t slot, const char* bank, const char* sound)
{
    return pexo::Guarded(pexo::kCannotOpen,
                         [&] { return pexo::ModifySound(slot, pexo::Text(bank), pexo::Text(sound)); });
}

PEXO_EXPORT std::int32_t AddSound(const char* name, const char* bank, const char* content, const char* firstFill)
{
    // A positive result is the new slot number, not 0; negative results are the codes of
    // SoundBank.h.
    return pexo::Guarded(pexo::kCannotOpen, [&] {
        return pexo::AddSound(pexo::Text(name), pexo::Text(bank), pexo::Text(content), pexo::Text(firstFill));
    });
}
