#pragma once
// TRowDelete: deletes, in one prepared statement, every row of a table whose
// fields equal the values given, for the deletions of many rows at once (a
// cascade of thousands of NEs) where a table's cursor would read its
// neighbours again after each row. No delete events run; the table's change
// counter is bumped, so that every cursor on it reads afresh at its next move.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/db/Sql.h"
#include "platform/db/Value.h"

namespace platform::db {

class TSession;

class TRowDelete {
public:
    // `alias`: the database's alias as the session attaches it ("KelvoCabinets"),
    // already open; `fields`: the fields compared, in the order of the values.
    TRowDelete(TSession& session, const std::string& alias, const std::string& table,
               const std::vector<std::string>& fields);

    // Deletes the rows whose fields equal the values; returns how many went.
    // Throws EDatabaseError.
    int64_t Run(const std::vector<TValue>& values);

private:
    TSession& session_;
    std::string context_;
    uint64_t* counter_;
    sql::Statement statement_;
};

}  // namespace platform::db
