/*
 * Prepares one DELETE whose WHERE compares each listed field to a numbered parameter. Each Run
 * then binds the values, steps the statement and counts the rows that went.
 */
#include "platform/db/RowDelete.h"

#include <sqlite3.h>

#include "platform/db/DatabaseError.h"
#include "platform/db/Session.h"

namespace platform::db {

TRowDelete::TRowDelete(TSession& session, const std::string& alias, const std::string& table,
                       const std::vector<std::string>& fields)
    : session_(session),
      context_("Cannot delete from table " + table),
      counter_(session.ChangeCounter(alias, table))
{
    std::string sqlText = "DELETE FROM " + sql::Quote(alias) + "." + sql::Quote(table);
    // With fields A and B, the text ends in WHERE A=?1 AND B=?2, with the names quoted. With no
    // fields there is no WHERE, and every row goes.
    for (size_t i = 0; i < fields.size(); ++i)
        sqlText += (i ? " AND " : " WHERE ") + sql::Quote(fields[i]) + "=?" + std::to_string(i + 1);
    statement_ = sql::Statement(session.Handle(), sqlText, context_);
}

int64_t TRowDelete::Run(const std::vector<TValue>& values)
{
    for (size_t i = 0; i < values.size(); ++i)
        statement_.Bind(static_cast<int>(i + 1), values[i]);
    {
        sql::ResetOnExit reset(statement_);
        statement_.Step(context_);
    }
    // Read after the step, on the session's connection. The counter moves only when at least one
    // row went.
    const int64_t deleted = sqlite3_changes64(session_.Handle());
    if (deleted > 0)
        ++*counter_;
    return deleted;
}

}  // namespace platform::db
