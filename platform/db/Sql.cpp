/*
 * Wraps the SQLite C calls the layer uses so that each failure becomes an EDatabaseError whose
 * message is the caller's context, a colon and SQLite's text. Statement owns one prepared
 * statement: the destructor and move assignment finalize the held handle, and moving leaves the
 * source empty, so each handle is finalized once. Step resets the statement before it throws.
 */
#include "platform/db/Sql.h"

#include <sqlite3.h>

#include <utility>

#include "platform/db/DatabaseError.h"

namespace platform::db::sql {

// Wraps the name in double quotes and doubles every quote inside it, so a"b becomes "a""b".
std::string Quote(std::string_view identifier)
{
    std::string out = "\"";
    for (const char c : identifier) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
    return out;
}

void Fail(sqlite3* db, std::string_view context)
{
    std::string message(context);
    message += ": ";
    // sqlite3_errmsg needs a connection, so a null one gets a fixed text instead.
    message += db ? sqlite3_errmsg(db) : "no database connection";
    throw EDatabaseError(message);
}

void Exec(sqlite3* db, const std::string& sqlText, std::string_view context)
{
    char* error = nullptr;
    if (sqlite3_exec(db, sqlText.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message(context);
        message += ": ";
        // The message sqlite3_exec wrote is preferred and is freed with sqlite3_free before the
        // throw, because SQLite allocated it.
        message += error ? error : sqlite3_errmsg(db);
        sqlite3_free(error);
        throw EDatabaseError(message);
    }
}

Statement::Statement(sqlite3* db, const std::string& sqlText, std::string_view context) : db_(db)
{
    // The statement is flagged persistent because callers keep it and run it many times; the
    // text's length is passed so SQLite need not scan for the end.
    if (sqlite3_prepare_v3(db, sqlText.c_str(), static_cast<int>(sqlText.size()), SQLITE_PREPARE_PERSISTENT, &stmt_,
                           nullptr)
        != SQLITE_OK) {
        // Left null so the destructor and operator bool treat the object as empty.
        stmt_ = nullptr;
        Fail(db, context);
    }
}

Statement::~Statement() { sqlite3_finalize(stmt_); }

// The source is left with null handles, so its destructor finalizes nothing.
Statement::Statement(Statement&& other) noexcept
    : db_(std::exchange(other.db_, nullptr)), stmt_(std::exchange(other.stmt_, nullptr))
{
}

Statement& Statement::operator=(Statement&& other) noexcept
{
    if (this != &other) {
        // The statement held so far is finalized before the other's is taken over, so it does not
        // leak.
        sqlite3_finalize(stmt_);
        db_ = std::exchange(other.db_, nullptr);
        stmt_ = std::exchange(other.stmt_, nullptr);
    }
    return *this;
}

void Statement::Bind(int index, const TValue& value)
{
    if (value.IsNull())
        sqlite3_bind_null(stmt_, index);
    else if (value.IsInteger())
        sqlite3_bind_int64(stmt_, index, value.Integer());
    else if (value.IsFloat())
        sqlite3_bind_double(stmt_, index, value.Float());
    else
        sqlite3_bind_text(stmt_, index, value.Text().data(), static_cast<int>(value.Text().size()), SQLITE_TRANSIENT);
}

// SQLITE_TRANSIENT above makes SQLite copy the text, so the TValue need not outlive the binding.
void Statement::BindInt(int index, int64_t value) { sqlite3_bind_int64(stmt_, index, value); }

bool Statement::Step(std::string_view context)
{
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    std::string message(context);
    message += ": ";
    message += sqlite3_errmsg(db_);
    // The message is taken before the reset, and the reset lets the statement run again after the
    // error.
    sqlite3_reset(stmt_);
    throw EDatabaseError(message);
}

void Statement::Reset()
{
    // A default or moved-from Statement has no handle, so ResetOnExit can wrap it without harm.
    if (stmt_)
        sqlite3_reset(stmt_);
}

}  // namespace platform::db::sql
