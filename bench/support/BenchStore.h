#pragma once
// What the benchmarks that fill a large store share: a fresh temp folder per
// run, the store's four databases opened and filled in one transaction
// through raw SQLite (much faster than the data module), and NE rows.

#include <filesystem>
#include <string>

#include <sqlite3.h>

namespace platform::db {
class TSession;
}

namespace kelvo::bench {

// Runs SQL on the store; a failure ends the benchmark run with SQLite's message.
void Exec(sqlite3* db, const std::string& sql);
// A statement of the SQL; a failure ends the run as Exec does.
sqlite3_stmt* Prepare(sqlite3* db, const char* sql);

// The database file opened for reading only, or none when it cannot be.
sqlite3* OpenReadOnly(const std::string& file);

// The folder "kelvo-<name>-bench-<pid>" in the temp folder, emptied and made.
std::filesystem::path FreshBenchFolder(const std::string& name);

// The store's databases of a session, opened and filled in one transaction:
// Begin opens them and begins it, Finish stamps the store (Misc's TimeStamp,
// which later record ids follow) and commits.
class TStoreFill {
public:
    explicit TStoreFill(platform::db::TSession& session);
    TStoreFill(const TStoreFill&) = delete;
    TStoreFill& operator=(const TStoreFill&) = delete;

    sqlite3* Db() const { return db_; }
    void Exec(const std::string& sql) const { bench::Exec(db_, sql); }
    void Finish(int timeStamp);

private:
    sqlite3* db_;
};

// A session on the store of `root` with its own private folder for the filling.
void OpenFillSession(platform::db::TSession& session, const std::string& root);

// NE rows of the Address table: live since 45000, published, not locked.
class TNERows {
public:
    explicit TNERows(sqlite3* db);
    ~TNERows();
    TNERows(const TNERows&) = delete;
    TNERows& operator=(const TNERows&) = delete;

    void Add(int id, const std::string& name, int level, int parent);

private:
    sqlite3_stmt* insert_;
};

// Fills the store of `root` (its install root) with ten cabinets of `nes` NEs
// in all (the first "My Knowledge Elements" with its "My Bench") and `tiles`
// document tiles spread over the NEs, one in every 20,000 a saved spill
// configuration; the rows go in through the store's own schema.
void FillCabinetsStore(const std::string& root, int nes, int tiles);

}  // namespace kelvo::bench
