// Kelvo Desktop: the desktop program.
#include "desktop/ui/KelvoProgram.h"
#include "desktop/ui/webbrowser/BrowserLoader.h"
#include "platform/memory/StartupCode.h"
#include "platform/memory/StartupHeap.h"

// The heap the start-up takes: the main window's backing store and the
// first data of its views, with room for a larger saved window.
constexpr std::size_t kStartupHeap = std::size_t(12) << 20;

int main(int argc, char** argv)
{
    // The program's own code and Qt's, which the start-up runs through, are
    // mapped on a thread of their own meanwhile instead of a fault at a time.
    platform::memory::MapCodeAhead({platform::memory::OwnExecutable(), "libQt6"});
    platform::memory::ClaimStartupHeap(kStartupHeap);
    platform::memory::KeepHeapForLargeLists();
    PrepareWebEngine();
    return RunKelvo(
        argc, argv, [](QWidget* parent) { return MakeModuleBrowser(parent); },
        [](QObject* context, std::function<void()> ready) { PrepareModuleBrowser(context, std::move(ready)); });
}
