/*
 * Runs one SQLite connection whose in-memory main database has each alias's file attached on first
 * use, so a single transaction spans every file. Alias folders come from aliases.ini or the
 * install root and are cached against the exact text they were worked out from. Opening a file
 * builds its missing tables, columns and indexes, reports damage, and seeds empty tables, all
 * inside one immediate transaction. Transactions nest through savepoints named by depth; every
 * rollback bumps epoch_, and the handler runs whenever the outermost transaction ends. TDatabase
 * registers with the session for name lookup, and TTransaction rolls back unless its Commit
 * returned.
 */
#include "platform/db/Session.h"

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include <fcntl.h>
#include <unistd.h>

#include "platform/db/DatabaseError.h"
#include "platform/db/Schema.h"
#include "platform/db/Table.h"
#include "platform/ini/IniFile.h"
#include "platform/paths/Paths.h"

namespace platform::db {
namespace {

using sql::Quote;

// How long a copy of the program waits for another one's write to finish.
constexpr int kWriterBusyTimeoutMs = 30000;

// Every name in fields must be a field of def; matching ignores case, but the def's own spelling
// is quoted, so a list naming "id" yields the quoted "ID".
std::string ColumnList(const TTableDef& def, const std::vector<std::string>& fields)
{
    std::string out;
    for (const auto& f : fields) {
        if (!out.empty())
            out += ",";
        out += Quote(def.fields[static_cast<size_t>(def.FieldIndex(f))].name);
    }
    return out;
}

}  // namespace

TSession::TSession()
{
    // SQLITE_OPEN_NOMUTEX puts the connection in multi-thread mode, so it must never be used by
    // two threads at once.
    if (sqlite3_open_v2(":memory:", &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr)
        != SQLITE_OK) {
        // A failed open can still hand back a handle that carries the error text, and it must be
        // closed; a null handle means SQLite could not allocate one.
        const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        throw EDatabaseError("Cannot start the database session: " + message);
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, kWriterBusyTimeoutMs);
}

TSession::~TSession()
{
    // Close and DetachSession may unregister the table from tables_, so the loop walks a copy.
    const std::set<TTable*> open = tables_;
    for (TTable* table : open) {
        // A destructor must not throw, so a table that fails to close is still detached.
        try {
            table->Close();
        } catch (...) {
        }
        table->DetachSession();
    }
    // An outer transaction still open at this point is undone rather than left for the engine.
    if (depth_ > 0 && !sqlite3_get_autocommit(db_))
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    // The cached data_version statements are dropped while the connection still exists.
    dataVersion_.clear();
    // Closing each descriptor gives up this process's table locks.
    for (auto& [key, lock] : locks_)
        ::close(lock.fd);
    sqlite3_close_v2(db_);
}

std::string TSession::AliasFileName()
{
    return platform::paths::Join(platform::paths::MakerConfigFolder(), "aliases.ini");
}

std::string TSession::PlaceSource() const
{
    // The install root and the whole of aliases.ini (a few lines): a file
    // rewritten within the file system's time stamp granularity still counts
    // as changed.
    std::string source = installRoot_ + '\0';
    const int fd = ::open(AliasFileName().c_str(), O_RDONLY | O_CLOEXEC);
    // With no readable aliases.ini the source is the root alone; a later file then counts as a
    // change.
    if (fd < 0)
        return source;
    char buffer[4096];
    ssize_t got = 0;
    while ((got = ::read(fd, buffer, sizeof buffer)) > 0)
        source.append(buffer, static_cast<size_t>(got));
    ::close(fd);
    return source;
}

// A cached place is reused only when root and ini text match exactly; otherwise it is recomputed.
// places_ is mutable so this const lookup can update the cache.
const TSession::AliasPlace& TSession::Place(const std::string& canonical) const
{
    std::string source = PlaceSource();
    if (auto it = places_.find(canonical); it != places_.end() && it->second.source == source)
        return it->second;
    AliasPlace place;
    place.source = std::move(source);
    const std::string file = AliasFileName();
    const std::string path = platform::ini::TIniFile(file).ReadString(canonical, "Path", "");
    if (!path.empty()) {
        // A Path of "/srv/kelvo/" gives the folder "/srv/kelvo" and the file
        // "/srv/kelvo/KelvoDesktop.db".
        if (path.front() != '/')
            throw EDatabaseError("The folder of alias " + canonical + " in " + file
                                 + " is not an absolute path: " + path);
        place.folder = platform::paths::WithoutSep(path);
    } else {
        if (installRoot_.empty())
            throw EDatabaseError("No folder for alias " + canonical + ": " + file
                                 + " gives no Path and no install root is set");
        const std::string root = std::filesystem::absolute(installRoot_).lexically_normal().string();
        place.folder =
            platform::paths::ResolveNoCase(platform::paths::Join(platform::paths::WithoutSep(root), "Data/Tables"));
    }
    place.canonicalFile = platform::paths::Join(place.folder, canonical + ".db");
    std::error_code ec;
    // If resolving links fails, the plain joined path stays as the lock name.
    const auto resolved = std::filesystem::weakly_canonical(place.canonicalFile, ec);
    if (!ec)
        place.canonicalFile = resolved.string();
    return places_[canonical] = std::move(place);
}

std::string TSession::AliasFolder(std::string_view alias) const
{
    const std::string canonical = CanonicalAlias(alias);
    if (canonical.empty())
        throw EDatabaseError("Unknown database alias: " + std::string(alias));
    return Place(canonical).folder;
}

std::string TSession::DatabaseFileName(std::string_view alias) const
{
    // An unknown alias throws inside AliasFolder before the second CanonicalAlias call could
    // return "".
    return platform::paths::Join(AliasFolder(alias), CanonicalAlias(alias) + ".db");
}

bool TSession::DatabaseOpen(std::string_view alias) const { return attached_.count(CanonicalAlias(alias)) > 0; }

void TSession::OpenDatabase(std::string_view alias)
{
    const std::string canonical = CanonicalAlias(alias);
    if (canonical.empty())
        throw EDatabaseError("Unknown database alias: " + std::string(alias));
    if (attached_.count(canonical))
        return;
    // SQLite refuses ATTACH inside a transaction.
    if (depth_ > 0)
        throw EDatabaseError("Cannot open database " + canonical + " inside a transaction");
    const std::string folder = AliasFolder(canonical);
    if (!platform::paths::CreateFolders(folder))
        throw EDatabaseError("Cannot create the folder " + folder + " of database " + canonical);
    const std::string file = platform::paths::Join(folder, canonical + ".db");
    const std::string context = "Cannot open database " + canonical + " (" + file + ")";
    std::error_code sizeError;
    // A missing or zero-length file counts as new, so its tables are made without being reported
    // as damage.
    const bool existed = std::filesystem::file_size(file, sizeError) > 0 && !sizeError;
    {
        // The file path goes in as a bound parameter; only the schema's alias name is spliced into
        // the SQL.
        sql::Statement attach(db_, "ATTACH ?1 AS " + Quote(canonical), context);
        attach.Bind(1, TValue(file));
        sql::ResetOnExit reset(attach);
        attach.Step(context);
    }
    // Whatever fails after ATTACH detaches the file again. attached_ is set only on success, so a
    // later call starts over.
    try {
        const std::string q = Quote(canonical);
        sql::Exec(db_, "PRAGMA " + q + ".journal_mode=WAL", context);
        sql::Exec(db_, "PRAGMA " + q + ".synchronous=NORMAL", context);
        CreateSchema(canonical, file, existed, context);
    } catch (...) {
        sqlite3_exec(db_, ("DETACH " + Quote(canonical)).c_str(), nullptr, nullptr, nullptr);
        throw;
    }
    attached_.insert(canonical);
}

std::vector<std::string> TSession::ReadOnlyDatabases() const
{
    std::vector<std::string> aliases;
    // sqlite3_db_readonly gives 1 for read-only, 0 for writable, and -1 for an unknown schema
    // name.
    for (const auto& alias : attached_)
        if (sqlite3_db_readonly(db_, alias.c_str()) == 1)
            aliases.push_back(alias);
    return aliases;
}

void TSession::CreateSchema(const std::string& alias, const std::string& file, bool existed,
                            const std::string& context)
{
    const std::string q = Quote(alias);
    // The write lock is taken before inspecting the file, so a second copy opening the same new
    // file waits on the busy timeout instead of also creating tables.
    sql::Exec(db_, "BEGIN IMMEDIATE", context);
    try {
        std::vector<const TTableDef*> defs;
        for (const TTableDef& def : StoreSchema())
            if (def.alias == alias)
                defs.push_back(&def);

        // What the file holds: the columns of every table ("table\ncolumn",
        // lower case) and the names of its indexes.
        std::set<std::string> columns;
        std::set<std::string> indexes;
        for (const TTableDef* def : defs) {
            // table_info yields no rows for an absent table. Column 1 is the column name, stored
            // as "users\nid" style keys.
            sql::Statement info(db_, "PRAGMA " + q + ".table_info(" + Quote(def->name) + ")", context);
            sql::ResetOnExit reset(info);
            const std::string prefix = platform::paths::LowerAscii(def->name) + '\n';
            while (info.Step(context))
                columns.insert(prefix + platform::paths::LowerAscii(
                                            reinterpret_cast<const char*>(sqlite3_column_text(info.Handle(), 1))));
        }
        {
            sql::Statement names(db_, "SELECT name FROM " + q + ".sqlite_master WHERE type = 'index'", context);
            sql::ResetOnExit reset(names);
            while (names.Step(context))
                indexes.insert(
                    platform::paths::LowerAscii(reinterpret_cast<const char*>(sqlite3_column_text(names.Handle(), 0))));
        }
        // Names are compared in lower case, so an index already present under any casing is not
        // made again.
        const auto createIndex = [&](const std::string& table, const std::string& name, const std::string& list) {
            if (!indexes.count(platform::paths::LowerAscii(name)))
                sql::Exec(db_, "CREATE INDEX IF NOT EXISTS " + q + "." + Quote(name) + " ON " + table + " (" + list + ")",
                          context);
        };

        // What is found damaged, by table, so that it is said in the tables' order.
        std::vector<std::vector<std::string>> damage(defs.size());
        // The counts of rows whose id is not a number, one per table with an id, in one statement.
        std::string idCheck;
        for (size_t t = 0; t < defs.size(); ++t) {
            const TTableDef& d = *defs[t];
            const std::string table = Quote(d.name);
            const std::string prefix = platform::paths::LowerAscii(d.name) + '\n';
            // lower_bound finds the first key not below "users\n". The table is present only if
            // that key starts with the prefix, so "usersx\n…" does not count.
            const bool present = columns.lower_bound(prefix) != columns.end()
                                 && columns.lower_bound(prefix)->compare(0, prefix.size(), prefix) == 0;
            if (!present) {
                if (existed && d.reportMissing)
                    damage[t].push_back("Table " + d.name + " was missing from " + file + " and was made anew, empty");
                // Only names and SQL types go into the file; String size and the required flag are
                // not written.
                std::string create = "CREATE TABLE " + q + "." + table + " (";
                for (size_t i = 0; i < d.fields.size(); ++i)
                    create += (i ? ", " : "") + Quote(d.fields[i].name) + " " + SqlType(d.fields[i].type);
                sql::Exec(db_, create + ")", context);
            } else {
                // A file made by an older version gets the fields it lacks.
                for (const auto& f : d.fields)
                    if (!columns.count(prefix + platform::paths::LowerAscii(f.name)))
                        sql::Exec(db_,
                                  "ALTER TABLE " + q + "." + table + " ADD COLUMN " + Quote(f.name) + " "
                                      + SqlType(f.type),
                                  context);
            }
            // Every index carries the id field last, so that equal keys come in id order.
            const int id = d.IdField();
            bool idIndexed = false;
            for (const auto& index : d.indexes) {
                // An index on {"Name"} in a table with "ID" becomes (Name, ID). The id is appended
                // only when no field spelled exactly like it is already listed.
                std::vector<std::string> fields = index.fields;
                if (id >= 0 && std::find(fields.begin(), fields.end(), d.fields[static_cast<size_t>(id)].name)
                                   == fields.end())
                    fields.push_back(d.fields[static_cast<size_t>(id)].name);
                // An index made of the id alone serves as the id's index; otherwise a "<table>.ID"
                // index is added.
                idIndexed = idIndexed || (id >= 0 && index.fields.size() == 1
                                          && index.fields[0] == d.fields[static_cast<size_t>(id)].name);
                // Index names live in one namespace per file, so the table name is prefixed to
                // keep two tables' "ByName" indexes apart.
                createIndex(table, d.name + "." + index.name, ColumnList(d, fields));
            }
            if (id >= 0 && !idIndexed)
                createIndex(table, d.name + ".ID", Quote(d.fields[static_cast<size_t>(id)].name));
            // Only existing files are checked. In SQLite's ordering, every text and blob value is
            // >= '' and no integer, real or null is. Each SELECT carries its table's position t.
            if (id >= 0 && existed) {
                // Texts sort after every number in the id's index: a short range.
                idCheck += std::string(idCheck.empty() ? "" : " UNION ALL ") + "SELECT " + std::to_string(t)
                           + ", count(*) FROM " + q + "." + table + " WHERE "
                           + Quote(d.fields[static_cast<size_t>(id)].name) + " >= ''";
            }
        }
        if (!idCheck.empty()) {
            sql::Statement bad(db_, idCheck, context);
            sql::ResetOnExit reset(bad);
            // The first column maps each count back to defs; a zero count is not reported.
            while (bad.Step(context)) {
                const auto t = static_cast<size_t>(sqlite3_column_int64(bad.Handle(), 0));
                const TTableDef& d = *defs[t];
                const std::string idName = d.fields[static_cast<size_t>(d.IdField())].name;
                if (const auto n = sqlite3_column_int64(bad.Handle(), 1); n > 0)
                    damage[t].push_back("Table " + d.name + " of " + file + " holds " + std::to_string(n)
                                        + (n == 1 ? " row whose " : " rows whose ") + idName + " is not a number");
            }
        }
        // Lines are joined in schema table order, regardless of the order the union returned them.
        for (const auto& lines : damage)
            damage_.insert(damage_.end(), lines.begin(), lines.end());

        for (const TTableDef* def : defs) {
            const TTableDef& d = *def;
            // A table is seeded whenever it holds no rows, including an existing table found
            // empty.
            if (d.seedRows.empty())
                continue;
            const std::string table = Quote(d.name);
            bool empty;
            {
                sql::Statement count(db_, "SELECT count(*) FROM " + q + "." + table, context);
                sql::ResetOnExit reset(count);
                count.Step(context);
                empty = sqlite3_column_int64(count.Handle(), 0) == 0;
            }
            if (!empty)
                continue;
            for (const auto& row : d.seedRows) {
                std::string names, marks;
                // Each row builds its own statement because rows may name different fields.
                for (size_t i = 0; i < row.size(); ++i) {
                    names += i ? "," : "";
                    names += Quote(row[i].first);
                    marks += i ? ",?" : "?";
                }
                sql::Statement insert(db_, "INSERT INTO " + q + "." + table + " (" + names + ") VALUES (" + marks + ")",
                                      context);
                for (size_t i = 0; i < row.size(); ++i)
                    insert.Bind(static_cast<int>(i + 1), row[i].second);
                sql::ResetOnExit reset(insert);
                insert.Step(context);
            }
        }
        sql::Exec(db_, "COMMIT", context);
    } catch (...) {
        // Some errors make SQLite end the transaction itself; ROLLBACK is issued only while one is
        // still open.
        if (!sqlite3_get_autocommit(db_))
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

std::string TSession::ResolveDatabaseName(std::string_view databaseName) const
{
    // A registered TDatabase name is checked first and the earliest match wins, so a component
    // name shadows an alias spelled the same.
    for (const TDatabase* database : databases_)
        if (platform::paths::EqualNoCase(database->DatabaseName(), databaseName))
            return CanonicalAlias(database->AliasName());
    const std::string alias = CanonicalAlias(databaseName);
    if (alias.empty())
        throw EDatabaseError("Unknown database: " + std::string(databaseName));
    return alias;
}

void TSession::UnregisterDatabase(TDatabase* database)
{
    // Removes every entry of this pointer.
    databases_.erase(std::remove(databases_.begin(), databases_.end(), database), databases_.end());
}

uint64_t* TSession::ChangeCounter(const std::string& alias, const std::string& table)
{
    // unordered_map keeps element addresses across rehashing, so the returned pointer stays valid.
    // Keys are case-exact "alias\ntable".
    return &counters_[alias + '\n' + table];
}

int64_t TSession::DataVersion(const std::string& alias)
{
    // One prepared statement per alias is kept and reset after each step, so every call re-reads
    // the current value.
    auto it = dataVersion_.find(alias);
    if (it == dataVersion_.end())
        it = dataVersion_
                 .emplace(alias, sql::Statement(db_, "PRAGMA " + Quote(alias) + ".data_version",
                                                "Cannot read the state of database " + alias))
                 .first;
    sql::ResetOnExit reset(it->second);
    it->second.Step("Cannot read the state of database " + alias);
    return sqlite3_column_int64(it->second.Handle(), 0);
}

// --- Transactions ---

void TSession::StartTransaction()
{
    // Only the outermost level takes the write lock. At depth 1 the savepoint is kelvo_1, and
    // depth then becomes 2.
    if (depth_ == 0)
        sql::Exec(db_, "BEGIN IMMEDIATE", "Cannot start a transaction");
    else
        sql::Exec(db_, "SAVEPOINT kelvo_" + std::to_string(depth_), "Cannot start a nested transaction");
    ++depth_;
}

void TSession::Commit()
{
    if (depth_ == 0)
        throw EDatabaseError("Commit without a transaction");
    // Autocommit while depth_ > 0 means SQLite already rolled everything back, so all levels are
    // dropped at once.
    if (sqlite3_get_autocommit(db_)) {
        // The engine gave the transaction up after an error; nothing of it stands.
        depth_ = 0;
        ++epoch_;
        TransactionEnded(false);
        throw EDatabaseError("The transaction was rolled back after an error");
    }
    if (depth_ == 1) {
        try {
            sql::Exec(db_, "COMMIT", "Cannot commit the transaction");
        } catch (...) {
            // If COMMIT fails with the transaction still open (busy, for example), depth_ stays,
            // so the caller can retry or roll back.
            if (sqlite3_get_autocommit(db_)) {
                depth_ = 0;
                ++epoch_;
                TransactionEnded(false);
            }
            throw;
        }
        depth_ = 0;
        TransactionEnded(true);
        return;
    }
    // At depth 2 this releases kelvo_1, the name StartTransaction gave it.
    sql::Exec(db_, "RELEASE kelvo_" + std::to_string(depth_ - 1), "Cannot commit the nested transaction");
    --depth_;
}

void TSession::Rollback()
{
    if (depth_ == 0)
        throw EDatabaseError("Rollback without a transaction");
    // Bumped before anything else, so even a nested rollback marks every cursor's cache stale.
    ++epoch_;
    if (depth_ == 1 || sqlite3_get_autocommit(db_)) {
        depth_ = 0;
        if (!sqlite3_get_autocommit(db_))
            sql::Exec(db_, "ROLLBACK", "Cannot roll back the transaction");
        TransactionEnded(false);
        return;
    }
    --depth_;
    const std::string name = "kelvo_" + std::to_string(depth_);
    // ROLLBACK TO leaves the savepoint on the stack; RELEASE removes it. At depth 3 both name
    // kelvo_2.
    sql::Exec(db_, "ROLLBACK TO " + name + "; RELEASE " + name, "Cannot roll back the nested transaction");
}

// --- TDatabase, TTransaction ---

TDatabase::TDatabase(TSession& session, std::string databaseName, std::string aliasName)
    : session_(session), databaseName_(std::move(databaseName)), aliasName_(std::move(aliasName))
{
    // The alias is checked before registering, so a throwing constructor leaves nothing
    // registered.
    if (CanonicalAlias(aliasName_).empty())
        throw EDatabaseError("Unknown database alias: " + aliasName_);
    session_.RegisterDatabase(this);
}

TDatabase::~TDatabase() { session_.UnregisterDatabase(this); }

TTransaction::~TTransaction()
{
    if (done_)
        return;
    // A Commit that threw leaves done_ false, so this runs. When the engine had already ended the
    // transaction, the "without a transaction" error is swallowed here.
    try {
        session_.Rollback();
    } catch (...) {
    }
}

void TTransaction::Commit()
{
    session_.Commit();
    // Set only after the session's Commit returns without throwing.
    done_ = true;
}

}  // namespace platform::db
