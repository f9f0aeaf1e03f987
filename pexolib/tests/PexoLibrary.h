/*
 * Loads libPexo.so from the bin folder with dlopen and looks up each export as a typed function
 * pointer, so tests call the library as an outside program would. The constructor looks up every
 * export; a missing library or symbol adds a gtest failure instead of throwing, and Loaded reports
 * whether all pointers were found, so tests assert it first. The destructor closes the handle, so
 * no pointer may be called after the object is gone. OffThread runs one call on a worker thread
 * while the calling thread waits for it.
 */
#pragma once
// libPexo.so as an outside program sees it: loaded from the build's bin
// folder with dlopen, its exports looked up by name.

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "pexolib/Pexo.h"
#include "pexolib/PexoOffice.h"
#include "pexolib/PexoPictures.h"
#include "pexolib/PexoSounds.h"
#include "platform/dde/tests/PeerProcess.h"
#include "tests/support/TestSupport.h"

namespace kelvo::test {

// Runs a call of the library on a thread of its own, as a host program
// might, while this thread's event loop serves the test's DDE services (the
// library's client cannot serve them itself); the call's result.
inline int OffThread(const std::function<int()>& call)
{
    // Atomic because the worker writes it while this thread polls it.
    std::atomic<bool> done{false};
    int result = -1;
    std::thread worker([&] {
        result = call();
        done = true;
    });
    EXPECT_TRUE(WaitUntil([&] { return done.load(); }, std::chrono::minutes(5)));
    // join waits even when the five-minute bound has passed, so the worker never outlives result
    // and done, which it captures by reference.
    worker.join();
    return result;
}

class PexoLibrary {
public:
    PexoLibrary()
    {
        const std::string file = (BinDir() / "libPexo.so").string();
        // RTLD_NOW resolves every symbol at load time, so a missing dependency fails here.
        // RTLD_LOCAL keeps the library's symbols from resolving references in libraries loaded
        // later.
        handle_ = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle_) {
            ADD_FAILURE() << "cannot load " << file << ": " << ::dlerror();
            // Returning early leaves every pointer null, so Loaded reports false.
            return;
        }
        CreateTheDotPexo = Find<CreateTheDotPexoFn>("CreateTheDotPexo");
        CallThePexo = Find<CallThePexoFn>("CallThePexo");
        PexoFromVisio = Find<PexoFromVisioFn>("PexoFromVisio");
        GetStringValue = Find<GetStringValueFn>("GetStringValue");
        SetStringValue = Find<SetStringValueFn>("SetStringValue");
        RequestHandle = Find<RequestHandleFn>("RequestHandle");
        CallApp = Find<CallAppFn>("CallApp");
        CreateASnapshot = Find<CreateASnapshotFn>("CreateASnapshot");
        Pexo_CopytoClipboard = Find<Pexo_CopytoClipboardFn>("Pexo_CopytoClipboard");
        ExtractRegion = Find<ExtractRegionFn>("ExtractRegion");
        SetPexoWallpaper = Find<SetPexoWallpaperFn>("SetPexoWallpaper");
        GetSound = Find<GetSoundFn>("GetSound");
        ModifySound = Find<ModifySoundFn>("ModifySound");
        AddSound = Find<AddSoundFn>("AddSound");
    }
    ~PexoLibrary()
    {
        if (handle_)
            ::dlclose(handle_);
    }
    // Copying is deleted because a copy would close the same handle a second time.
    PexoLibrary(const PexoLibrary&) = delete;
    PexoLibrary& operator=(const PexoLibrary&) = delete;

    bool Loaded() const
    {
        // Checks each pointer rather than the handle, since a lookup can fail even when the
        // library loaded.
        return CreateTheDotPexo && CallThePexo && PexoFromVisio && GetStringValue && SetStringValue && RequestHandle
            && CallApp && CreateASnapshot && Pexo_CopytoClipboard && ExtractRegion && SetPexoWallpaper && GetSound
            && ModifySound && AddSound;
    }

    CreateTheDotPexoFn CreateTheDotPexo = nullptr;
    CallThePexoFn CallThePexo = nullptr;
    PexoFromVisioFn PexoFromVisio = nullptr;
    GetStringValueFn GetStringValue = nullptr;
    SetStringValueFn SetStringValue = nullptr;
    RequestHandleFn RequestHandle = nullptr;
    CallAppFn CallApp = nullptr;
    CreateASnapshotFn CreateASnapshot = nullptr;
    Pexo_CopytoClipboardFn Pexo_CopytoClipboard = nullptr;
    ExtractRegionFn ExtractRegion = nullptr;
    SetPexoWallpaperFn SetPexoWallpaper = nullptr;
    GetSoundFn GetSound = nullptr;
    ModifySoundFn ModifySound = nullptr;
    AddSoundFn AddSound = nullptr;

private:
    template <typename Fn>
    Fn Find(const char* name)
    {
        // A missing symbol gives a null pointer, which Loaded detects. dlsym returns void*, so the
        // cast to the function type is needed.
        void* symbol = ::dlsym(handle_, name);
        if (!symbol)
            ADD_FAILURE() << "libPexo.so does not export " << name;
        return reinterpret_cast<Fn>(symbol);
    }

    void* handle_ = nullptr;
};

}  // namespace kelvo::test
