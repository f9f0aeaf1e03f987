/*
 * Gives TRegistry a key-and-value API over hive files, one per root key. Each read loads and
 * parses the file afresh through LoadHive, so nothing is cached between calls and changes by other
 * processes show at once. Each write goes through ModifyHive, which locks a companion ".lock"
 * file, re-reads the hive and applies a change callback. Only when the callback reports a change
 * is the result written to a temp file and renamed over the hive. The object holds the root key,
 * an open flag, a read-only flag, the current key path and the last error, and OpenKey must
 * succeed before values can be read or written.
 */
#include "platform/registry/Registry.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <mutex>
#include <set>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/paths/LimitedRead.h"
#include "platform/paths/Paths.h"

namespace platform::registry {
namespace {

namespace paths = platform::paths;

// A missing file gives an empty hive and no error.
struct Loaded {
    std::optional<Hive> hive;  // nothing when the file could not be read or parsed
    std::string error;
};

std::string SystemError(const std::string& what, const std::string& file)
{
    // errno must still hold the code of the call that failed, so this is called straight after
    // that call.
    return what + " " + file + ": " + std::strerror(errno);
}

// Tells once per process and fault that a hive or some of its lines are
// left alone, so that a user whose settings seem lost finds out why.
void WarnOnce(const std::string& file, const std::string& error, const char* consequence)
{
    // Function-local statics shared by all threads; the mutex guards the set, whose entries pair
    // file and error so that each one prints once.
    static std::mutex mutex;
    static std::set<std::string> warned;
    std::lock_guard lock(mutex);
    if (warned.insert(file + '\n' + error).second)
        std::fprintf(stderr, "registry: %s; %s\n", error.c_str(), consequence);
}

Loaded LoadHive(const std::string& file, const std::string& rootName)
{
    Loaded result;
    // An unknown root key has an empty file name and root name.
    if (file.empty() || rootName.empty()) {
        result.error = "this root key has no hive";
        return result;
    }
    // A hive larger than any the program writes is refused unread, like a
    // damaged one: it reads as empty and is not written.
    paths::TLimitedRead read = paths::ReadFileLimited(file, paths::kMaxTextFileBytes);
    // A missing file is not an error: reads see no keys, and the first write creates it.
    if (read.Result == paths::TLimitedRead::TResult::Missing) {
        result.hive.emplace(rootName);  // no file yet: an empty hive
        return result;
    }
    if (read.Result == paths::TLimitedRead::TResult::TooLarge) {
        result.error = read.Why;
        WarnOnce(file, result.error, "it reads as empty and is not written");
        return result;
    }
    // Other read failures return their reason without a warning.
    if (!read.Ok()) {
        result.error = read.Why;
        return result;
    }
    const std::string text = std::move(read.Bytes);
    std::string fault;
    std::vector<std::string> skipped;
    // Parse can return a hive and still skip lines; each skipped line gets its own warning.
    result.hive = Hive::Parse(text, rootName, &fault, &skipped);
    if (!result.hive) {
        result.error = file + ": " + fault;
        WarnOnce(file, result.error, "it reads as empty and is not written");
    }
    for (const auto& line : skipped)
        WarnOnce(file, file + ": " + line, "the line is skipped and kept as it stands");
    return result;
}

// Holds an exclusive flock on a separate lock file for its lifetime; the hive file cannot carry
// the lock, because ReplaceFile renames a new file over it, and a lock on the old file would not
// bind one opened on the new file.
class FileLock {
public:
    explicit FileLock(const std::string& file)
    {
        fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd_ < 0)
            return;
        // Blocks until the lock is free and retries when a signal interrupts the wait; any other
        // failure leaves the object unlocked.
        while (::flock(fd_, LOCK_EX) != 0) {
            if (errno != EINTR) {
                ::close(fd_);
                fd_ = -1;
                return;
            }
        }
    }
    ~FileLock()
    {
        if (fd_ >= 0)
            ::close(fd_);  // closing the last descriptor releases the lock
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    bool locked() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

bool WriteAll(int fd, const std::string& text)
{
    size_t done = 0;
    while (done < text.size()) {
        // write may take fewer bytes than asked; the loop goes on from where it stopped and
        // retries after EINTR.
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

// Writes the text to a temp file beside `file` and renames it over `file`.
bool ReplaceFile(const std::string& file, const std::string& text, mode_t newMode, std::string& error)
{
    struct stat st {};
    // An existing file keeps its permission bits; a new one gets newMode, which fchmod sets on the
    // temp file before the rename.
    const mode_t mode = ::stat(file.c_str(), &st) == 0 ? (st.st_mode & 07777) : newMode;
    std::string temp = file + ".XXXXXX";
    // mkostemp replaces the six X in place with a unique suffix, so `temp` holds the real name
    // afterwards.
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        error = SystemError("cannot create a temp file for", file);
        return false;
    }
    // fsync before the rename puts the data on disk before the name points at it, so a crash
    // leaves either the old hive or the new one whole.
    bool ok = WriteAll(fd, text) && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
    if (!ok)
        error = SystemError("cannot write", temp);
    // close can report a deferred write error, so its failure counts too, but the first message is
    // kept.
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = SystemError("cannot write", temp);
    }
    if (ok && ::rename(temp.c_str(), file.c_str()) != 0) {
        ok = false;
        error = SystemError("cannot replace", file);
    }
    // The temp file is removed on any failure; on success it has become `file`.
    if (!ok)
        ::unlink(temp.c_str());
    return ok;
}

// What a change callback did: nothing to write, a change to write, or a refusal with its reason in
// `error`.
enum class Change { None, Made, Refused };

// Changes the hive under its lock: re-reads it, applies `change`, and writes
// it back when something changed. A hive that cannot be parsed is never
// written. `error` tells why the change failed.
bool ModifyHive(const std::string& file, const std::string& rootName, mode_t newMode,
                const std::function<Change(Hive&, std::string&)>& change, std::string& error)
{
    if (file.empty()) {
        error = "this root key has no hive";
        return false;
    }
    // The folder is created first, because the lock file lives beside the hive.
    if (!paths::CreateFolders(paths::FolderOf(file))) {
        error = SystemError("cannot create the folder of", file);
        return false;
    }
    FileLock lock(file + ".lock");
    if (!lock.locked()) {
        error = SystemError("cannot lock", file);
        return false;
    }
    // Re-read under the lock, so the change applies to what other writers left rather than to an
    // earlier read.
    Loaded loaded = LoadHive(file, rootName);
    // An unparsable or too large hive stops the change, so content that was not read is never
    // overwritten.
    if (!loaded.hive) {
        error = loaded.error;
        return false;
    }
    switch (change(*loaded.hive, error)) {
    case Change::None:
        // Nothing changed: success without touching the file.
        return true;
    case Change::Refused:
        return false;
    case Change::Made:
        break;
    }
    return ReplaceFile(file, loaded.hive->Serialize(), newMode, error);
}

// The machine hive is readable by all and a user hive only by its owner; this mode is used only
// when the file is new.
mode_t NewFileMode(HKEY root) { return root == HKEY_LOCAL_MACHINE ? 0644 : 0600; }

// Example: {"Software", "App"} gives Software\App.
std::string JoinKeyPath(const std::vector<std::string>& parts)
{
    std::string out;
    for (const auto& part : parts)
        out += (out.empty() ? "" : "\\") + part;
    return out;
}

}  // namespace

// Only the two root keys that have hive files get names; any other gives "", which callers treat
// as having no hive.
std::string TRegistry::RootName(HKEY root)
{
    switch (root) {
    case HKEY_CURRENT_USER:
        return "HKEY_CURRENT_USER";
    case HKEY_LOCAL_MACHINE:
        return "HKEY_LOCAL_MACHINE";
    default:
        return {};
    }
}

std::string TRegistry::HiveFile(HKEY root)
{
    switch (root) {
    case HKEY_CURRENT_USER:
        // The user hive lives under the user's config folder, and the machine hive under the first
        // XDG config dir.
        return paths::Join(paths::MakerConfigFolder(), "registry/HKEY_CURRENT_USER.reg");
    case HKEY_LOCAL_MACHINE:
        return paths::Join(paths::FirstConfigDir(), "Quillmar Inc/registry/HKEY_LOCAL_MACHINE.reg");
    default:
        return {};
    }
}

void TRegistry::SetRootKey(HKEY root)
{
    // Closes any open key, since its path belongs to the old root.
    CloseKey();
    root_ = root;
}

std::vector<std::string> TRegistry::Resolve(const std::string& key) const
{
    // Example, with Software\App open: "Sub" resolves to Software\App\Sub and "\Sub" to Sub below
    // the root; with no key open, every path starts at the root.
    std::vector<std::string> parts = SplitKeyPath(key);
    if (!open_ || (!key.empty() && key.front() == '\\'))
        return parts;
    std::vector<std::string> full = current_;
    full.insert(full.end(), parts.begin(), parts.end());
    return full;
}

std::string TRegistry::CurrentPath() const { return JoinKeyPath(current_); }

bool TRegistry::OpenKey(const std::string& key, bool canCreate)
{
    lastError_.clear();
    const std::string rootName = RootName(root_);
    if (rootName.empty()) {
        lastError_ = "this root key has no hive";
        return false;
    }
    std::vector<std::string> path = Resolve(key);
    // First look without the lock; lastError_ carries any load message even when the call
    // succeeds.
    Loaded loaded = LoadHive(HiveFile(root_), rootName);
    lastError_ = loaded.error;
    const bool exists = loaded.hive && loaded.hive->Find(path);
    // A hive that could not be read counts as having no such key, and ModifyHive then fails on the
    // same file.
    if (!exists) {
        if (!canCreate)
            return false;
        const bool created = ModifyHive(
            HiveFile(root_), rootName, NewFileMode(root_),
            [&](Hive& hive, std::string&) {
                // Checked again under the lock, since another process may have created the key
                // after the first read; then nothing is written.
                if (hive.Find(path))
                    return Change::None;
                hive.Create(path);
                return Change::Made;
            },
            lastError_);
        if (!created)
            return false;
    }
    // The resolved path from the root becomes the current key, so later relative paths build on
    // it.
    current_ = std::move(path);
    open_ = true;
    readOnly_ = false;
    return true;
}

bool TRegistry::OpenKeyReadOnly(const std::string& key)
{
    if (!OpenKey(key, false))
        return false;
    // Set after OpenKey, which clears it.
    readOnly_ = true;
    return true;
}

void TRegistry::CloseKey()
{
    // Only the object's state changes; no file stays open between calls.
    open_ = false;
    readOnly_ = false;
    current_.clear();
}

bool TRegistry::KeyExists(const std::string& key)
{
    Loaded loaded = LoadHive(HiveFile(root_), RootName(root_));
    lastError_ = loaded.error;
    // Relative to the current key when one is open.
    return loaded.hive && loaded.hive->Find(Resolve(key));
}

bool TRegistry::DeleteKey(const std::string& key)
{
    lastError_.clear();
    const std::vector<std::string> path = Resolve(key);
    // An empty path is the root, which gets its own message here.
    if (path.empty()) {
        lastError_ = "the root key cannot be deleted";
        return false;
    }
    return ModifyHive(
        HiveFile(root_), RootName(root_), NewFileMode(root_),
        [&](Hive& hive, std::string& error) {
            if (hive.Remove(path))
                return Change::Made;
            error = "the key " + JoinKeyPath(path) + " does not exist";
            return Change::Refused;
        },
        lastError_);
}

// Looks up the value under the current key in a freshly loaded hive; a closed object, an
// unreadable hive or a key deleted since it was opened all give null.
const HiveValue* TRegistry::FindCurrentValue(const std::optional<Hive>& hive, const std::string& name) const
{
    if (!open_ || !hive)
        return nullptr;
    const HiveKey* key = hive->Find(current_);
    return key ? key->FindValue(name) : nullptr;
}

bool TRegistry::ValueExists(const std::string& name)
{
    if (!open_)
        return false;
    Loaded loaded = LoadHive(HiveFile(root_), RootName(root_));
    lastError_ = loaded.error;
    return FindCurrentValue(loaded.hive, name) != nullptr;
}

std::string TRegistry::ReadString(const std::string& name)
{
    if (!open_)
        return {};
    Loaded loaded = LoadHive(HiveFile(root_), RootName(root_));
    lastError_ = loaded.error;
    const HiveValue* value = FindCurrentValue(loaded.hive, name);
    if (!value)
        return {};
    // A value of another kind throws rather than being read as text; a missing value gives "".
    if (value->kind != ValueKind::String)
        throw ERegistryException("Invalid data type for '" + name + "'");
    return value->text;
}

int TRegistry::ReadInteger(const std::string& name)
{
    // Unlike ReadString, a missing value throws, and so does a call with no key open.
    Loaded loaded;
    if (open_)
        loaded = LoadHive(HiveFile(root_), RootName(root_));
    lastError_ = loaded.error;
    const HiveValue* value = FindCurrentValue(loaded.hive, name);
    if (!value)
        throw ERegistryException("Failed to get data for '" + name + "'");
    if (value->kind != ValueKind::DWord)
        throw ERegistryException("Invalid data type for '" + name + "'");
    // The stored 32 bits are converted back to int, the reverse of WriteInteger's conversion.
    return static_cast<int>(value->number);
}

void TRegistry::WriteValue(HiveValue value)
{
    lastError_.clear();
    // The name is copied, because `value` is moved into the hive inside the callback.
    const std::string name = value.name;
    // Throws rather than returning false; lastError_ tells which of the two cases applied.
    if (!open_ || readOnly_) {
        lastError_ = open_ ? "the key is open for reading only" : "no key is open";
        throw ERegistryException("Failed to set data for '" + name + "'");
    }
    const bool written = ModifyHive(
        HiveFile(root_), RootName(root_), NewFileMode(root_),
        [&](Hive& hive, std::string& error) {
            HiveKey* key = hive.Find(current_);
            // The key may have been deleted by another process since OpenKey.
            if (!key) {
                error = "the key " + CurrentPath() + " no longer exists";
                return Change::Refused;
            }
            const HiveValue* old = key->FindValue(value.name);
            // An identical value is not written again, so the file is left untouched; a different
            // spelling of the name alone does not count as a change.
            if (old && old->kind == value.kind && old->text == value.text && old->number == value.number)
                return Change::None;
            key->SetValue(std::move(value));
            return Change::Made;
        },
        lastError_);
    if (!written)
        throw ERegistryException("Failed to set data for '" + name + "'");
}

void TRegistry::WriteString(const std::string& name, const std::string& value)
{
    HiveValue v;
    v.name = name;
    v.kind = ValueKind::String;
    // The text stops at the first NUL: "ab\0cd" is stored as "ab".
    v.text = value.substr(0, value.find('\0'));
    WriteValue(std::move(v));
}

void TRegistry::WriteInteger(const std::string& name, int value)
{
    HiveValue v;
    v.name = name;
    v.kind = ValueKind::DWord;
    // Negative numbers keep their bits: -1 is stored as dword:ffffffff.
    v.number = static_cast<uint32_t>(value);
    WriteValue(std::move(v));
}

bool TRegistry::DeleteValue(const std::string& name)
{
    lastError_.clear();
    // Returns false without a message when no key is open or the key is read-only.
    if (!open_ || readOnly_)
        return false;
    return ModifyHive(
        HiveFile(root_), RootName(root_), NewFileMode(root_),
        [&](Hive& hive, std::string& error) {
            HiveKey* key = hive.Find(current_);
            // A missing key and a missing value give the same refusal.
            if (key && key->RemoveValue(name))
                return Change::Made;
            error = "the value " + name + " does not exist";
            return Change::Refused;
        },
        lastError_);
}

std::vector<std::string> TRegistry::GetValueNames()
{
    std::vector<std::string> names;
    if (!open_)
        return names;
    Loaded loaded = LoadHive(HiveFile(root_), RootName(root_));
    lastError_ = loaded.error;
    // Empty when the hive or the current key cannot be found; names come in the order the values
    // were added, with "" for the default value.
    if (const HiveKey* key = loaded.hive ? loaded.hive->Find(current_) : nullptr)
        for (const auto& value : key->values())
            names.push_back(value.name);
    return names;
}

std::vector<std::string> TRegistry::GetKeyNames()
{
    std::vector<std::string> names;
    if (!open_)
        return names;
    Loaded loaded = LoadHive(HiveFile(root_), RootName(root_));
    lastError_ = loaded.error;
    // Only direct sub-keys, in the order they were added, with their stored spelling.
    if (const HiveKey* key = loaded.hive ? loaded.hive->Find(current_) : nullptr)
        for (const auto& sub : key->subKeys())
            names.push_back(sub->name());
    return names;
}

}  // namespace platform::registry
