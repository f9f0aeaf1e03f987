#include "platform/winmsg/WindowMessages.h"

#include <cstdio>
#include <map>
#include <mutex>
#include <set>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "platform/dde/LocalSocket.h"
#include "platform/paths/Paths.h"

namespace platform::winmsg {
namespace {

constexpr MessageId kSlots = kLastRegisteredMessage - kFirstRegisteredMessage + 1;
constexpr const char* kTableName = "winmsg-names";

struct Registry {
    std::mutex mutex;
    std::map<std::string, MessageId> byName;  // folded name -> id
    std::map<MessageId, std::string> byId;    // id -> name as first given
};

Registry& TheRegistry()
{
    static Registry registry;
    return registry;
}

MessageId HomeSlot(const std::string& folded)
{
    std::uint32_t h = 2166136261u;
    for (char ch : folded) {
        h ^= static_cast<unsigned char>(ch);
        h *= 16777619u;
    }
    return kFirstRegisteredMessage + h % kSlots;
}

MessageId NextSlot(MessageId id)
{
    return id == kLastRegisteredMessage ? kFirstRegisteredMessage : id + 1;
}

// A table line is the id in hex, a blank and the folded name with control
// characters and "%" escaped, so that every name fits on one line.
std::string EscapeName(const std::string& folded)
{
    std::string out;
    for (char ch : folded) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == '%' || c == 0x7F) {
            char buf[4];
            std::snprintf(buf, sizeof(buf), "%%%02X", c);
            out += buf;
        } else {
            out.push_back(ch);
        }
    }
    return out;
}

std::string ReadAll(int fd)
{
    std::string text;
    char buf[8192];
    ssize_t n;
    ::lseek(fd, 0, SEEK_SET);
    while ((n = ::read(fd, buf, sizeof(buf))) > 0)
        text.append(buf, static_cast<std::size_t>(n));
    return text;
}

// The id of the name in the shared table, added when missing; 0 when the
// table cannot be used.
MessageId FromSharedTable(const std::string& folded)
{
    const auto folder = dde::SocketFolder();
    if (!folder)
        return 0;
    dde::Fd fd(::open(paths::Join(*folder, kTableName).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    if (!fd)
        return 0;
    while (::flock(fd.Get(), LOCK_EX) != 0) {
        if (errno != EINTR)
            return 0;
    }
    const std::string escaped = EscapeName(folded);
    const std::string text = ReadAll(fd.Get());
    std::set<MessageId> used;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            break;  // a line cut off by a crash is ignored
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        const auto blank = line.find(' ');
        if (blank == std::string::npos)
            continue;
        const unsigned long id = std::strtoul(line.substr(0, blank).c_str(), nullptr, 16);
        if (id < kFirstRegisteredMessage || id > kLastRegisteredMessage)
            continue;
        if (line.compare(blank + 1, std::string::npos, escaped) == 0)
            return static_cast<MessageId>(id);
        used.insert(static_cast<MessageId>(id));
    }
    if (used.size() >= kSlots)
        return 0;
    MessageId id = HomeSlot(folded);
    while (used.contains(id))
        id = NextSlot(id);
    char hex[8];
    std::snprintf(hex, sizeof(hex), "%04X", id);
    // Appended after a line that a crash may have cut off, on a line of its own.
    std::string line;
    if (!text.empty() && text.back() != '\n')
        line += '\n';
    line.append(hex).append(" ").append(escaped).append("\n");
    if (::lseek(fd.Get(), 0, SEEK_END) < 0
        || ::write(fd.Get(), line.data(), line.size()) != static_cast<ssize_t>(line.size()))
        return 0;
    return id;
}

}  // namespace

MessageId RegisterWindowMessage(std::string_view name)
{
    if (name.empty() || name.size() > kMaxMessageName)
        return 0;
    const std::string folded = paths::LowerAscii(name);
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    if (auto it = registry.byName.find(folded); it != registry.byName.end())
        return it->second;
    MessageId id = FromSharedTable(folded);
    if (id == 0 || registry.byId.contains(id)) {
        // Without the table: the hash slot, kept apart from this process's other names.
        id = HomeSlot(folded);
        for (MessageId tries = 0; registry.byId.contains(id); ++tries) {
            if (tries == kSlots)
                return 0;
            id = NextSlot(id);
        }
    }
    registry.byName.emplace(folded, id);
    registry.byId.emplace(id, std::string(name));
    return id;
}

std::optional<std::string> RegisteredMessageName(MessageId id)
{
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    if (auto it = registry.byId.find(id); it != registry.byId.end())
        return it->second;
    return std::nullopt;
}

}  // namespace platform::winmsg
