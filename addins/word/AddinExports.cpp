// The exports of the Word add-in library (libAuto_Pexo.so): the entry Word
// calls on loading and the three commands. Everything else stays hidden.
#include <QCoreApplication>

#include <cstdint>
#include <cstdio>
#include <exception>

#include "addins/word/AddinDialogs.h"
#include "addins/word/AddinScreen.h"
#include "addins/word/TileNames.h"
#include "addins/word/WordAddin.h"
#include "platform/clipboard/QtClipboard.h"

#define KELVO_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

using namespace addins::word;

// The add-in's one instance, made on the first call (when the host's Qt
// application, if it has one, exists) and gone when the library is unloaded.
struct Addin {
    AddinDialogs dialogs;
    // The host's Qt clipboard; in a host without a Qt application there is no
    // clipboard to share, and it keeps nothing.
    platform::clipboard::QtClipboard clipboard;
    // Where the host has no Qt GUI application, the helper program takes the
    // picture and puts it on the clipboard.
    AddinScreen screen;
    WordConnection word;
    WordAddin addin{word, {dialogs, clipboard, screen, LocalNow, [] {
                               if (QCoreApplication::instance())
                                   QCoreApplication::processEvents();
                           }}};
};

Addin& Instance()
{
    static Addin addin;
    return addin;
}

// No exception may cross into the host.
template <typename F>
void Guarded(const char* what, F&& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Auto_Pexo: %s: %s\n", what, e.what());
    } catch (...) {
        std::fprintf(stderr, "Auto_Pexo: %s failed\n", what);
    }
}

}  // namespace

KELVO_EXPORT int16_t wdAutoOpen(int16_t addinNumber)
{
    Guarded("wdAutoOpen", [&] { Instance().addin.AutoOpen(addinNumber); });
    return 1;
}

KELVO_EXPORT void CreateKelvoTile()
{
    Guarded("CreateKelvoTile", [] { Instance().addin.CreateKelvoTile(); });
}

KELVO_EXPORT void CreateKelvoTileSelection()
{
    Guarded("CreateKelvoTileSelection", [] { Instance().addin.CreateKelvoTileSelection(); });
}

KELVO_EXPORT void CreateKelvoTileSnapshot()
{
    Guarded("CreateKelvoTileSnapshot", [] { Instance().addin.CreateKelvoTileSnapshot(); });
}
