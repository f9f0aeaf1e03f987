// The exports of the Visio add-on library (libAUTOPEXO.so): Visio's add-on
// entry VisioLibMain and the three self-registration entries of a COM server
// library, which register no class of the add-on's own. Everything else
// stays hidden.
#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <exception>

#include "addins/visio/AddonTable.h"
#include "addins/visio/VisioAddon.h"
#include "addins/word/AddinDialogs.h"
#include "platform/clipboard/QtClipboard.h"
#include "platform/office/VisioAddonKit.h"

#define KELVO_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

using namespace addins::visio;
namespace kit = platform::office::visio_addon;

// The COM results the self-registration entries give.
constexpr std::int32_t S_OK = 0;
constexpr std::int32_t CLASS_E_CLASSNOTAVAILABLE = static_cast<std::int32_t>(0x80040111);

// The folders are fixed when the host loads the library.
const AddonFolders& LoadedFolders()
{
    static const AddonFolders folders = AddonFolders::Read();
    return folders;
}
[[maybe_unused]] const AddonFolders& readOnLoad = LoadedFolders();

// The local time of tile names: the host's, when it offers one (tests).
std::tm TileTime()
{
    const auto hostTime = reinterpret_cast<HostLocalTimeFunction>(dlsym(RTLD_DEFAULT, kHostLocalTimeExport));
    std::tm time{};
    if (hostTime && hostTime(&time))
        return time;
    return addins::word::LocalNow();
}

// The seconds of the contribution check: the host's, when it offers them (tests).
double CheckSeconds()
{
    const auto hostSeconds = reinterpret_cast<HostSecondsFunction>(dlsym(RTLD_DEFAULT, kHostSecondsExport));
    double seconds = 0;
    if (hostSeconds && hostSeconds(&seconds))
        return seconds;
    return SteadySeconds();
}

// The add-on's one instance, made on the first run (when the host's Qt
// application, if it has one, exists) and gone when the library is unloaded.
struct Addon {
    addins::word::AddinDialogs dialogs;
    // The host's Qt clipboard; a host without a Qt application has none to share.
    platform::clipboard::QtClipboard clipboard;
    VisioAddon addon{LoadedFolders(), {dialogs, clipboard, TileTime, CheckSeconds}};
};

Addon& Instance()
{
    static Addon addon;
    return addon;
}

}  // namespace

KELVO_EXPORT std::uint16_t VisioLibMain(std::uint16_t message, std::uint16_t ordinal, void* parameters)
{
    switch (message) {
    case kit::kEnumerate:
        for (const auto& record : AddonTable())
            kit::RegisterAddon(static_cast<const kit::VisioAddonParameters*>(parameters), record);
        return kit::kSuccess;
    case kit::kRun:
        // No exception may cross into the host.
        try {
            Instance().addon.Run(ordinal, kit::ApplicationOf(parameters));
        } catch (const std::exception& e) {
            std::fprintf(stderr, "AUTOPEXO: add-on %u: %s\n", unsigned(ordinal), e.what());
        } catch (...) {
            std::fprintf(stderr, "AUTOPEXO: add-on %u failed\n", unsigned(ordinal));
        }
        return kit::kSuccess;
    default:
        return kit::DefaultAddonHandler(message, ordinal, parameters);
    }
}

KELVO_EXPORT std::int32_t DllGetClassObject(const void*, const void*, void** object)
{
    if (object)
        *object = nullptr;
    return CLASS_E_CLASSNOTAVAILABLE;
}

KELVO_EXPORT std::int32_t DllCanUnloadNow() { return S_OK; }

KELVO_EXPORT std::int32_t DllRegisterServer() { return S_OK; }
