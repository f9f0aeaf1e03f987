#pragma once
// One registry hive in memory and its text form, the format of Windows
// registry exports: a header line, then per key a "[ROOT\path]" line and its
// values ("Name"="text", "Name"=dword:0000007b). Key and value names match
// without regard to case (ASCII letters); a name keeps the spelling it was
// first given.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::registry {

enum class ValueKind {
    String,  // REG_SZ
    DWord,   // REG_DWORD
    Other,   // any other type (hex:, hex(2):, ...): kept unchanged, not readable as text or number
};

struct HiveValue {
    std::string name;  // "" is the key's default value, written "@"
    ValueKind kind = ValueKind::String;
    std::string text;     // String
    uint32_t number = 0;  // DWord
    std::string raw;      // Other: the data after "=" as it stood in the file
};

class HiveKey {
public:
    explicit HiveKey(std::string name) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    const std::vector<HiveValue>& values() const { return values_; }
    const std::vector<std::unique_ptr<HiveKey>>& subKeys() const { return subKeys_; }

    HiveKey* FindSubKey(std::string_view name) const;
    // The sub-key of that name, added (with this spelling) when missing.
    HiveKey& AddSubKey(std::string_view name);
    bool RemoveSubKey(std::string_view name);

    // Lines of this key's part of the file that could not be read: kept as
    // they stood, so that writing the hive back loses nothing.
    const std::vector<std::string>& keptLines() const { return keptLines_; }
    void KeepLine(std::string line) { keptLines_.push_back(std::move(line)); }

    const HiveValue* FindValue(std::string_view name) const;
    // Replaces the data of the value of that name (keeping its first
    // spelling) or appends a new value.
    void SetValue(HiveValue value);
    bool RemoveValue(std::string_view name);

private:
    std::string name_;
    std::vector<HiveValue> values_;
    std::vector<std::string> keptLines_;
    std::vector<std::unique_ptr<HiveKey>> subKeys_;
};

// Key paths are "\"-separated; empty components (a leading, trailing or
// doubled "\") are dropped.
std::vector<std::string> SplitKeyPath(std::string_view path);

class Hive {
public:
    // `rootName` is the root key's name as it heads every key line ("HKEY_CURRENT_USER").
    explicit Hive(std::string rootName);

    // Reads the text form. An empty file is an empty hive. A file that does
    // not begin with the header line is no hive: nothing, with `error` naming
    // the fault. A line the format does not allow is skipped (a key line
    // together with its values) and kept as it stood for writing back;
    // `skipped` gets "line N: fault" for each.
    static std::optional<Hive> Parse(std::string_view text, const std::string& rootName, std::string* error,
                                     std::vector<std::string>* skipped = nullptr);
    std::string Serialize() const;

    HiveKey& root() { return *root_; }
    const HiveKey& root() const { return *root_; }
    // The key at that path below the root (the root for an empty path), or null.
    HiveKey* Find(const std::vector<std::string>& path) const;
    // The key at that path, creating missing keys with the given spelling.
    HiveKey& Create(const std::vector<std::string>& path);
    // Removes the key and everything below it; the root cannot be removed.
    bool Remove(const std::vector<std::string>& path);

private:
    std::unique_ptr<HiveKey> root_;
};

inline constexpr std::string_view kRegistryHeader = "Windows Registry Editor Version 5.00";

}  // namespace platform::registry
