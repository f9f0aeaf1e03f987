#include "platform/db/ReadOnlyDatabase.h"

#include <sqlite3.h>

#include "platform/db/DatabaseError.h"

namespace platform::db {

namespace {

// A reader waits this long for a writer that is recovering the log; in WAL
// mode readers and writers do not block each other otherwise.
constexpr int kReaderBusyTimeoutMs = 2000;

}  // namespace

TReadOnlyDatabase::TReadOnlyDatabase(const std::string& fileName) : fileName_(fileName)
{
    const std::string context = "Cannot open " + fileName + " for reading";
    if (sqlite3_open_v2(fileName.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        const std::string message = context + ": " + (db_ ? sqlite3_errmsg(db_) : "out of memory");
        sqlite3_close(db_);
        db_ = nullptr;
        throw EDatabaseError(message);
    }
    sqlite3_busy_timeout(db_, kReaderBusyTimeoutMs);
    // Opening is lazy: read the schema now, so that a file that is no database fails here.
    try {
        sql::Exec(db_, "SELECT count(*) FROM sqlite_schema", context);
    } catch (...) {
        sqlite3_close(db_);
        db_ = nullptr;
        throw;
    }
}

TReadOnlyDatabase::~TReadOnlyDatabase() { sqlite3_close(db_); }

TReadQuery::TReadQuery(TReadOnlyDatabase& database, const std::string& sqlText)
    : statement_(database.Handle(), sqlText, "Cannot read " + database.FileName()),
      context_("Cannot read " + database.FileName())
{
}

bool TReadQuery::Step() { return statement_.Step(context_); }

int64_t TReadQuery::Int(int column) const { return sqlite3_column_int64(statement_.Handle(), column); }

double TReadQuery::Float(int column) const { return sqlite3_column_double(statement_.Handle(), column); }

std::string_view TReadQuery::Text(int column) const
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_.Handle(), column));
    if (!text)
        return {};
    return {text, static_cast<size_t>(sqlite3_column_bytes(statement_.Handle(), column))};
}

}  // namespace platform::db
