#pragma once
// TSession: the database session of one process. It holds one SQLite
// connection to which each alias's file is attached under the alias's name
// when first used, so that one transaction covers every file and a rollback
// undoes a cascade across databases. It finds the alias folders, creates
// the schema of a new database, keeps the lock files of tables in the
// engine's private folder, and counts the changes made through its tables so
// that cursors know when their cached rows are stale.
//
// Every post and delete outside a transaction is committed at once (WAL
// mode), and copies of the program that touch the same file wait for each
// other (busy timeout) instead of failing. The session must outlive its
// tables and databases; it closes tables still open when it ends.
//
// TDatabase: a named database component ("KelvoDekstop") bound to an alias
// ("KelvoDesktop"); a table's DatabaseName may name either.
// TTransaction: a scope that rolls back unless committed.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/db/Sql.h"

struct sqlite3;

namespace platform::db {

class TTable;
class TDatabase;

class TSession {
public:
    TSession();
    ~TSession();
    TSession(const TSession&) = delete;
    TSession& operator=(const TSession&) = delete;

    // --- Aliases and their files ---

    // The install root; aliases that aliases.ini does not place live in
    // "<install root>/Data/Tables".
    void SetInstallRoot(std::string folder) { installRoot_ = std::move(folder); }
    const std::string& InstallRoot() const { return installRoot_; }
    // "$XDG_CONFIG_HOME/Quillmar Inc/aliases.ini".
    static std::string AliasFileName();
    // The folder of an alias: its "Path" in aliases.ini, else the install
    // root's "Data/Tables". Throws EDatabaseError for an unknown alias, a
    // relative path in the file, or no folder at all.
    std::string AliasFolder(std::string_view alias) const;
    // "<alias folder>/<alias>.db".
    std::string DatabaseFileName(std::string_view alias) const;

    // Attaches the alias's file (creating folder, file and missing tables,
    // columns, indexes and first rows); nothing when already open. Throws
    // EDatabaseError when the file cannot be opened or is not a database.
    // Not allowed inside a transaction.
    void OpenDatabase(std::string_view alias);
    bool DatabaseOpen(std::string_view alias) const;
    // What opening the files found damaged, one line each: a table missing
    // from an existing file (made anew, empty) and rows whose key is not a
    // number. A new file is made in silence.
    const std::vector<std::string>& DamageFound() const { return damage_; }
    // Aliases whose file could be opened for reading only.
    std::vector<std::string> ReadOnlyDatabases() const;
    // The alias a table's DatabaseName stands for: a TDatabase of that
    // database name, else an alias of that name. Throws EDatabaseError.
    std::string ResolveDatabaseName(std::string_view databaseName) const;

    // --- The engine's private folder and its lock files ---

    // Defaults to platform::paths::EnginePrivateFolder().
    void SetPrivateDir(std::string folder) { privateDir_ = std::move(folder); }
    // The private folder, created when missing; throws EDatabaseError when it cannot be had.
    std::string PrivateDir() const;
    // Removes the lock files this layer made in the private folder that no
    // process holds any more. False, with `error` set, when the folder cannot
    // be had or a stale lock file cannot be removed.
    bool RemoveStaleLockFiles(std::string* error = nullptr) const;

    // --- Transactions (nestable; the outermost one takes the write lock at once) ---

    void StartTransaction();
    void Commit();
    void Rollback();
    bool InTransaction() const { return depth_ > 0; }
    int TransactionDepth() const { return depth_; }
    // Called once the outermost transaction has ended: committed (true) or
    // rolled back (false). It may start transactions of its own, and must
    // not throw.
    void SetTransactionEnded(std::function<void(bool committed)> handler) { transactionEnded_ = std::move(handler); }

    // --- For the layer's tables ---

    sqlite3* Handle() const { return db_; }
    // The change counter of a table, bumped by every write through this
    // session's tables; the pointer stays valid for the session's life.
    uint64_t* ChangeCounter(const std::string& alias, const std::string& table);
    // Bumped by every rollback: every cursor's cache is stale then.
    uint64_t Epoch() const { return epoch_; }
    // SQLite's data_version of an attached alias: changes when another
    // connection commits to its file.
    int64_t DataVersion(const std::string& alias);

    // Takes the table's lock for this process: shared, or exclusive for an
    // exclusive open. Throws EDatabaseError when another process holds it in
    // a way that conflicts.
    void AcquireTableLock(const std::string& alias, const std::string& table, bool exclusive);
    void ReleaseTableLock(const std::string& alias, const std::string& table, bool exclusive);

    void RegisterTable(TTable* table) { tables_.insert(table); }
    void UnregisterTable(TTable* table) { tables_.erase(table); }
    void RegisterDatabase(TDatabase* database) { databases_.push_back(database); }
    void UnregisterDatabase(TDatabase* database);

private:
    struct HeldLock {
        int fd = -1;
        bool exclusive = false;
        int users = 0;
        std::string path;
    };

    // Where an alias's file lies, as last worked out, with what it was
    // worked out from (the install root and the text of aliases.ini). Opening a store asks once for every table; the answer is worked
    // out again only when one of them has changed.
    struct AliasPlace {
        std::string source;
        std::string folder;
        // The database file's path with its links resolved, for lock names.
        std::string canonicalFile;
    };

    void CreateSchema(const std::string& alias, const std::string& file, bool existed, const std::string& context);
    std::string LockFileName(const std::string& alias, const std::string& table) const;
    const AliasPlace& Place(const std::string& canonicalAlias) const;
    std::string PlaceSource() const;

    sqlite3* db_ = nullptr;
    std::string installRoot_;
    std::string privateDir_;
    std::set<std::string> attached_;
    std::vector<std::string> damage_;
    int depth_ = 0;
    uint64_t epoch_ = 0;
    std::unordered_map<std::string, uint64_t> counters_;
    std::map<std::string, sql::Statement> dataVersion_;
    std::map<std::string, HeldLock> locks_;
    mutable std::map<std::string, AliasPlace> places_;
    std::set<TTable*> tables_;
    std::vector<TDatabase*> databases_;
    std::function<void(bool)> transactionEnded_;

    void TransactionEnded(bool committed)
    {
        if (transactionEnded_)
            transactionEnded_(committed);
    }
};

class TDatabase {
public:
    TDatabase(TSession& session, std::string databaseName, std::string aliasName);
    ~TDatabase();
    TDatabase(const TDatabase&) = delete;
    TDatabase& operator=(const TDatabase&) = delete;

    const std::string& DatabaseName() const { return databaseName_; }
    const std::string& AliasName() const { return aliasName_; }
    // Opens the alias's file (see TSession::OpenDatabase).
    void Open() { session_.OpenDatabase(aliasName_); }
    bool Connected() const { return session_.DatabaseOpen(aliasName_); }
    TSession& Session() const { return session_; }

private:
    TSession& session_;
    std::string databaseName_;
    std::string aliasName_;
};

class TTransaction {
public:
    explicit TTransaction(TSession& session) : session_(session) { session_.StartTransaction(); }
    ~TTransaction();
    TTransaction(const TTransaction&) = delete;
    TTransaction& operator=(const TTransaction&) = delete;

    void Commit();

private:
    TSession& session_;
    bool done_ = false;
};

}  // namespace platform::db
