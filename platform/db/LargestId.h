#pragma once
// The largest id in use in a table, read in one query over the id's index:
// what a counter must not hand out again.

#include <cstdint>
#include <string_view>

namespace platform::db {

class TSession;

// The largest number in the table's id field ("ID" or "Id"), truncated to an
// integer; 0 when the table holds none. Texts and nulls in the field are no
// ids (texts sort after every number). `databaseName` is an alias or a
// TDatabase's name, as a table's DatabaseName. Opens the database when it is
// not open yet; throws EDatabaseError for an unknown table or one without an id.
int64_t LargestId(TSession& session, std::string_view databaseName, std::string_view tableName);

}  // namespace platform::db
