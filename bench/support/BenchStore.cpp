/*
 * Helpers for filling bench stores directly with SQL. Exec and Prepare end the process on any
 * SQLite error, and FreshBenchFolder makes an empty per-process folder. TStoreFill opens the four
 * store databases on one session handle and holds one transaction from its constructor until
 * Finish. TNERows adds NE rows through one prepared insert. FillCabinetsStore combines these to
 * write the NEs, a bench NE and the tiles, then stamps the store and commits.
 */
#include "bench/support/BenchStore.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "platform/db/Session.h"

namespace fs = std::filesystem;

namespace kelvo::bench {

// Any failure prints SQLite's message and exits with status 1, so no benchmark goes on to run
// against a half-filled store.
void Exec(sqlite3* db, const std::string& sql)
{
    char* error = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", error ? error : "sqlite error");
        std::exit(1);
    }
}

// A length of -1 makes SQLite read the SQL up to its terminator, and a failed prepare exits like
// Exec does.
sqlite3_stmt* Prepare(sqlite3* db, const char* sql)
{
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
    return stmt;
}

// Returns nullptr when the open fails. The handle SQLite may still have allocated is closed before
// returning.
sqlite3* OpenReadOnly(const std::string& file)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return nullptr;
    }
    return db;
}

fs::path FreshBenchFolder(const std::string& name)
{
    // The process id keeps concurrent bench runs apart, and any folder left under the same name is
    // removed before it is made again.
    const fs::path root = fs::temp_directory_path() / ("kelvo-" + name + "-bench-" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    return root;
}

void OpenFillSession(platform::db::TSession& session, const std::string& root)
{
    session.SetInstallRoot(root);
    session.SetPrivateDir(root + "/private-fill");
}

TStoreFill::TStoreFill(platform::db::TSession& session)
{
    for (const char* alias : {"KelvoCabinets", "KelvoFields", "KelvoMisc", "KelvoDesktop"})
        session.OpenDatabase(alias);
    db_ = session.Handle();
    Exec("BEGIN");
}

void TStoreFill::Finish(int timeStamp)
{
    // The time stamp is written inside the open transaction, and COMMIT then makes the whole fill
    // visible at once.
    Exec("UPDATE \"KelvoMisc\".\"Misc\" SET \"TimeStamp\" = " + std::to_string(timeStamp));
    Exec("COMMIT");
}

// start_time 45000, stop_time 0, Published 1, Locked 0 and CabPosition 0 are fixed for every NE,
// while id, name, level and parent are bound per row.
TNERows::TNERows(sqlite3* db)
    : insert_(Prepare(db, "INSERT INTO \"KelvoCabinets\".\"Address\" (\"ID\",\"start_time\",\"stop_time\","
                          "\"ne_long_name\",\"Published\",\"level\",\"Locked\",\"Parent_Id\",\"CabPosition\") "
                          "VALUES (?,45000,0,?,1,?,0,?,0)"))
{
}

TNERows::~TNERows() { sqlite3_finalize(insert_); }

void TNERows::Add(int id, const std::string& name, int level, int parent)
{
    sqlite3_bind_int(insert_, 1, id);
    // SQLITE_TRANSIENT copies the name, since the caller's string need not outlive the step.
    sqlite3_bind_text(insert_, 2, name.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(insert_, 3, level);
    sqlite3_bind_int(insert_, 4, parent);
    sqlite3_step(insert_);
    sqlite3_reset(insert_);
}

void FillCabinetsStore(const std::string& root, int nes, int tiles)
{
    platform::db::TSession session;
    OpenFillSession(session, root);
    TStoreFill fill(session);
    sqlite3* db = fill.Db();
    {
        TNERows rows(db);
        for (int id = 1; id <= nes; ++id) {
            // Ids 1..10 are level-0 rows with parent 0. Ids 11..20 get parent 1 + id % 10, so 13
            // goes under 4, and later ids go under id - 10, so 37 goes under 27. Levels above 10
            // are 1 + id % 6, so 13 is level 2.
            const int level = id <= 10 ? 0 : 1 + (id % 6);
            const int parent = id <= 10 ? 0 : (id <= 20 ? 1 + id % 10 : id - 10);
            rows.Add(id, "NE " + std::to_string(id), level, parent);
        }
        // The first cabinet is the user's own, with the bench under it, as
        // the program keeps them: a start finds nothing to repair.
        rows.Add(nes + tiles + 1, "My Bench", 1, 1);
    }
    fill.Exec("UPDATE \"KelvoCabinets\".\"Address\" SET \"ne_long_name\" = 'My Knowledge Elements', \"Locked\" = 1 "
              "WHERE \"ID\" = 1");
    // Tiles take ids nes+1 .. nes+tiles, so the bench NE's id nes + tiles + 1 lies past every NE
    // and tile.
    fill.Exec("UPDATE \"KelvoCabinets\".\"Address\" SET \"Locked\" = 1 WHERE \"ID\" = " + std::to_string(nes + tiles + 1));
    sqlite3_stmt* tile = Prepare(db,
                                 "INSERT INTO \"KelvoCabinets\".\"Address_File_Association\" (\"ID\",\"Parent_id\","
                                 "\"start_time\",\"stop_time\",\"file_long_name\",\"file_path\",\"Published\","
                                 "\"file_type\",\"Order\",\"SharedFields\") VALUES (?,?,45000,0,?,'/docs/',1,?,?,0)");
    for (int i = 0; i < tiles; ++i) {
        const bool spillSet = i % 20000 == 19999;
        const std::string name = spillSet ? "Spill lines " + std::to_string(i / 20000 + 1)
                                          : "Document " + std::to_string(i) + ".doc";
        sqlite3_bind_int(tile, 1, nes + 1 + i);
        // Tiles are dealt round-robin over the NEs with order 1 + i / nes. With 10,000 NEs and
        // 100,000 tiles, each NE gets 10 tiles with orders 1..10.
        sqlite3_bind_int(tile, 2, 1 + i % nes);
        sqlite3_bind_text(tile, 3, name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(tile, 4, spillSet ? 40 : 7);
        sqlite3_bind_int(tile, 5, 1 + i / nes);
        sqlite3_step(tile);
        sqlite3_reset(tile);
    }
    sqlite3_finalize(tile);
    // The time stamp nes + tiles + 2 is one past the bench NE's id, the highest id written.
    fill.Finish(nes + tiles + 2);
}

}  // namespace kelvo::bench
