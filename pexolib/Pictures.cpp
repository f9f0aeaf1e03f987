/*
 * Turns each picture request into an argument list for the helper program and reports whether
 * running it succeeded. Each function first refuses what it can check itself, such as an empty
 * target, a missing source file or a bad rectangle, so the helper is not started for those. It
 * then hands over file paths made absolute.
 */
#include "pexolib/Pictures.h"

#include <vector>

#include "pexolib/HelperClient.h"
#include "pexolib/HelperProtocol.h"
#include "platform/paths/Paths.h"

namespace pexo {
namespace {

// False both when no helper program is found and when running it fails.
bool RunHelper(const std::vector<std::string>& args)
{
    const auto program = helper::HelperProgram();
    return program && helper::RunThroughHelper(*program, args);
}

// Files are handed to the helper by absolute path: it may not share the
// caller's idea of a relative one.
std::string Absolute(const std::string& path)
{
    return path.empty() || path.front() == '/' ? path : platform::paths::Join(platform::paths::CurrentFolder(), path);
}

}  // namespace

bool TakeSnapshot(const std::string& target)
{
    if (target.empty())
        return false;
    return RunHelper({helper::kSnapshot, Absolute(target)});
}

bool CopyBitmapToClipboard(const std::string& bitmap)
{
    if (!platform::paths::FileExists(bitmap))
        return false;
    return RunHelper({helper::kClipboard, Absolute(bitmap)});
}

bool ExtractBitmapRegion(int x1, int y1, int x2, int y2, const std::string& source, const std::string& target)
{
    // Only the corners' order and sign are checked here; a rectangle reaching past the bitmap's
    // edge is not checked here.
    if (x2 <= x1 || y2 <= y1 || x1 < 0 || y1 < 0 || !platform::paths::FileExists(source) || target.empty())
        return false;
    return RunHelper({helper::kExtract, std::to_string(x1), std::to_string(y1), std::to_string(x2), std::to_string(y2),
                      Absolute(source), Absolute(target)});
}

}  // namespace pexo
