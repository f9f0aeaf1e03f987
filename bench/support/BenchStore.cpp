#include "bench/support/BenchStore.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "platform/db/Session.h"

namespace fs = std::filesystem;

namespace kelvo::bench {

void Exec(sqlite3* db, const std::string& sql)
{
    char* error = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", error ? error : "sqlite error");
        std::exit(1);
    }
}

sqlite3_stmt* Prepare(sqlite3* db, const char* sql)
{
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", sqlite3_errmsg(db));
        std::exit(1);
    }
    return stmt;
}

fs::path FreshBenchFolder(const std::string& name)
{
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
    Exec("UPDATE \"KelvoMisc\".\"Misc\" SET \"TimeStamp\" = " + std::to_string(timeStamp));
    Exec("COMMIT");
}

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
    sqlite3_bind_text(insert_, 2, name.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(insert_, 3, level);
    sqlite3_bind_int(insert_, 4, parent);
    sqlite3_step(insert_);
    sqlite3_reset(insert_);
}

}  // namespace kelvo::bench
