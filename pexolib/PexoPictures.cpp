// The picture exports of libPexo.so.

#include "pexolib/PexoPictures.h"

#include "pexolib/ExportSupport.h"
#include "pexolib/Pictures.h"
#include "pexolib/Wallpaper.h"
#include "platform/paths/Paths.h"

// Each export turns its C strings into std::string with pexo::Text and maps the bool of the
// matching pexo function to 1 or 0; the four leading integers have no names and are never read.
PEXO_EXPORT std::int32_t CreateASnapshot(std::int32_t, std::int32_t, std::int32_t, std::int32_t, const char* target)
{
    return pexo::Guarded(std::int32_t{0}, [&] { return pexo::TakeSnapshot(pexo::Text(target)) ? 1 : 0; });
}

PEXO_EXPORT std::int32_t Pexo_CopytoClipboard(const char* bitmap)
{
    return pexo::Guarded(std::int32_t{0}, [&] { return pexo::CopyBitmapToClipboard(pexo::Text(bitmap)) ? 1 : 0; });
}

PEXO_EXPORT std::int32_t ExtractRegion(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                                       const char* source, const char* target)
{
    return pexo::Guarded(std::int32_t{0}, [&] {
        return pexo::ExtractBitmapRegion(x1, y1, x2, y2, pexo::Text(source), pexo::Text(target)) ? 1 : 0;
    });
}

PEXO_EXPORT std::int32_t SetPexoWallpaper(const char* picture)
{
    return pexo::Guarded(std::int32_t{0}, [&] {
        const std::string path = pexo::Text(picture);
        // The leading '(' is tested before existence, so a text such as "(none)" gives 0 even when
        // a file of that name lies in the current folder.
        if (path.empty() || path.front() == '(' || !platform::paths::FileExists(path))
            return 0;
        const std::string absolute =
            path.front() == '/' ? path : platform::paths::Join(platform::paths::CurrentFolder(), path);
        return pexo::SetDesktopWallpaper(absolute) ? 1 : 0;
    });
}
