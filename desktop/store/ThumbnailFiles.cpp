/*
 * Removes the pictures of one id from a thumbnails folder, and does nothing for an empty folder or
 * an id that is not a safe name.
 */
#include "desktop/store/ThumbnailFiles.h"

#include <filesystem>
#include <system_error>

#include "platform/paths/Paths.h"

void DeleteThumbnails(const std::string& idText, const std::string& folder)
{
    if (folder.empty() || !platform::paths::IsSafeName(idText))
        return;
    std::error_code ec;
    for (const std::string& name : {idText + ".jpg", "D" + idText + ".bmp"})
        std::filesystem::remove(platform::paths::Join(folder, name), ec);
}
