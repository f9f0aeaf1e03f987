#pragma once
// TReadOnlyDatabase: a connection of its own to one database file, opened for
// reading only, for work that runs on another thread than the session's (a
// connection is never shared across threads). In WAL mode it reads the last
// committed state while the session goes on writing. TReadQuery steps through
// the rows of one SELECT and hands out column values without copying them.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/db/Sql.h"

struct sqlite3;

namespace platform::db {

class TReadOnlyDatabase {
public:
    // Throws EDatabaseError when the file is missing or is no database.
    explicit TReadOnlyDatabase(const std::string& fileName);
    ~TReadOnlyDatabase();
    TReadOnlyDatabase(const TReadOnlyDatabase&) = delete;
    TReadOnlyDatabase& operator=(const TReadOnlyDatabase&) = delete;

    sqlite3* Handle() const { return db_; }
    const std::string& FileName() const { return fileName_; }

private:
    sqlite3* db_ = nullptr;
    std::string fileName_;
};

class TReadQuery {
public:
    // Throws EDatabaseError when the statement cannot be prepared (an unknown
    // table or column).
    TReadQuery(TReadOnlyDatabase& database, const std::string& sqlText);

    void BindInt(int index, int64_t value) { statement_.BindInt(index, value); }
    // The next row: true when there is one. Throws EDatabaseError on failure
    // (an interrupted statement fails too).
    bool Step();
    // Back to before the first row, keeping the bound values.
    void Reset() { statement_.Reset(); }

    // The columns of the current row, counted from 0; NULL reads as 0 or "".
    // A text stays valid until the next Step or Reset.
    int64_t Int(int column) const;
    double Float(int column) const;
    std::string_view Text(int column) const;

private:
    sql::Statement statement_;
    std::string context_;
};

}  // namespace platform::db
