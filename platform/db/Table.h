#pragma once
// TTable: a table of the store opened through a session, with what the
// program uses of the original engine's table component:
// - properties DatabaseName (an alias or a TDatabase's name), TableName,
//   IndexName, ReadOnly, Exclusive, Tag, Active, and the State;
// - a cursor in index order: the index's fields, then the ID (or Id) field,
//   then the row's insertion order; First/Next/Prior/Last, Bof/Eof,
//   RecordCount, IsEmpty, and Refresh, which sees what other processes
//   changed;
// - Append/Insert/Edit/Post/Cancel/Delete. A post lacking a required field
//   fails with EDatabaseError naming the field and leaves the row in edit or
//   insert state. After Post the cursor stays on the posted row; after
//   Delete it moves to the next row, or to the previous one (with Eof set)
//   when the deleted row was the last. Edit re-reads the row from disk.
//   Outside a transaction every post and delete is committed at once;
// - IncrementField: an atomic "counter + 1" of the current row that two
//   processes can run at once without ever getting the same value;
// - Locate on one or more fields, FindKey on the index fields, a range on the
//   first index fields (SetRange/CancelRange) and a filter "field = value";
// - the events OnNewRecord (after Append/Insert set up the empty row, before
//   the caller fills it), BeforePost, AfterPost, BeforeDelete, AfterDelete.
//
// Navigation, search, Append, Insert and Refresh first post a modified row
// in edit or insert state, or cancel an unmodified one, as the original did.
// Rows are read in batches (continuing from the last row's key), so walking
// a large table costs about what one query in index order costs; a cursor
// notices writes by other tables of its session when it moves, and writes
// by other processes at Refresh.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/db/Field.h"
#include "platform/db/Schema.h"
#include "platform/db/Session.h"
#include "platform/db/Sql.h"
#include "platform/db/Value.h"

namespace platform::db {

enum class TDataSetState { Inactive, Browse, Edit, Insert };

class TTable {
public:
    using TEvent = std::function<void(TTable&)>;

    explicit TTable(TSession& session);
    ~TTable();
    TTable(const TTable&) = delete;
    TTable& operator=(const TTable&) = delete;

    // --- Properties (DatabaseName, TableName, ReadOnly and Exclusive only while closed) ---

    const std::string& DatabaseName() const { return databaseName_; }
    void SetDatabaseName(std::string name);
    const std::string& TableName() const { return tableName_; }
    void SetTableName(std::string name);
    // "" is the primary order (ID, then insertion order). Changing it on an
    // open table cancels the range and moves to the first row.
    const std::string& IndexName() const { return indexName_; }
    void SetIndexName(std::string name);
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool readOnly);
    // Held for as long as the table is open: no other process can open it then.
    bool Exclusive() const { return exclusive_; }
    void SetExclusive(bool exclusive);
    int Tag() const { return tag_; }
    void SetTag(int tag) { tag_ = tag; }
    bool Active() const { return state_ != TDataSetState::Inactive; }
    void SetActive(bool active) { active ? Open() : Close(); }
    TDataSetState State() const { return state_; }
    // A field was set since Append, Insert or Edit (OnNewRecord's own settings do not count).
    bool Modified() const { return modified_; }

    // Throws EDatabaseError (unknown database, table or index; a file that is
    // no database; the table held by another running copy).
    void Open();
    // Discards a row in edit or insert state.
    void Close();

    // --- Cursor ---

    void First();
    void Last();
    void Next();
    void Prior();
    bool Bof() const { return bof_; }
    bool Eof() const { return eof_; }
    // Rows within the range and filter.
    int RecordCount();
    bool IsEmpty();
    // Re-reads the rows around the current one when this or another process
    // changed the table; stays on the current row while it exists.
    void Refresh();

    // --- Editing ---

    void Append();
    void Insert();
    // On an empty table Edit starts an insert, as the original did.
    void Edit();
    void Post();
    void Cancel();
    void Delete();
    // Adds 1 to an Integer or Smallint field of the current row in one
    // statement, then runs AfterPost as a post does; returns the new value.
    int IncrementField(std::string_view fieldName);

    // --- Fields ---

    int FieldCount() const { return static_cast<int>(fields_.size()); }
    TField& Fields(int index);
    // By name without regard to case; throws EDatabaseError when there is none.
    TField& FieldByName(std::string_view fieldName);
    TField* FindField(std::string_view fieldName);

    // --- Search, range and filter ---

    // The first row, in index order within range and filter, whose fields
    // (names separated by ";") equal the values. Stays put when none does.
    bool Locate(std::string_view keyFields, const std::vector<TValue>& values);
    bool Locate(std::string_view keyField, const TValue& value) { return Locate(keyField, std::vector<TValue>{value}); }
    // Locate on the first fields of the current index.
    bool FindKey(const std::vector<TValue>& keyValues);
    // Limits the rows to index keys from `startValues` to `endValues`
    // (inclusive) on the first fields of the current index, and moves to the
    // first row.
    void SetRange(const std::vector<TValue>& startValues, const std::vector<TValue>& endValues);
    void CancelRange();
    // The filter "[Field] = value" (value: a number, true/false, 'text' or
    // null); "" is no filter. It applies while Filtered is on.
    const std::string& Filter() const { return filterText_; }
    void SetFilter(std::string text);
    // The same filter given as a field and a value.
    void SetFieldFilter(std::string_view fieldName, const TValue& value);
    bool Filtered() const { return filtered_; }
    void SetFiltered(bool filtered);

    // --- Many rows at once ---

    // Calls `visit` for every row, in index order within range and filter,
    // whose `keyFields` (names separated by ";"; "" for every row) equal the
    // values, read with one prepared statement instead of cursor steps.
    // While `visit` runs the fields read the visited row: those named in
    // `readFields` (names separated by ";") and the index fields come with
    // the query, any other is read again by itself. `visit` only reads: it
    // neither moves nor writes this table. Afterwards the cursor stands where
    // it stood.
    void ForEachRow(std::string_view readFields, std::string_view keyFields, const std::vector<TValue>& values,
                    const std::function<void()>& visit);
    // Writes the values into `fields` (names separated by ";") of the row
    // that Locate(keyFields, keys) would find, with one prepared statement
    // kept for these fields: the values are converted as the fields'
    // SetValue converts them, no events run, and the cursors read afresh at
    // their next move. The cursor does not move (it shows the new values
    // when it stands on that row). False when no row matches.
    bool UpdateRow(std::string_view keyFields, const std::vector<TValue>& keys, std::string_view fields,
                   const std::vector<TValue>& values);
    // The rowid of the current row (of the visited one while ForEachRow
    // visits, of the edited one in edit state), or 0 when there is none: the
    // key TRowUpdate finds rows by.
    int64_t RowId() const;

    // --- Events ---

    TEvent OnNewRecord;
    TEvent BeforePost;
    TEvent AfterPost;
    TEvent BeforeDelete;
    TEvent AfterDelete;

    TSession& Session() const;

private:
    friend class TField;
    friend class TSession;
    friend class TRowUpdate;

    // Rows in index order with their rowids; `values` holds cols_ values per row.
    struct Batch {
        std::vector<TValue> values;
        std::vector<int64_t> rowids;
        size_t count = 0;
        uint64_t loaded = ~uint64_t{0};  // the columns read into the rows
        bool atStart = false;  // no row before the first one
        bool atEnd = false;    // no row after the last one
    };
    enum class Dir { Forward, Backward };

    void DetachSession() { session_ = nullptr; }
    void CheckActive() const;
    void CheckInactive() const;
    void CheckWritable() const;
    void CheckBrowseMode();
    const TValue& CurrentValue(int index);
    void LoadCurrentRow();
    void SetFieldValue(int index, const TValue& value);
    std::string Name() const;
    // A value for field `index` as a write stores it: converted as SetValue
    // converts it, refused when the field is required and it is empty.
    TValue ConvertForWrite(int index, const TValue& value) const;
    // After rows were written behind the cursor: every cursor on the table
    // reads afresh at its next move, this one at its next field read.
    void NoteRowsWritten();

    // Cursor internals (TableCursor.cpp).
    bool HasRow() const { return batch_.count > 0; }
    TValue* Row(Batch& b, size_t i) { return b.values.data() + i * cols_; }
    void UpdateCurrent();
    bool CacheStale() const;
    void NoteFetched();
    void CollapseToCurrent();
    void FetchEnd(Dir dir);
    void Resync();
    bool FetchWhere(const std::vector<int>& fields, const std::vector<TValue>& values);
    void FetchFrom(Dir dir, const TValue* row, int64_t rowid, bool inclusive, size_t limit, Batch& out,
                   uint64_t columns);
    std::vector<int> FieldList(std::string_view names);
    // Conditions that the fields equal the values; false when a value is one
    // the field cannot hold (no row matches then).
    bool KeyConditions(const std::vector<int>& fields, const std::vector<TValue>& values,
                       std::vector<std::string>& conditions, std::vector<TValue>& binds) const;
    std::string KeyOrder(Dir dir) const;
    void RunQuery(const std::vector<std::string>& conditions, const std::vector<TValue>& binds, Dir dir, size_t limit,
                  Batch& out, uint64_t columns);
    struct Projection {
        std::string selectList;    // rowid,"field",...
        std::vector<int> columns;  // the field of each selected column after the rowid
    };
    const Projection& ProjectionOf(uint64_t columns);
    void AddFilterConditions(std::vector<std::string>& conditions, std::vector<TValue>& binds) const;
    std::string Where(const std::vector<std::string>& conditions) const;
    void ReadRow(sqlite3_stmt* stmt, Batch& out, const std::vector<int>& columns);
    sql::Statement& Prepared(const std::string& sqlText);
    std::string Column(size_t keyPosition) const;
    void ResolveFilter();

    TSession* session_;
    std::string databaseName_;
    std::string tableName_;
    std::string indexName_;
    bool readOnly_ = false;
    bool exclusive_ = false;
    int tag_ = 0;
    TDataSetState state_ = TDataSetState::Inactive;

    // Facts of the open table.
    const TTableDef* def_ = nullptr;
    std::string alias_;
    std::string from_;        // "alias"."table"
    std::string selectList_;  // rowid,"field",...
    std::vector<int> indexFields_;
    std::vector<int> keyFields_;  // the index fields, then the id field
    size_t cols_ = 0;
    std::vector<TField> fields_;
    std::vector<TFieldType> types_;  // of each column, for reading rows
    const TTableDef* fieldsDef_ = nullptr;
    bool holdsLock_ = false;
    bool lockExclusive_ = false;

    // Cursor.
    Batch batch_;
    Batch scratch_;
    size_t pos_ = 0;
    size_t nextLimit_ = 0;
    bool bof_ = true;
    bool eof_ = true;
    const TValue* cur_ = nullptr;
    std::vector<TValue> nullRow_;
    // A walk reads only the key columns and the fields read so far; a field
    // read on a row without it reads that row again in full.
    uint64_t allColumns_ = 0;
    uint64_t keyColumns_ = 0;
    uint64_t accessed_ = 0;
    std::unordered_map<uint64_t, Projection> projections_;
    uint64_t* counter_ = nullptr;
    uint64_t seenCounter_ = 0;
    uint64_t seenEpoch_ = 0;
    int64_t seenDataVersion_ = 0;

    // Editing.
    std::vector<TValue> editBuf_;
    int64_t editRowid_ = 0;
    uint64_t modifiedMask_ = 0;
    bool modified_ = false;

    // Range and filter.
    bool hasRange_ = false;
    std::vector<TValue> rangeStart_;
    std::vector<TValue> rangeEnd_;
    std::string filterText_;
    std::string filterFieldName_;
    TValue filterRaw_;
    int filterField_ = -1;
    TValue filterValue_;
    bool filtered_ = false;

    std::unordered_map<std::string, sql::Statement> statements_;
    sql::Statement insert_;
    std::unordered_map<uint64_t, sql::Statement> updates_;
};

}  // namespace platform::db
