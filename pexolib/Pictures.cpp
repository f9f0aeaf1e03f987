#include "pexolib/Pictures.h"

#include <chrono>
#include <vector>

#include "pexolib/HelperProtocol.h"
#include "pexolib/LibraryDialogs.h"
#include "platform/paths/Paths.h"
#include "platform/shell/Programs.h"

namespace pexo {
namespace {

// Long enough for a busy machine to start a Qt program and grab or convert a
// large picture; short enough that a hung display never hangs the caller.
constexpr std::chrono::seconds kHelperLimit{20};

bool RunHelper(const std::vector<std::string>& args)
{
    const auto program = HelperProgram();
    if (!program)
        return false;
    const auto run = platform::shell::RunProgramWithin(*program, args, "", kHelperLimit);
    return run.started && !run.timedOut && run.exitCode == helper::kDone;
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
    if (x2 <= x1 || y2 <= y1 || x1 < 0 || y1 < 0 || !platform::paths::FileExists(source) || target.empty())
        return false;
    return RunHelper({helper::kExtract, std::to_string(x1), std::to_string(y1), std::to_string(x2), std::to_string(y2),
                      Absolute(source), Absolute(target)});
}

}  // namespace pexo
