#pragma once
// libPexo.so as an outside program sees it: loaded from the build's bin
// folder with dlopen, its exports looked up by name.

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <string>

#include "pexolib/Pexo.h"
#include "tests/support/TestSupport.h"

namespace kelvo::test {

class PexoLibrary {
public:
    PexoLibrary()
    {
        const std::string file = (BinDir() / "libPexo.so").string();
        handle_ = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle_) {
            ADD_FAILURE() << "cannot load " << file << ": " << ::dlerror();
            return;
        }
        CreateTheDotPexo = Find<CreateTheDotPexoFn>("CreateTheDotPexo");
        CallThePexo = Find<CallThePexoFn>("CallThePexo");
        PexoFromVisio = Find<PexoFromVisioFn>("PexoFromVisio");
    }
    ~PexoLibrary()
    {
        if (handle_)
            ::dlclose(handle_);
    }
    PexoLibrary(const PexoLibrary&) = delete;
    PexoLibrary& operator=(const PexoLibrary&) = delete;

    bool Loaded() const { return CreateTheDotPexo && CallThePexo && PexoFromVisio; }

    CreateTheDotPexoFn CreateTheDotPexo = nullptr;
    CallThePexoFn CallThePexo = nullptr;
    PexoFromVisioFn PexoFromVisio = nullptr;

private:
    template <typename Fn>
    Fn Find(const char* name)
    {
        void* symbol = ::dlsym(handle_, name);
        if (!symbol)
            ADD_FAILURE() << "libPexo.so does not export " << name;
        return reinterpret_cast<Fn>(symbol);
    }

    void* handle_ = nullptr;
};

}  // namespace kelvo::test
