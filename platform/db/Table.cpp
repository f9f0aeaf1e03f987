// TTable: properties, opening and closing, fields and editing. The cursor,
// search, range and filter are in TableCursor.cpp.

#include "platform/db/Table.h"

#include <sqlite3.h>

#include <algorithm>

#include "platform/db/DatabaseError.h"

namespace platform::db {

using sql::Quote;

TTable::TTable(TSession& session) : session_(&session) {}

TTable::~TTable()
{
    // Close may release the table lock and unregister from the session; any exception from it is
    // swallowed because a destructor must not throw.
    try {
        Close();
    } catch (...) {
    }
}

TSession& TTable::Session() const
{
    // session_ is null once the session detached this table; every use through here then fails
    // instead of reaching a dead session.
    if (!session_)
        throw EDatabaseError("Table " + tableName_ + " has no session any more");
    return *session_;
}

// Once open, the definition's own name is shown rather than the name as it was given.
std::string TTable::Name() const { return def_ ? def_->name : tableName_; }

void TTable::CheckActive() const
{
    if (state_ == TDataSetState::Inactive)
        throw EDatabaseError("Cannot perform this operation on a closed table (" + Name() + ")");
}

void TTable::CheckInactive() const
{
    if (state_ != TDataSetState::Inactive)
        throw EDatabaseError("Cannot perform this operation on an open table (" + Name() + ")");
}

void TTable::CheckWritable() const
{
    CheckActive();
    if (readOnly_)
        throw EDatabaseError("Cannot modify a read-only table (" + Name() + ")");
}

// An edit or insert is ended before browsing: a modified row is posted (which may throw and leave
// the row in edit state), an unmodified one is cancelled.
void TTable::CheckBrowseMode()
{
    CheckActive();
    if (state_ == TDataSetState::Edit || state_ == TDataSetState::Insert) {
        if (modified_)
            Post();
        else
            Cancel();
    }
}

// --- Properties ---

void TTable::SetDatabaseName(std::string name)
{
    CheckInactive();
    databaseName_ = std::move(name);
}

void TTable::SetTableName(std::string name)
{
    CheckInactive();
    tableName_ = std::move(name);
}

void TTable::SetReadOnly(bool readOnly)
{
    CheckInactive();
    readOnly_ = readOnly;
}

void TTable::SetExclusive(bool exclusive)
{
    CheckInactive();
    exclusive_ = exclusive;
}

void TTable::SetIndexName(std::string name)
{
    // While closed the name is only stored; Open checks it and then calls this again to resolve
    // it.
    if (!Active()) {
        indexName_ = std::move(name);
        return;
    }
    CheckBrowseMode();
    // A named index gives its fields' positions; the primary order "" uses the id field when the
    // table has one, else no field at all.
    std::vector<int> fields;
    if (!name.empty()) {
        const TIndexDef* index = def_->FindIndex(name);
        if (!index)
            throw EDatabaseError("Index " + name + " does not exist in table " + def_->name);
        for (const auto& f : index->fields)
            fields.push_back(def_->FieldIndex(f));
    } else if (def_->IdField() >= 0) {
        fields.push_back(def_->IdField());
    }
    indexName_ = std::move(name);
    indexFields_ = fields;
    keyFields_ = fields;
    // The id field is added when the index lacks it, to make the key order finer. keyColumns_ is a
    // bit per key field: fields 2 and 0 give 0b101, which is 5.
    if (const int id = def_->IdField(); id >= 0 && std::find(fields.begin(), fields.end(), id) == fields.end())
        keyFields_.push_back(id);
    keyColumns_ = 0;
    for (const int k : keyFields_)
        keyColumns_ |= uint64_t{1} << k;
    // Cached statements carry the old order in their text, so they are dropped; FetchEnd(Forward)
    // then reads the first rows.
    hasRange_ = false;
    statements_.clear();
    FetchEnd(Dir::Forward);
}

// --- Opening and closing ---

void TTable::Open()
{
    // Opening an open table does nothing.
    if (Active())
        return;
    TSession& session = Session();
    const std::string alias = session.ResolveDatabaseName(databaseName_);
    const TTableDef* def = FindTableDef(alias, tableName_);
    if (!def)
        throw EDatabaseError("Table " + tableName_ + " does not exist in database " + databaseName_);
    // Database, table and index are all checked before the database is opened, so these failures
    // leave nothing acquired.
    if (!indexName_.empty() && !def->FindIndex(indexName_))
        throw EDatabaseError("Index " + indexName_ + " does not exist in table " + def->name);
    session.OpenDatabase(alias);

    def_ = def;
    alias_ = alias;
    cols_ = def->fields.size();
    from_ = Quote(alias) + "." + Quote(def->name);
    selectList_ = "rowid";
    // Column 0 is the rowid, followed by the fields in definition order.
    for (const auto& f : def->fields) {
        selectList_ += ",";
        selectList_ += Quote(f.name);
    }
    // The TField objects are rebuilt only for a different definition, so references to them taken
    // before a Close stay valid when the same table is opened again.
    if (fieldsDef_ != def) {
        fields_.clear();
        fields_.reserve(cols_);
        for (size_t i = 0; i < cols_; ++i)
            fields_.push_back(TField(this, &def->fields[i], static_cast<int>(i)));
        fieldsDef_ = def;
    }
    // One bit per column, e.g. cols_ = 3 gives 0b111 = 7; from 64 columns on every bit is set,
    // because shifting by 64 is undefined.
    allColumns_ = cols_ >= 64 ? ~uint64_t{0} : (uint64_t{1} << cols_) - 1;
    accessed_ = 0;
    projections_.clear();
    types_.clear();
    for (const auto& f : def->fields)
        types_.push_back(f.type);
    nullRow_.assign(cols_, TValue());
    editBuf_.assign(cols_, TValue());
    batch_.count = 0;
    scratch_.count = 0;
    counter_ = session.ChangeCounter(alias, def->name);

    // If the lock cannot be taken the table is still Inactive with holdsLock_ false, so nothing
    // needs undoing; from here on failures go through Close.
    session.AcquireTableLock(alias, def->name, exclusive_);
    holdsLock_ = true;
    lockExclusive_ = exclusive_;
    session.RegisterTable(this);
    state_ = TDataSetState::Browse;
    try {
        seenDataVersion_ = session.DataVersion(alias);
        ResolveFilter();
        SetIndexName(indexName_);  // resolves the key fields and reads the first rows
    } catch (...) {
        Close();
        throw;
    }
}

void TTable::Close()
{
    if (!Active())
        return;
    // Set first so a nested Close sees an inactive table and returns.
    state_ = TDataSetState::Inactive;
    modified_ = false;
    hasRange_ = false;
    batch_.count = 0;
    cur_ = nullptr;
    bof_ = eof_ = true;
    statements_.clear();
    // The prepared insert and the update statements are dropped with their handles.
    insert_ = sql::Statement();
    updates_.clear();
    if (session_) {
        session_->UnregisterTable(this);
        // A detached table has no session to release its lock through.
        if (holdsLock_)
            session_->ReleaseTableLock(alias_, def_->name, lockExclusive_);
    }
    holdsLock_ = false;
}

// --- Fields ---

TField& TTable::Fields(int index)
{
    if (index < 0 || index >= FieldCount())
        throw EDatabaseError("Field index " + std::to_string(index) + " out of range in table " + Name());
    return fields_[static_cast<size_t>(index)];
}

TField* TTable::FindField(std::string_view fieldName)
{
    if (!fieldsDef_)
        return nullptr;
    const int i = fieldsDef_->FieldIndex(fieldName);
    return i < 0 ? nullptr : &fields_[static_cast<size_t>(i)];
}

TField& TTable::FieldByName(std::string_view fieldName)
{
    if (TField* f = FindField(fieldName))
        return *f;
    throw EDatabaseError("Field '" + std::string(fieldName) + "' not found in table " + Name());
}

const TValue& TTable::CurrentValue(int index)
{
    CheckActive();
    // accessed_ remembers the fields read so later walks fetch them with the key columns; a
    // browsed row lacking this column is read again in full.
    const uint64_t bit = uint64_t{1} << index;
    accessed_ |= bit;
    if (state_ == TDataSetState::Browse && HasRow() && !(batch_.loaded & bit))
        LoadCurrentRow();
    return cur_[index];
}

void TTable::LoadCurrentRow()
{
    // After the collapse the current row is the batch's first, which the rowid bound below relies
    // on.
    CollapseToCurrent();
    sql::Statement& reread = Prepared("SELECT " + selectList_ + " FROM " + from_ + " WHERE rowid=?");
    reread.BindInt(1, batch_.rowids[0]);
    sql::ResetOnExit reset(reread);
    if (reread.Step("Cannot read table " + def_->name)) {
        scratch_.count = 0;
        ReadRow(reread.Handle(), scratch_, ProjectionOf(allColumns_).columns);
        std::copy_n(scratch_.values.begin(), cols_, batch_.values.begin());
    } else {
        // Deleted meanwhile: the fields not read show empty.
        for (size_t i = 0; i < cols_; ++i)
            if (!(batch_.loaded & (uint64_t{1} << i)))
                batch_.values[i].SetNull();
    }
    // All columns count as read even when the row was deleted, so later reads do not query again.
    batch_.loaded = allColumns_;
    UpdateCurrent();
}

void TTable::SetFieldValue(int index, const TValue& value)
{
    CheckActive();
    if (state_ != TDataSetState::Edit && state_ != TDataSetState::Insert)
        throw EDatabaseError("Table " + Name() + " is not in edit or insert mode");
    // If Convert throws, the buffer and the modified flags stay as they were.
    TValue converted = fields_[static_cast<size_t>(index)].Convert(value);
    editBuf_[static_cast<size_t>(index)] = std::move(converted);
    modified_ = true;
    // modifiedMask_ picks the columns that Post's UPDATE writes.
    modifiedMask_ |= uint64_t{1} << index;
}

// --- Editing ---

void TTable::Append()
{
    CheckWritable();
    CheckBrowseMode();
    for (auto& v : editBuf_)
        v.SetNull();
    // Rowid 0 marks a row not yet on disk.
    editRowid_ = 0;
    state_ = TDataSetState::Insert;
    UpdateCurrent();
    if (OnNewRecord) {
        try {
            OnNewRecord(*this);
        } catch (...) {
            Cancel();
            throw;
        }
    }
    // Cleared after OnNewRecord so the defaults it sets do not count as a change.
    modified_ = false;
}

void TTable::Insert() { Append(); }

void TTable::Edit()
{
    CheckWritable();
    if (state_ == TDataSetState::Edit || state_ == TDataSetState::Insert)
        return;
    if (!HasRow()) {
        Append();
        return;
    }
    CollapseToCurrent();
    const std::string context = "Cannot edit table " + def_->name;
    sql::Statement& reread = Prepared("SELECT " + selectList_ + " FROM " + from_ + " WHERE rowid=?");
    reread.BindInt(1, batch_.rowids[0]);
    sql::ResetOnExit reset(reread);
    // The row is read again from disk so the edit starts from current values, not from the cached
    // batch.
    if (!reread.Step(context))
        throw EDatabaseError(context + ": the record was deleted by another user");
    scratch_.count = 0;
    ReadRow(reread.Handle(), scratch_, ProjectionOf(allColumns_).columns);
    std::copy_n(scratch_.values.begin(), cols_, batch_.values.begin());
    // Both the cursor row and the edit buffer get the fresh values; the mask is cleared so only
    // fields set from now on are written.
    std::copy_n(scratch_.values.begin(), cols_, editBuf_.begin());
    batch_.loaded = allColumns_;
    editRowid_ = batch_.rowids[0];
    modified_ = false;
    modifiedMask_ = 0;
    state_ = TDataSetState::Edit;
    UpdateCurrent();
}

void TTable::Post()
{
    CheckActive();
    if (state_ != TDataSetState::Edit && state_ != TDataSetState::Insert)
        return;
    if (BeforePost)
        BeforePost(*this);
    // Checked after BeforePost so that handler can still fill required fields; the throw leaves
    // the row in edit or insert state.
    for (size_t i = 0; i < cols_; ++i)
        if (fields_[i].Required() && editBuf_[i].IsNull())
            throw EDatabaseError("Field '" + fields_[i].FieldName() + "' must have a value");
    const std::string context = "Cannot post to table " + def_->name;
    sqlite3* db = Session().Handle();
    int64_t rowid = editRowid_;
    if (state_ == TDataSetState::Insert) {
        // Prepared once per open; it names every column, so each buffered value, nulls included,
        // is written.
        if (!insert_) {
            std::string names, marks;
            for (size_t i = 0; i < cols_; ++i) {
                names += i ? "," : "";
                names += Quote(def_->fields[i].name);
                marks += i ? ",?" : "?";
            }
            insert_ = sql::Statement(db, "INSERT INTO " + from_ + " (" + names + ") VALUES (" + marks + ")", context);
        }
        for (size_t i = 0; i < cols_; ++i)
            insert_.Bind(static_cast<int>(i + 1), editBuf_[i]);
        sql::ResetOnExit reset(insert_);
        insert_.Step(context);
        rowid = sqlite3_last_insert_rowid(db);
    } else if (modifiedMask_ != 0) {
        // Statements are cached by mask. Mask 0b101 gives SET "a"=?,"c"=? WHERE rowid=?, with the
        // values bound as 1 and 2 and the rowid as 3.
        auto it = updates_.find(modifiedMask_);
        if (it == updates_.end()) {
            std::string set;
            for (size_t i = 0; i < cols_; ++i)
                if (modifiedMask_ & (uint64_t{1} << i)) {
                    set += set.empty() ? "" : ",";
                    set += Quote(def_->fields[i].name) + "=?";
                }
            it = updates_.emplace(modifiedMask_, sql::Statement(db, "UPDATE " + from_ + " SET " + set + " WHERE rowid=?",
                                                                context))
                     .first;
        }
        sql::Statement& update = it->second;
        int n = 0;
        for (size_t i = 0; i < cols_; ++i)
            if (modifiedMask_ & (uint64_t{1} << i))
                update.Bind(++n, editBuf_[i]);
        update.BindInt(++n, rowid);
        sql::ResetOnExit reset(update);
        update.Step(context);
        // No changed row means the row no longer exists on disk.
        if (sqlite3_changes(db) == 0)
            throw EDatabaseError(context + ": the record was deleted by another user");
    }
    // The shared change counter moves only when something was written.
    if (modifiedMask_ != 0 || state_ == TDataSetState::Insert)
        ++*counter_;
    // The cursor stays on the posted row; its neighbours are read when it moves.
    if (batch_.values.size() < cols_)
        batch_.values.resize(cols_);
    // The batch may have held no rows, e.g. after an insert into an empty table, so room for one
    // row is made.
    if (batch_.rowids.empty())
        batch_.rowids.resize(1);
    std::copy_n(editBuf_.begin(), cols_, batch_.values.begin());
    batch_.rowids[0] = rowid;
    batch_.count = 1;
    batch_.loaded = allColumns_;
    // Neither end is known, so a move reads the neighbours by key.
    batch_.atStart = batch_.atEnd = false;
    pos_ = 0;
    NoteFetched();
    state_ = TDataSetState::Browse;
    modified_ = false;
    modifiedMask_ = 0;
    bof_ = eof_ = false;
    UpdateCurrent();
    if (AfterPost)
        AfterPost(*this);
}

void TTable::Cancel()
{
    CheckActive();
    if (state_ != TDataSetState::Edit && state_ != TDataSetState::Insert)
        return;
    state_ = TDataSetState::Browse;
    modified_ = false;
    modifiedMask_ = 0;
    UpdateCurrent();
}

void TTable::Delete()
{
    CheckWritable();
    // Deleting a row not yet posted only discards it.
    if (state_ == TDataSetState::Insert) {
        Cancel();
        return;
    }
    Cancel();
    const std::string context = "Cannot delete from table " + def_->name;
    if (!HasRow())
        throw EDatabaseError(context + ": it has no current record");
    if (BeforeDelete)
        BeforeDelete(*this);
    // Checked again because BeforeDelete may have moved the cursor.
    if (!HasRow())
        throw EDatabaseError(context + ": it has no current record");
    sql::Statement& remove = Prepared("DELETE FROM " + from_ + " WHERE rowid=?");
    remove.BindInt(1, batch_.rowids[pos_]);
    {
        sql::ResetOnExit reset(remove);
        remove.Step(context);
    }
    ++*counter_;
    // The counter was bumped first so that the resync reads afresh.
    Resync();  // the deleted row is gone: lands on the next row, else the previous one
    if (AfterDelete)
        AfterDelete(*this);
}

int TTable::IncrementField(std::string_view fieldName)
{
    CheckWritable();
    CheckBrowseMode();
    const TField& field = FieldByName(fieldName);
    if (field.DataType() != TFieldType::Integer && field.DataType() != TFieldType::Smallint)
        throw EDatabaseError("Field '" + field.FieldName() + "' of table " + def_->name + " is not a number field");
    const std::string context = "Cannot update table " + def_->name;
    if (!HasRow())
        throw EDatabaseError(context + ": it has no current record");
    CollapseToCurrent();
    const std::string column = Quote(field.FieldName());
    // coalesce makes a null count as 0, so it becomes 1. RETURNING hands back the updated row from
    // the same statement, so no other process can write between the add and the read.
    sql::Statement& update = Prepared("UPDATE " + from_ + " SET " + column + "=coalesce(" + column
                                      + ",0)+1 WHERE rowid=? RETURNING " + selectList_);
    update.BindInt(1, batch_.rowids[0]);
    {
        sql::ResetOnExit reset(update);
        if (!update.Step(context))
            throw EDatabaseError(context + ": the record was deleted by another user");
        scratch_.count = 0;
        ReadRow(update.Handle(), scratch_, ProjectionOf(allColumns_).columns);
    }
    std::copy_n(scratch_.values.begin(), cols_, batch_.values.begin());
    batch_.loaded = allColumns_;
    ++*counter_;
    NoteFetched();
    UpdateCurrent();
    // Read from the returned row and narrowed to int.
    const int value = static_cast<int>(batch_.values[static_cast<size_t>(field.Index())].Integer());
    if (AfterPost)
        AfterPost(*this);
    return value;
}

}  // namespace platform::db
