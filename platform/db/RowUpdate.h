#pragma once
// TRowUpdate: writes the same fields of many rows of one table, each row
// found directly by its rowid (TTable::RowId), with one statement prepared
// when the update is made and bound and stepped for each row. Meant for a
// save that writes many rows inside one transaction, where UpdateRow would
// build its statement's text and search the row in index order each time.
//
// The values are converted as the fields' SetValue converts them; a value a
// field cannot hold, a required field left empty or a write SQLite refuses
// throws EDatabaseError, and the caller's transaction then takes back every
// row written. No table events run; the table's change counter is bumped for
// each row written, so that every cursor on it reads afresh at its next move,
// as after UpdateRow. The table stays open while the update is in use.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/Sql.h"
#include "platform/db/Value.h"

namespace platform::db {

class TTable;

class TRowUpdate {
public:
    // `fields`: the fields written, names separated by ";". Throws
    // EDatabaseError for a closed or read-only table or an unknown field.
    TRowUpdate(TTable& table, std::string_view fields);

    // The values (one per field) as the fields store them.
    std::vector<TValue> Converted(const std::vector<TValue>& values) const;
    // Writes the values into the row with this rowid; false when no row has it.
    bool Write(int64_t rowid, const std::vector<TValue>& values) { return WriteConverted(rowid, Converted(values)); }
    // Write for values that Converted gave.
    bool WriteConverted(int64_t rowid, const std::vector<TValue>& converted);

private:
    TTable& table_;
    std::string context_;
    std::vector<int> fields_;
    sql::Statement update_;
};

}  // namespace platform::db
