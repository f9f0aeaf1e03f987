#pragma once
// Small helpers over the SQLite C interface for the layer's own use: quoting
// of identifiers taken from the schema, prepared statements that are always
// reset after use (so no read transaction outlives a call), binding of
// TValues and error reporting as EDatabaseError.

#include <string>
#include <string_view>

#include "platform/db/Value.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform::db::sql {

// "name" with inner quotes doubled; only ever applied to schema names.
std::string Quote(std::string_view identifier);

// Throws EDatabaseError with `context`, a colon and SQLite's message.
[[noreturn]] void Fail(sqlite3* db, std::string_view context);

// Runs statements without results; throws EDatabaseError with `context` on failure.
void Exec(sqlite3* db, const std::string& sqlText, std::string_view context);

class Statement {
public:
    Statement() = default;
    Statement(sqlite3* db, const std::string& sqlText, std::string_view context);
    ~Statement();
    Statement(Statement&& other) noexcept;
    Statement& operator=(Statement&& other) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    sqlite3_stmt* Handle() const { return stmt_; }
    explicit operator bool() const { return stmt_ != nullptr; }

    // Binds 1-based parameter `index`.
    void Bind(int index, const TValue& value);
    void BindInt(int index, int64_t value);
    // Steps once: true when a row is ready, false when done. On failure the
    // statement is reset and EDatabaseError is thrown with `context`.
    bool Step(std::string_view context);
    void Reset();

private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* stmt_ = nullptr;
};

// Resets a statement when the scope ends, whatever happens in it.
class ResetOnExit {
public:
    explicit ResetOnExit(Statement& s) : s_(s) {}
    ~ResetOnExit() { s_.Reset(); }
    ResetOnExit(const ResetOnExit&) = delete;
    ResetOnExit& operator=(const ResetOnExit&) = delete;

private:
    Statement& s_;
};

}  // namespace platform::db::sql
