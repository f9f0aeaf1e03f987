#pragma once
// The shared library Pexo as the Word add-in binds it for one command: loaded
// by its full path (never through the library search path), its two exports
// looked up by name, freed again when the object goes.

#include <string>

namespace addins::word {

class PexoLibrary {
public:
    PexoLibrary() = default;
    ~PexoLibrary();
    PexoLibrary(const PexoLibrary&) = delete;
    PexoLibrary& operator=(const PexoLibrary&) = delete;

    // Loads the library file at `path` (absolute). False, with nothing kept
    // loaded, when it cannot be loaded or lacks either export.
    bool Load(const std::string& path);
    void Free();
    bool loaded() const { return handle_ != nullptr; }
    // Why the last Load failed.
    const std::string& error() const { return error_; }

    // The exports; only valid once loaded.
    int CreateTheDotPexo(const std::string& documentFolder, const std::string& linkFolder,
                         const std::string& documentPath, const std::string& tileName, bool isSelection,
                         int pexoFileType, bool isImport);
    int CallThePexo(const std::string& tileName);

private:
    using CreateFn = int (*)(const char*, const char*, const char*, const char*, int, int, int);
    using CallFn = int (*)(const char*);

    void* handle_ = nullptr;
    CreateFn create_ = nullptr;
    CallFn call_ = nullptr;
    std::string error_;
};

// `PexoFileType` values the Word add-in writes.
inline constexpr int kWordSelection = 0;
inline constexpr int kWordLink = 1;
inline constexpr int kWordSnapshot = 2;

}  // namespace addins::word
