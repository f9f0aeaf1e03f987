/*
 * Turns a service and topic into the socket file names servers publish under, and lists the
 * sockets found for them. ServiceKey escapes both names into a case-folded key, or hashes them
 * when the key gets long. Prefix adds "dde_" and a trailing dot to that key. ServerSocketName and
 * FindServerSockets both build on Prefix, so the names one writes are the names the other matches.
 */
#include "platform/dde/DdeProtocol.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/paths/Paths.h"

namespace platform::dde {
namespace {

constexpr std::string_view kPrefix = "dde_";
// Keys longer than this are hashed, so that the whole name stays far below
// the limit of a socket address.
constexpr std::size_t kMaxKey = 60;

// Keeps lower-case letters, digits, '-' and '_'; any other byte becomes '%' plus two upper-case
// hex digits, e.g. "A.b" gives "a%2Eb". Dots are escaped too, so the dots the callers add always
// separate fields.
std::string Escape(std::string_view text)
{
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (char ch : paths::LowerAscii(text)) {
        const auto c = static_cast<unsigned char>(ch);
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_') {
            out.push_back(ch);
        } else {
            out.push_back('%');
            out.push_back(hex[c >> 4]);
            out.push_back(hex[c & 15]);
        }
    }
    return out;
}

std::uint64_t Fnv1a64(std::string_view text)
{
    std::uint64_t h = 14695981039346656037ULL;
    for (char ch : text) {
        h ^= static_cast<unsigned char>(ch);
        h *= 1099511628211ULL;
    }
    return h;
}

// The trailing dot keeps topic "b" from matching sockets of topic "bc".
std::string Prefix(std::string_view service, std::string_view topic)
{
    return std::string(kPrefix) + ServiceKey(service, topic) + ".";
}

}  // namespace

// Without a NUL, find gives npos and the whole text is kept.
std::string_view CutAtNul(std::string_view text)
{
    return text.substr(0, text.find('\0'));
}

// Reply kinds and unknown kinds give false.
bool HasFieldsOf(const Frame& frame)
{
    switch (frame.kind) {
    case kHello:
        return frame.fields.size() == 3;
    case kExecute:
    case kRequest:
        return frame.fields.size() == 1;
    case kPoke:
        return frame.fields.size() == 2;
    default:
        return false;
    }
}

std::string ServiceKey(std::string_view service, std::string_view topic)
{
    std::string key = Escape(service) + "." + Escape(topic);
    // A hashed key starts with "%h", which Escape never produces, since its '%' is always followed
    // by an upper-case hex digit.
    if (key.size() <= kMaxKey)
        return key;
    // The NUL separator keeps ("ab","c") and ("a","bc") from hashing alike.
    const std::string folded = paths::LowerAscii(service) + std::string(1, '\0') + paths::LowerAscii(topic);
    char buf[24];
    std::snprintf(buf, sizeof(buf), "%016llx", static_cast<unsigned long long>(Fnv1a64(folded)));
    return std::string("%h") + buf;
}

std::string ServerSocketName(std::string_view service, std::string_view topic, unsigned serial)
{
    return Prefix(service, topic) + std::to_string(::getpid()) + "." + std::to_string(serial);
}

std::vector<std::string> FindServerSockets(const std::string& folder, std::string_view service,
                                           std::string_view topic)
{
    struct Entry {
        std::string name;
        timespec published;
    };
    const std::string prefix = Prefix(service, topic);
    std::vector<Entry> entries;
    // A folder that cannot be opened yields an empty list.
    if (DIR* dir = ::opendir(folder.c_str())) {
        while (const dirent* e = ::readdir(dir)) {
            const std::string_view name = e->d_name;
            // Requires at least one more dot after the prefix, as in "<pid>.<serial>".
            if (name.size() <= prefix.size() || name.substr(0, prefix.size()) != prefix
                || name.find('.', prefix.size()) == std::string_view::npos)
                continue;
            struct stat st {};
            // lstat does not follow symbolic links, and anything that is not a socket is skipped.
            if (::lstat(paths::Join(folder, name).c_str(), &st) != 0 || !S_ISSOCK(st.st_mode))
                continue;
            entries.push_back({std::string(name), st.st_mtim});
        }
        ::closedir(dir);
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.published.tv_sec != b.published.tv_sec)
            return a.published.tv_sec < b.published.tv_sec;
        if (a.published.tv_nsec != b.published.tv_nsec)
            return a.published.tv_nsec < b.published.tv_nsec;
        // Equal times fall back to the name, so the order is always the same.
        return a.name < b.name;
    });
    std::vector<std::string> names;
    for (auto& e : entries)
        names.push_back(std::move(e.name));
    return names;
}

}  // namespace platform::dde
