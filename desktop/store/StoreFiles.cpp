#include "desktop/store/StoreFiles.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "platform/db/DatabaseError.h"
#include "platform/db/Session.h"
#include "platform/paths/Paths.h"

namespace {

// The four files of a store, by alias.
constexpr const char* kStoreAliases[] = {"KelvoCabinets", "KelvoFields", "KelvoMisc", "KelvoDesktop"};

enum class StoreFileState { Missing, Empty, HoldsData };

StoreFileState StateOf(const std::string& file)
{
    std::error_code error;
    const auto status = std::filesystem::status(file, error);
    if (status.type() == std::filesystem::file_type::not_found)
        return StoreFileState::Missing;
    if (error || !std::filesystem::is_regular_file(status))
        return StoreFileState::HoldsData;  // whatever it is, opening it says what is wrong
    const auto size = std::filesystem::file_size(file, error);
    return !error && size == 0 ? StoreFileState::Empty : StoreFileState::HoldsData;
}

// An exclusive lock on a file of the engine's private folder, taken in turns
// by the copies of the program of this user; released when it goes (or the
// process ends).
class OpeningLock {
public:
    explicit OpeningLock(const std::string& file)
    {
        fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd_ < 0)
            throw platform::db::EDatabaseError("Cannot open the lock file " + file + ": " + std::strerror(errno));
        // A copy makes a new store in well under a second; one that holds the
        // lock far longer has hung, and this copy says so rather than wait on.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            if (errno != EWOULDBLOCK && errno != EINTR) {
                const int error = errno;
                ::close(fd_);
                throw platform::db::EDatabaseError("Cannot lock " + file + ": " + std::strerror(error));
            }
            if (std::chrono::steady_clock::now() > deadline) {
                ::close(fd_);
                throw platform::db::EDatabaseError("Another copy of the Kelvo Desktop has been opening the store for a "
                                                   "minute (it holds " + file + ")");
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    ~OpeningLock() { ::close(fd_); }
    OpeningLock(const OpeningLock&) = delete;
    OpeningLock& operator=(const OpeningLock&) = delete;

private:
    int fd_ = -1;
};

}  // namespace

void OpenStoreFiles(platform::db::TSession& session)
{
    const OpeningLock lock(platform::paths::Join(session.PrivateDir(), "store-opening.lock"));
    struct StoreFile {
        std::string alias;
        std::string file;
        StoreFileState state;
    };
    std::vector<StoreFile> files;
    bool anyData = false;
    for (const char* alias : kStoreAliases) {
        const std::string file = session.DatabaseFileName(alias);
        files.push_back({alias, file, StateOf(file)});
        anyData = anyData || files.back().state == StoreFileState::HoldsData;
    }
    if (anyData) {
        const std::string shared = platform::paths::FolderOf(files.front().file);
        std::string text;
        for (const StoreFile& f : files) {
            if (f.state == StoreFileState::HoldsData)
                continue;
            // A copy's own desk tables beside a shared store start new.
            if (f.state == StoreFileState::Missing && f.alias == "KelvoDesktop"
                && platform::paths::FolderOf(f.file) != shared)
                continue;
            text += (text.empty() ? "" : "\r") + std::string("The store file ") + f.file
                    + (f.state == StoreFileState::Empty ? " is empty (0 bytes)" : " is missing") + ".";
        }
        if (!text.empty())
            throw platform::db::EDatabaseError(
                text + "\rThe other store files hold data: a file made anew in its place would lose what it held and "
                       "could hand out ids already in use, so nothing was changed. Put the file back from a backup, or "
                       "move all four store files away to start a new store.");
    }
    for (const char* alias : kStoreAliases)
        session.OpenDatabase(alias);
}

