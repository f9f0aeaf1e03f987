/*
 * Builds the fixtures of the database tests. Store points a session at a temp folder and opens
 * tables on it, Query and Dump read database files through plain read-only SQLite, and AppendTile
 * posts one tile row. Child starts db_test_helper in its constructor with pipes on the helper's
 * standard input and output. ReadLine and WriteLine exchange lines with it, CloseInput ends its
 * input, and Wait or the destructor reaps it.
 */
#include "platform/db/tests/DbTestSupport.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cerrno>
#include <csignal>
#include <filesystem>
#include <stdexcept>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// Passed to posix_spawn so the helper inherits this process's environment.
extern char** environ;

namespace kelvo::dbtest {

using platform::db::TTable;
using platform::db::TValue;

// Members initialise in declaration order, so dir exists before installRoot and privateDir are
// built from its path.
Store::Store() : installRoot(dir.str() + "/root"), privateDir(dir.str() + "/private")
{
    session.SetInstallRoot(installRoot);
    session.SetPrivateDir(privateDir);
}

std::unique_ptr<TTable> Store::Open(const std::string& alias, const std::string& table, const std::string& index)
{
    auto t = std::make_unique<TTable>(session);
    t->SetDatabaseName(alias);
    t->SetTableName(table);
    t->SetIndexName(index);
    t->Open();
    return t;
}

std::vector<std::string> Query(const std::string& file, const std::string& sqlText)
{
    sqlite3* db = nullptr;
    // sqlite3_open_v2 can return a handle even when it fails, so it is closed before the throw.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        throw std::runtime_error("cannot open " + file);
    }
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sqlText.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
        const std::string message = sqlite3_errmsg(db);
        sqlite3_close(db);
        throw std::runtime_error(message);
    }
    std::vector<std::string> rows;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        std::string row;
        for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
            if (i)
                row += "|";
            const auto* text = sqlite3_column_text(stmt, i);
            // SQL NULL columns read as "<null>", so a row with an empty middle value reads like
            // "1|<null>|x".
            row += text ? reinterpret_cast<const char*>(text) : "<null>";
        }
        rows.push_back(row);
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return rows;
}

std::vector<std::string> Dump(const std::string& file, const std::string& table)
{
    return Query(file, "SELECT * FROM \"" + table + "\" ORDER BY rowid");
}

void AppendTile(TTable& tiles, const TValue& parent, const TValue& id, int fileId, const std::string& name)
{
    tiles.Append();
    tiles.FieldByName("Parent_id").SetValue(parent);
    tiles.FieldByName("ID").SetValue(id);
    tiles.FieldByName("file_id").SetAsInteger(fileId);
    tiles.FieldByName("file_long_name").SetAsString(name);
    tiles.FieldByName("Published").SetAsBoolean(true);
    tiles.FieldByName("SharedFields").SetAsBoolean(false);
    tiles.Post();
}

// --- Child ---

Child::Child(const Store& store, const std::vector<std::string>& args)
{
    // Looks for the helper next to this test's own executable, found through /proc/self/exe.
    const std::string helper =
        (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "db_test_helper").string();
    std::vector<std::string> all{helper, store.installRoot, store.privateDir};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    // Both pipes are close-on-exec, so the child keeps only the two ends copied by dup2 onto its
    // descriptors 0 and 1, since dup2 clears the flag on the copies.
    int toChild[2], fromChild[2];
    if (pipe2(toChild, O_CLOEXEC) != 0 || pipe2(fromChild, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
    const int rc = posix_spawn(&pid_, helper.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(toChild[0]);
    ::close(fromChild[1]);
    in_ = toChild[1];
    out_ = fromChild[0];
    if (rc != 0) {
        pid_ = -1;
        throw std::runtime_error("cannot start " + helper);
    }
}

// Kills before waiting, so a child still blocked on its input cannot stall the destructor.
Child::~Child()
{
    if (pid_ > 0) {
        Kill();
        Wait();
    }
    if (in_ >= 0)
        ::close(in_);
    if (out_ >= 0)
        ::close(out_);
}

// Returns a buffered line when one is complete. Otherwise it polls out_ for up to 120000 ms, reads
// up to 4096 bytes and looks again. At end of file it returns whatever partial text remains, ""
// when none, and it retries on EINTR.
std::string Child::ReadLine()
{
    for (;;) {
        const size_t nl = buffer_.find('\n');
        if (nl != std::string::npos) {
            std::string line = buffer_.substr(0, nl);
            buffer_.erase(0, nl + 1);
            return line;
        }
        pollfd p{out_, POLLIN, 0};
        const int ready = ::poll(&p, 1, 120000);
        if (ready < 0 && errno == EINTR)
            continue;
        // Zero means the wait timed out and a negative value other than EINTR means poll failed;
        // both throw.
        if (ready <= 0)
            throw std::runtime_error("the helper process did not answer in time");
        char chunk[4096];
        const ssize_t n = ::read(out_, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            std::string rest;
            rest.swap(buffer_);
            return rest;
        }
        buffer_.append(chunk, static_cast<size_t>(n));
    }
}

void Child::WriteLine(const std::string& line)
{
    const std::string text = line + "\n";
    // One write call; writing fewer bytes than the line holds counts as failure.
    if (::write(in_, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
        throw std::runtime_error("cannot write to the helper process");
}

// Closing in_ gives the child end of file on its standard input, which a "hold" child waits for
// before exiting.
void Child::CloseInput()
{
    if (in_ >= 0)
        ::close(in_);
    in_ = -1;
}

// waitpid is retried on EINTR. pid_ is then set to -1, so a second Wait returns -1 at once, and a
// child ended by a signal also yields -1.
int Child::Wait()
{
    if (pid_ <= 0)
        return -1;
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Sends SIGKILL only; Wait must still follow to reap the process.
void Child::Kill()
{
    if (pid_ > 0)
        ::kill(pid_, SIGKILL);
}

}  // namespace kelvo::dbtest
