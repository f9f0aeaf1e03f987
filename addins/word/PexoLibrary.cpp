/*
 * Binds the Pexo shared library with dlopen and resolves its two C entry points into function
 * pointers. Load first frees any earlier binding, and Free clears the handle and both pointers
 * together, so loaded() and the pointers agree. The wrappers pass C strings and turn bools into 1
 * or 0, and return 0 when nothing is bound.
 */
#include "addins/word/PexoLibrary.h"

#include <dlfcn.h>

namespace addins::word {

PexoLibrary::~PexoLibrary() { Free(); }

bool PexoLibrary::Load(const std::string& path)
{
    Free();
    error_.clear();
    if (path.empty() || path.front() != '/') {
        error_ = "not an absolute path: " + path;
        return false;
    }
    // RTLD_NOW resolves every symbol at load, so a missing dependency fails here rather than at
    // the first call; RTLD_LOCAL keeps the library's symbols out of the global namespace.
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        // dlerror can return null, hence the fallback text.
        const char* why = dlerror();
        error_ = why ? why : "cannot load " + path;
        return false;
    }
    create_ = reinterpret_cast<CreateFn>(dlsym(handle_, "CreateTheDotPexo"));
    call_ = reinterpret_cast<CallFn>(dlsym(handle_, "CallThePexo"));
    if (!create_ || !call_) {
        error_ = path + " lacks CreateTheDotPexo or CallThePexo";
        // A library lacking an export is unloaded again, so nothing stays bound.
        Free();
        return false;
    }
    return true;
}

void PexoLibrary::Free()
{
    if (handle_)
        dlclose(handle_);
    handle_ = nullptr;
    create_ = nullptr;
    call_ = nullptr;
}

int PexoLibrary::CreateTheDotPexo(const std::string& documentFolder, const std::string& linkFolder,
                                  const std::string& documentPath, const std::string& tileName, bool isSelection,
                                  int pexoFileType, bool isImport)
{
    if (!create_)
        return 0;
    return create_(documentFolder.c_str(), linkFolder.c_str(), documentPath.c_str(), tileName.c_str(),
                   isSelection ? 1 : 0, pexoFileType, isImport ? 1 : 0);
}

int PexoLibrary::CallThePexo(const std::string& tileName)
{
    // Returns 0 when unbound, the same value the callers treat as failure.
    return call_ ? call_(tileName.c_str()) : 0;
}

}  // namespace addins::word
