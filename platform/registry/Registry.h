#pragma once
// The registry as the program, the library and the add-ins use it: the
// original's TRegistry over one hive file per root key.
//
//   HKEY_CURRENT_USER  -> $XDG_CONFIG_HOME/Quillmar Inc/registry/HKEY_CURRENT_USER.reg
//   HKEY_LOCAL_MACHINE -> <first of $XDG_CONFIG_DIRS>/Quillmar Inc/registry/HKEY_LOCAL_MACHINE.reg
//
// Every call reads the hive file afresh, so values written by another running
// copy are seen at once. Every write holds an exclusive lock on a lock file
// beside the hive, re-reads the hive, changes it, writes a temp file and
// renames it over the hive: readers never see half a file and two copies
// writing at the same moment both keep their values.
//
// A line of a hive file that cannot be parsed is skipped (and told on
// stderr) and kept as it stands when the hive is written back; the other
// values read as usual. A hive file that cannot be read at all, or is no
// hive (its first line is not the header), reads as empty (no keys), and
// every write to it is refused, so a file this layer does not understand is
// never replaced; LastError() tells why. Plain C++ (no Qt).

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/registry/Hive.h"

namespace platform::registry {

// Root key handles, with the original's values (the library's exports take them).
using HKEY = uint32_t;
inline constexpr HKEY HKEY_CLASSES_ROOT = 0x80000000u;
inline constexpr HKEY HKEY_CURRENT_USER = 0x80000001u;
inline constexpr HKEY HKEY_LOCAL_MACHINE = 0x80000002u;
inline constexpr HKEY HKEY_USERS = 0x80000003u;

class ERegistryException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TRegistry {
public:
    TRegistry() = default;
    explicit TRegistry(HKEY root) : root_(root) {}

    HKEY RootKey() const { return root_; }
    // Changing the root closes the current key.
    void SetRootKey(HKEY root);

    // Opens a key; a path with a leading "\" starts at the root, one without
    // starts at the current key when one is open (else at the root). With
    // `canCreate` a missing key is created (with the spelling given).
    // False when the key does not exist and cannot be created; the current
    // key then stays as it was.
    bool OpenKey(const std::string& key, bool canCreate);
    // Opens an existing key for reading only: writes through it fail.
    bool OpenKeyReadOnly(const std::string& key);
    void CloseKey();
    bool HasCurrentKey() const { return open_; }
    // The open key's path below the root, "\"-separated without a leading "\".
    std::string CurrentPath() const;

    // Whether a key exists (paths as for OpenKey).
    bool KeyExists(const std::string& key);
    // Deletes a key with everything below it; false when it did not exist or
    // the hive could not be written.
    bool DeleteKey(const std::string& key);

    // Values of the open key. Without an open key there are none.
    bool ValueExists(const std::string& name);
    // A missing value reads as ""; a value that is not a string raises.
    std::string ReadString(const std::string& name);
    // A missing value, or one that is not an integer, raises.
    int ReadInteger(const std::string& name);
    // Writes raise when no key is open for writing, the key is gone, or the
    // hive cannot be written. A string ends at its first NUL character.
    void WriteString(const std::string& name, const std::string& value);
    void WriteInteger(const std::string& name, int value);
    bool DeleteValue(const std::string& name);
    // Names in the order they were first written.
    std::vector<std::string> GetValueNames();
    std::vector<std::string> GetKeyNames();

    // Why the last read or write of the hive failed ("" after a success).
    const std::string& LastError() const { return lastError_; }

    // The hive file of a root key ("" for a root that has none).
    static std::string HiveFile(HKEY root);
    // The name that heads the root key's lines in its hive ("" for none).
    static std::string RootName(HKEY root);

private:
    std::vector<std::string> Resolve(const std::string& key) const;
    void WriteValue(HiveValue value);
    const HiveValue* FindCurrentValue(const std::optional<Hive>& hive, const std::string& name) const;

    HKEY root_ = HKEY_CURRENT_USER;
    bool open_ = false;
    bool readOnly_ = false;
    std::vector<std::string> current_;
    std::string lastError_;
};

}  // namespace platform::registry
