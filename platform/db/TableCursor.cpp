// TTable's cursor: rows are read in batches in index order. A batch goes on
// from the key of the last row read (the index fields, the id field, then
// the rowid), split into one query per key column so that each query is a
// plain index range and null keys sort first, as SQLite orders them. Search,
// range and filter are conditions added to those queries.

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "platform/db/DatabaseError.h"
#include "platform/db/Table.h"
#include "platform/paths/Paths.h"

namespace platform::db {
namespace {

using sql::Quote;

// The first batch after a jump is small (a lookup often reads one row); each
// further batch in the same direction doubles up to the largest.
constexpr size_t kFirstBatch = 32;
constexpr size_t kLargestBatch = 2048;

// Appends one equality per call. A null value becomes "IS NULL" with no bind, because "column=?"
// bound to NULL matches no row in SQL.
void Equal(std::vector<std::string>& conditions, std::vector<TValue>& binds, const std::string& column,
           const TValue& value)
{
    if (value.IsNull()) {
        conditions.push_back(column + " IS NULL");
    } else {
        conditions.push_back(column + "=?");
        binds.push_back(value);
    }
}

// Strips only spaces and tabs from both ends. Other whitespace is kept.
std::string_view Trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// "[Field] = value" or "Field = value"; the value is a number, true, false,
// null or a text in single quotes (a quote inside doubled).
std::pair<std::string, TValue> ParseFilter(const std::string& text)
{
    // Declared to return the pair so each branch can write "return fail();". It always throws,
    // naming the whole filter text.
    const auto fail = [&text]() -> std::pair<std::string, TValue> {
        throw EDatabaseError("Cannot understand the filter \"" + text + "\": expected [Field] = value");
    };
    std::string_view t = Trim(text);
    std::string name;
    // A bracketed name may contain '=' or spaces. After the ']' the rest must begin with '=',
    // checked at the shared test below.
    if (!t.empty() && t.front() == '[') {
        const size_t close = t.find(']');
        if (close == std::string_view::npos)
            return fail();
        name = Trim(t.substr(1, close - 1));
        t = Trim(t.substr(close + 1));
    } else {
        // Without brackets the name is everything before the first '='. The '=' stays in t so the
        // shared check that follows still passes.
        const size_t eq = t.find('=');
        if (eq == std::string_view::npos)
            return fail();
        name = Trim(t.substr(0, eq));
        t = t.substr(eq);
    }
    // Rejects an empty name or a missing '='. For example "[A] 5" fails here because nothing after
    // ']' is '='.
    if (name.empty() || t.empty() || t.front() != '=')
        return fail();
    t = Trim(t.substr(1));
    if (t.empty())
        return fail();
    // A doubled quote becomes one quote and the scan continues. The first single quote ends the
    // text. For example 'it''s' gives it's.
    if (t.front() == '\'') {
        std::string value;
        size_t i = 1;
        for (; i < t.size(); ++i) {
            if (t[i] == '\'') {
                if (i + 1 < t.size() && t[i + 1] == '\'') {
                    value += '\'';
                    ++i;
                    continue;
                }
                break;
            }
            value += t[i];
        }
        // The closing quote must be the last character. An unterminated text leaves i equal to
        // t.size(), and "'a' x" stops at i=2 of 5; both fail.
        if (i != t.size() - 1)
            return fail();
        return {name, TValue(value)};
    }
    if (platform::paths::EqualNoCase(t, "true"))
        return {name, TValue(true)};
    if (platform::paths::EqualNoCase(t, "false"))
        return {name, TValue(false)};
    if (platform::paths::EqualNoCase(t, "null"))
        return {name, TValue()};
    // Tries a whole-text integer first, then a double. "12" gives integer 12. "1.5" stops strtoll
    // at '.' and falls through to strtod, giving 1.5. An integer too large for long long sets
    // ERANGE, so it is read as a double instead.
    const std::string number(t);
    char* end = nullptr;
    errno = 0;
    const long long i = std::strtoll(number.c_str(), &end, 10);
    if (errno == 0 && end == number.c_str() + number.size())
        return {name, TValue(i)};
    const double d = std::strtod(number.c_str(), &end);
    if (end == number.c_str() + number.size())
        return {name, TValue(d)};
    return fail();
}

}  // namespace

// --- Batch bookkeeping ---

void TTable::UpdateCurrent()
{
    // While editing or inserting, cur_ points at the edit buffer so field reads see the pending
    // values. Otherwise it points at the current batch row, or at nullRow_ when there is none.
    if (state_ == TDataSetState::Edit || state_ == TDataSetState::Insert)
        cur_ = editBuf_.data();
    else if (HasRow())
        cur_ = Row(batch_, pos_);
    else
        cur_ = nullRow_.data();
}

// The cached batch counts as out of date once the shared counter behind counter_ or the session
// epoch has moved since the last NoteFetched.
bool TTable::CacheStale() const { return *counter_ != seenCounter_ || Session().Epoch() != seenEpoch_; }

// Every path that reads fresh rows calls this, so CacheStale stays false until the next change.
void TTable::NoteFetched()
{
    seenCounter_ = *counter_;
    seenEpoch_ = Session().Epoch();
}

// Keeps only the current row, so that the next move reads its neighbours afresh.
void TTable::CollapseToCurrent()
{
    // With no current row there is nothing to keep.
    if (!HasRow())
        return;
    if (pos_ != 0) {
        // Swaps rather than copies, moving the current row into slot 0 with its rowid. The old
        // slot-0 values end up past count and are no longer read.
        std::swap_ranges(Row(batch_, pos_), Row(batch_, pos_) + cols_, Row(batch_, 0));
        batch_.rowids[0] = batch_.rowids[pos_];
    }
    batch_.count = 1;
    // Both ends are marked unknown, so the next Next or Prior must query instead of trusting the
    // stale batch's ends.
    batch_.atStart = batch_.atEnd = false;
    pos_ = 0;
    NoteFetched();
    UpdateCurrent();
}

// Key positions 0..size-1 name the key fields. The position one past them is the rowid, which
// breaks ties between equal keys.
std::string TTable::Column(size_t keyPosition) const
{
    if (keyPosition < keyFields_.size())
        return Quote(def_->fields[static_cast<size_t>(keyFields_[keyPosition])].name);
    return "rowid";
}

// Joins conditions with AND. An empty list gives an empty string, so the query has no WHERE
// clause.
std::string TTable::Where(const std::vector<std::string>& conditions) const
{
    std::string where;
    for (const auto& c : conditions)
        where += (where.empty() ? " WHERE " : " AND ") + c;
    return where;
}

// Leading range columns whose start equals their end become equalities. The rest are compared as
// one row value, so the range is lexicographic. For start (1,5,'a') and end (1,9,'z') this gives
// c0=1, then (c1,c2)>=(?,?) and (c1,c2)<=(?,?), bound as 5,'a',9,'z'.
void TTable::AddFilterConditions(std::vector<std::string>& conditions, std::vector<TValue>& binds) const
{
    if (hasRange_) {
        const size_t n = rangeStart_.size();
        size_t equal = 0;
        while (equal < n && rangeStart_[equal] == rangeEnd_[equal]) {
            Equal(conditions, binds, Column(equal), rangeStart_[equal]);
            ++equal;
        }
        if (equal < n) {
            std::string columns, marks;
            for (size_t i = equal; i < n; ++i) {
                columns += (i > equal ? "," : "") + Column(i);
                marks += i > equal ? ",?" : "?";
            }
            // A single remaining column is compared plainly, without a row-value parenthesis.
            if (n - equal > 1) {
                columns = "(" + columns + ")";
                marks = "(" + marks + ")";
            }
            conditions.push_back(columns + ">=" + marks);
            conditions.push_back(columns + "<=" + marks);
            // The start binds go before the end binds, matching the order in which the two
            // conditions were pushed.
            binds.insert(binds.end(), rangeStart_.begin() + static_cast<std::ptrdiff_t>(equal), rangeStart_.end());
            binds.insert(binds.end(), rangeEnd_.begin() + static_cast<std::ptrdiff_t>(equal), rangeEnd_.end());
        }
    }
    // The filter applies only while filtered_ is on and ResolveFilter found a field; -1 means no
    // field.
    if (filtered_ && filterField_ >= 0)
        Equal(conditions, binds, Quote(def_->fields[static_cast<size_t>(filterField_)].name), filterValue_);
}

// Statements are cached by their SQL text. Values travel as placeholders, so a query shape is
// prepared once and only rebound on later runs.
sql::Statement& TTable::Prepared(const std::string& sqlText)
{
    auto it = statements_.find(sqlText);
    if (it == statements_.end())
        it = statements_.emplace(sqlText, sql::Statement(Session().Handle(), sqlText, "Cannot read table " + Name()))
                 .first;
    return it->second;
}

// Bit i of the mask selects field i. The rowid is always select column 0, so select column c+1
// holds field columns[c]. Each mask's list is built once and cached.
const TTable::Projection& TTable::ProjectionOf(uint64_t columns)
{
    auto it = projections_.find(columns);
    if (it == projections_.end()) {
        Projection p{"rowid", {}};
        for (size_t i = 0; i < cols_; ++i) {
            if (columns & (uint64_t{1} << i)) {
                p.selectList += ",";
                p.selectList += Quote(def_->fields[i].name);
                p.columns.push_back(static_cast<int>(i));
            }
        }
        it = projections_.emplace(columns, std::move(p)).first;
    }
    return it->second;
}

// Appends one row at out.count. Storage only grows and is never shrunk, so the buffers are reused
// across batches.
void TTable::ReadRow(sqlite3_stmt* stmt, Batch& out, const std::vector<int>& columns)
{
    const size_t r = out.count;
    if (out.values.size() < (r + 1) * cols_)
        out.values.resize((r + 1) * cols_);
    if (out.rowids.size() < r + 1)
        out.rowids.resize(r + 1);
    out.rowids[r] = sqlite3_column_int64(stmt, 0);
    TValue* row = Row(out, r);
    for (size_t c = 0; c < columns.size(); ++c) {
        const auto i = static_cast<size_t>(columns[c]);
        // One value handle per column: cheaper than asking the statement twice.
        sqlite3_value* v = sqlite3_column_value(stmt, static_cast<int>(c + 1));
        switch (sqlite3_value_type(v)) {
        case SQLITE_NULL:
            row[i].SetNull();
            break;
        case SQLITE_INTEGER:
            // Values are coerced to the field's declared type. An integer in a Float or DateTime
            // field becomes a double, and a float in any other non-text field is truncated toward
            // zero.
            if (types_[i] == TFieldType::Float || types_[i] == TFieldType::DateTime)
                row[i].SetFloat(static_cast<double>(sqlite3_value_int64(v)));
            else
                row[i].SetInteger(sqlite3_value_int64(v));
            break;
        case SQLITE_FLOAT:
            if (types_[i] == TFieldType::Float || types_[i] == TFieldType::DateTime)
                row[i].SetFloat(sqlite3_value_double(v));
            else
                row[i].SetInteger(static_cast<int64_t>(sqlite3_value_double(v)));
            break;
        default:
            // Text and blob values are read as text with their byte length for String and Memo
            // fields. Other field types take SQLite's numeric conversion of the value.
            if (types_[i] == TFieldType::String || types_[i] == TFieldType::Memo) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(v));
                row[i].SetText(text, static_cast<size_t>(sqlite3_value_bytes(v)));
            } else if (types_[i] == TFieldType::Float || types_[i] == TFieldType::DateTime) {
                row[i].SetFloat(sqlite3_value_double(v));
            } else {
                row[i].SetInteger(sqlite3_value_int64(v));
            }
            break;
        }
    }
    ++out.count;
}

// Orders by every key field and then the rowid, all in one direction. With key field A this gives
// "A,rowid" or "A DESC,rowid DESC". Backward reads therefore take the nearest rows first under
// LIMIT.
std::string TTable::KeyOrder(Dir dir) const
{
    std::string order;
    for (size_t k = 0; k <= keyFields_.size(); ++k)
        order += (k ? "," : "") + Column(k) + (dir == Dir::Backward ? " DESC" : "");
    return order;
}

// Appends to out without resetting its count, which lets FetchFrom chain several queries into one
// batch. A zero limit runs nothing.
void TTable::RunQuery(const std::vector<std::string>& conditions, const std::vector<TValue>& binds, Dir dir,
                      size_t limit, Batch& out, uint64_t columns)
{
    if (limit == 0)
        return;
    // Works on copies so callers can reuse their condition vectors. Binds follow WHERE order: the
    // caller's values, then range and filter values, then the LIMIT.
    std::vector<std::string> all = conditions;
    std::vector<TValue> values = binds;
    AddFilterConditions(all, values);
    // The key columns are always fetched, so any row in the batch can serve as the starting key of
    // the next FetchFrom.
    const Projection& projection = ProjectionOf(columns | keyColumns_);
    sql::Statement& query = Prepared("SELECT " + projection.selectList + " FROM " + from_ + Where(all) + " ORDER BY "
                                     + KeyOrder(dir) + " LIMIT ?");
    int n = 0;
    for (const auto& v : values)
        query.Bind(++n, v);
    query.BindInt(++n, static_cast<int64_t>(limit));
    sql::ResetOnExit reset(query);
    const std::string context = "Cannot read table " + def_->name;
    while (query.Step(context))
        ReadRow(query.Handle(), out, projection.columns);
    out.loaded = columns | keyColumns_;
}

namespace {

// Reverses the first count rows in place by swapping from both ends. A count of 0 or 1 does
// nothing.
void ReverseRows(std::vector<TValue>& values, std::vector<int64_t>& rowids, size_t count, size_t cols)
{
    for (size_t i = 0, j = count ? count - 1 : 0; i < j; ++i, --j) {
        std::swap_ranges(values.begin() + static_cast<std::ptrdiff_t>(i * cols),
                         values.begin() + static_cast<std::ptrdiff_t>((i + 1) * cols),
                         values.begin() + static_cast<std::ptrdiff_t>(j * cols));
        std::swap(rowids[i], rowids[j]);
    }
}

}  // namespace

// Reads into `out` up to `limit` rows that come after (Forward) or before
// (Backward) the row with these values and rowid, in index order, nearest
// first, and leaves them in index order. With `inclusive` the row itself
// counts when it still exists.
void TTable::FetchFrom(Dir dir, const TValue* row, int64_t rowid, bool inclusive, size_t limit, Batch& out,
                       uint64_t columns)
{
    out.count = 0;
    // The full key is the key fields followed by the rowid, so every row has a distinct key.
    const size_t m = keyFields_.size();  // key position m is the rowid
    std::vector<TValue> key;
    for (size_t k = 0; k < m; ++k)
        key.push_back(row[keyFields_[k]]);
    key.push_back(TValue(static_cast<long long>(rowid)));
    // seg runs m, m-1, ..., 0. It stops early once limit rows are in. Each pass fixes
    // key[0..seg-1] and moves past key[seg], so later passes' rows sort beyond earlier ones and
    // the appended results stay in order. For Forward from (A=5, rowid 7): A=5 AND rowid>7, then
    // A>5.
    for (size_t seg = m + 1; seg-- > 0 && out.count < limit;) {
        std::vector<std::string> conditions;
        std::vector<TValue> binds;
        for (size_t j = 0; j < seg; ++j)
            Equal(conditions, binds, Column(j), key[j]);
        const std::string column = Column(seg);
        const TValue& v = key[seg];
        // inclusive affects only the rowid comparison. The starting row is found again only if its
        // key and rowid are unchanged; otherwise the read starts at the next row.
        const bool last = seg == m;
        if (dir == Dir::Forward) {
            if (v.IsNull()) {
                conditions.push_back(column + " IS NOT NULL");  // every value sorts after null
            } else {
                conditions.push_back(column + (last && inclusive ? ">=?" : ">?"));
                binds.push_back(v);
            }
            RunQuery(conditions, binds, dir, limit - out.count, out, columns);
        } else {
            // Backward from (A=5, rowid 7) reads A=5 AND rowid<7, then A<5, then A IS NULL. The
            // null rows are the nearest-last rows in DESC order.
            if (v.IsNull())
                continue;  // nothing sorts before null
            conditions.push_back(column + (last && inclusive ? "<=?" : "<?"));
            binds.push_back(v);
            RunQuery(conditions, binds, dir, limit - out.count, out, columns);
            // The rowid is never null, so the extra null query is needed only for key fields.
            if (!last && out.count < limit) {
                conditions.back() = column + " IS NULL";
                binds.pop_back();
                RunQuery(conditions, binds, dir, limit - out.count, out, columns);
            }
        }
    }
    // Backward results arrive nearest first and are reversed here into index order.
    if (dir == Dir::Backward)
        ReverseRows(out.values, out.rowids, out.count, cols_);
    out.loaded = columns | keyColumns_;
}

// Reads the first (Forward) or last (Backward) rows.
void TTable::FetchEnd(Dir dir)
{
    // A jump restarts the batch size at the smallest step.
    nextLimit_ = kFirstBatch;
    scratch_.count = 0;
    RunQuery({}, {}, dir, nextLimit_, scratch_, allColumns_);
    // Fewer rows than asked means the whole range fits, so both ends are known. For example, 10
    // rows against a limit of 32 sets atStart and atEnd.
    const bool complete = scratch_.count < nextLimit_;
    if (dir == Dir::Backward)
        ReverseRows(scratch_.values, scratch_.rowids, scratch_.count, cols_);
    // The rows are read into scratch_ and swapped in only after RunQuery returns, so a throwing
    // query leaves batch_ as it was.
    std::swap(batch_, scratch_);
    batch_.atStart = dir == Dir::Forward || complete;
    batch_.atEnd = dir == Dir::Backward || complete;
    // First lands on row 0 and Last on the final row. An empty result sets both bof_ and eof_.
    pos_ = dir == Dir::Forward || batch_.count == 0 ? 0 : batch_.count - 1;
    bof_ = dir == Dir::Forward || batch_.count == 0;
    eof_ = dir == Dir::Backward || batch_.count == 0;
    NoteFetched();
    UpdateCurrent();
}

// Re-reads from the current row's key: stays on the row when it still
// exists, else moves to the next row, else to the previous one (Eof).
void TTable::Resync()
{
    // With no current row there is no key to resume from, so the read starts again from the first
    // row.
    if (!HasRow()) {
        FetchEnd(Dir::Forward);
        return;
    }
    nextLimit_ = kFirstBatch;
    // The inclusive read keeps the current row when it is unchanged; otherwise it lands on its
    // successor.
    FetchFrom(Dir::Forward, Row(batch_, pos_), batch_.rowids[pos_], true, nextLimit_, scratch_, allColumns_);
    if (scratch_.count > 0) {
        scratch_.atStart = false;
        scratch_.atEnd = scratch_.count < nextLimit_;
        std::swap(batch_, scratch_);
        pos_ = 0;
        bof_ = eof_ = false;
    } else {
        // Nothing remains at or after the old key, so the rows before it are loaded and the cursor
        // sits on the last of them with eof_ set.
        FetchFrom(Dir::Backward, Row(batch_, pos_), batch_.rowids[pos_], false, nextLimit_, scratch_,
                  allColumns_);
        scratch_.atStart = scratch_.count < nextLimit_;
        scratch_.atEnd = true;
        std::swap(batch_, scratch_);
        pos_ = batch_.count ? batch_.count - 1 : 0;
        bof_ = batch_.count == 0;
        eof_ = true;
    }
    NoteFetched();
    UpdateCurrent();
}

// --- Navigation ---

void TTable::First()
{
    CheckBrowseMode();
    FetchEnd(Dir::Forward);
}

void TTable::Last()
{
    CheckBrowseMode();
    FetchEnd(Dir::Backward);
}

void TTable::Next()
{
    CheckBrowseMode();
    if (!HasRow()) {
        bof_ = eof_ = true;
        return;
    }
    // After an outside change the batch is cut to the current row, so the move reads its
    // neighbours from the database.
    if (CacheStale())
        CollapseToCurrent();
    bof_ = false;
    if (pos_ + 1 < batch_.count) {
        ++pos_;
        eof_ = false;
        UpdateCurrent();
        return;
    }
    if (batch_.atEnd) {
        eof_ = true;
        return;
    }
    // Consecutive reads in one direction double the batch size: 32 becomes 64, then 128, up to
    // 2048. Only the accessed_ columns and the key columns are read.
    nextLimit_ = std::min(nextLimit_ * 2, kLargestBatch);
    FetchFrom(Dir::Forward, Row(batch_, pos_), batch_.rowids[pos_], false, nextLimit_, scratch_, accessed_);
    // When no row follows, the cursor stays on its row and only the end flag is set. The batch was
    // still checked against current data, so it is noted as fetched.
    if (scratch_.count == 0) {
        batch_.atEnd = true;
        eof_ = true;
        NoteFetched();
        return;
    }
    scratch_.atStart = false;
    scratch_.atEnd = scratch_.count < nextLimit_;
    std::swap(batch_, scratch_);
    pos_ = 0;
    eof_ = false;
    NoteFetched();
    UpdateCurrent();
}

void TTable::Prior()
{
    CheckBrowseMode();
    if (!HasRow()) {
        bof_ = eof_ = true;
        return;
    }
    if (CacheStale())
        CollapseToCurrent();
    eof_ = false;
    if (pos_ > 0) {
        --pos_;
        bof_ = false;
        UpdateCurrent();
        return;
    }
    if (batch_.atStart) {
        bof_ = true;
        return;
    }
    nextLimit_ = std::min(nextLimit_ * 2, kLargestBatch);
    // Mirrors Next: the rows are read in descending order, reversed, and the cursor lands on the
    // last of them, the nearest predecessor.
    FetchFrom(Dir::Backward, Row(batch_, pos_), batch_.rowids[pos_], false, nextLimit_, scratch_, accessed_);
    if (scratch_.count == 0) {
        batch_.atStart = true;
        bof_ = true;
        NoteFetched();
        return;
    }
    scratch_.atStart = scratch_.count < nextLimit_;
    scratch_.atEnd = false;
    std::swap(batch_, scratch_);
    pos_ = batch_.count - 1;
    bof_ = false;
    NoteFetched();
    UpdateCurrent();
}

// Counts the rows inside the current range and filter. The 64-bit count is narrowed to int.
int TTable::RecordCount()
{
    CheckActive();
    std::vector<std::string> conditions;
    std::vector<TValue> binds;
    AddFilterConditions(conditions, binds);
    sql::Statement& count = Prepared("SELECT count(*) FROM " + from_ + Where(conditions));
    int n = 0;
    for (const auto& v : binds)
        count.Bind(++n, v);
    sql::ResetOnExit reset(count);
    count.Step("Cannot count the rows of table " + def_->name);
    return static_cast<int>(sqlite3_column_int64(count.Handle(), 0));
}

bool TTable::IsEmpty()
{
    CheckActive();
    // The row being inserted counts as a row, so no query runs.
    if (state_ == TDataSetState::Insert)
        return false;
    std::vector<std::string> conditions;
    std::vector<TValue> binds;
    AddFilterConditions(conditions, binds);
    sql::Statement& any = Prepared("SELECT 1 FROM " + from_ + Where(conditions) + " LIMIT 1");
    int n = 0;
    for (const auto& v : binds)
        any.Bind(++n, v);
    sql::ResetOnExit reset(any);
    return !any.Step("Cannot read table " + def_->name);
}

void TTable::Refresh()
{
    CheckBrowseMode();
    // Skips the re-read when the session's data version for alias_ is unchanged and the cache is
    // not stale; otherwise the cursor resyncs on its current key.
    const int64_t version = Session().DataVersion(alias_);
    if (version == seenDataVersion_ && !CacheStale())
        return;
    seenDataVersion_ = version;
    Resync();
}

// --- Search ---

std::vector<int> TTable::FieldList(std::string_view names)
{
    std::vector<int> fields;
    // Splits on ';' and trims each name. The <= lets the last name after the final ';' be read:
    // "A;B" yields A, then B. A trailing ';' yields one empty name.
    for (size_t start = 0; start <= names.size();) {
        size_t end = names.find(';', start);
        if (end == std::string_view::npos)
            end = names.size();
        fields.push_back(FieldByName(Trim(names.substr(start, end - start))).Index());
        start = end + 1;
    }
    return fields;
}

bool TTable::KeyConditions(const std::vector<int>& fields, const std::vector<TValue>& values,
                           std::vector<std::string>& conditions, std::vector<TValue>& binds) const
{
    // Each value is converted to its field's type before the condition is built.
    if (fields.size() != values.size())
        throw EDatabaseError("A search on table " + def_->name + " needs one value per field");
    for (size_t i = 0; i < fields.size(); ++i) {
        const TField& field = fields_[static_cast<size_t>(fields[i])];
        TValue value;
        try {
            value = field.Convert(values[i]);
        } catch (const EDatabaseError&) {
            // A value the field cannot convert makes the search fail quietly instead of throwing.
            return false;
        }
        Equal(conditions, binds, Quote(field.FieldName()), value);
    }
    return true;
}

bool TTable::FetchWhere(const std::vector<int>& fields, const std::vector<TValue>& values)
{
    std::vector<std::string> conditions;
    std::vector<TValue> binds;
    if (!KeyConditions(fields, values, conditions, binds))
        return false;  // a value the field cannot hold matches no row
    // Only the found row: the rows after it are the table's, not the matches.
    nextLimit_ = kFirstBatch;
    scratch_.count = 0;
    // Reads at most one row. Both ends stay unknown, so Next and Prior then query neighbours in
    // index order from the found row.
    RunQuery(conditions, binds, Dir::Forward, 1, scratch_, allColumns_);
    if (scratch_.count == 0)
        return false;
    scratch_.atStart = false;
    scratch_.atEnd = false;
    std::swap(batch_, scratch_);
    pos_ = 0;
    bof_ = eof_ = false;
    NoteFetched();
    UpdateCurrent();
    return true;
}

bool TTable::Locate(std::string_view keyFields, const std::vector<TValue>& values)
{
    CheckBrowseMode();
    const std::vector<int> fields = FieldList(keyFields);
    // Checked before FetchWhere, so a mismatch reports Locate in its message.
    if (fields.size() != values.size())
        throw EDatabaseError("Locate on table " + def_->name + " needs one value per field");
    return FetchWhere(fields, values);
}

bool TTable::FindKey(const std::vector<TValue>& keyValues)
{
    CheckBrowseMode();
    if (keyValues.empty() || keyValues.size() > indexFields_.size())
        throw EDatabaseError("FindKey on table " + def_->name + " needs 1 to "
                             + std::to_string(indexFields_.size()) + " values for its index");
    // Uses the first keyValues.size() index fields. Two values on a three-field index search on
    // the first two fields.
    return FetchWhere(std::vector<int>(indexFields_.begin(), indexFields_.begin()
                                                                 + static_cast<std::ptrdiff_t>(keyValues.size())),
                      keyValues);
}

void TTable::SetRange(const std::vector<TValue>& startValues, const std::vector<TValue>& endValues)
{
    CheckBrowseMode();
    if (startValues.empty() || startValues.size() != endValues.size() || startValues.size() > indexFields_.size())
        throw EDatabaseError("A range on table " + def_->name + " needs 1 to " + std::to_string(indexFields_.size())
                             + " start and end values for its index");
    std::vector<TValue> start, end;
    for (size_t i = 0; i < startValues.size(); ++i) {
        const TField& field = fields_[static_cast<size_t>(indexFields_[i])];
        // Values are converted to the field types first, so the range compares like with like and
        // a bad value throws before any state changes.
        start.push_back(field.Convert(startValues[i]));
        end.push_back(field.Convert(endValues[i]));
    }
    size_t equal = 0;
    while (equal < start.size() && start[equal] == end[equal])
        ++equal;
    // Equal leading values may be null, because they become IS NULL. The compared columns may not,
    // because a comparison with null matches no row.
    for (size_t i = equal; i < start.size(); ++i)
        if (start[i].IsNull() || end[i].IsNull())
            throw EDatabaseError("A range on table " + def_->name + " cannot run from or to an empty value");
    rangeStart_ = std::move(start);
    rangeEnd_ = std::move(end);
    hasRange_ = true;
    // The new range takes effect at once and the cursor moves to its first row.
    FetchEnd(Dir::Forward);
}

void TTable::CancelRange()
{
    CheckBrowseMode();
    hasRange_ = false;
    FetchEnd(Dir::Forward);
}

// --- Filter ---

void TTable::ResolveFilter()
{
    // With no table definition the stored name and value are kept unresolved.
    if (!def_)
        return;
    if (filterFieldName_.empty()) {
        filterField_ = -1;
        return;
    }
    // The raw value is converted against the field's type, and the field's index is stored for
    // AddFilterConditions.
    const TField& field = FieldByName(filterFieldName_);
    filterValue_ = field.Convert(filterRaw_);
    filterField_ = field.Index();
}

void TTable::SetFilter(std::string text)
{
    // Blank text clears the filter's field and value.
    if (Trim(text).empty()) {
        filterFieldName_.clear();
        filterRaw_ = TValue();
    } else {
        auto [name, value] = ParseFilter(text);
        // While active, the field and value are checked before anything is stored, so a bad filter
        // throws and leaves the previous one in place.
        if (Active())
            FieldByName(name).Convert(value);  // refuse an unknown field or a value it cannot hold
        filterFieldName_ = std::move(name);
        filterRaw_ = std::move(value);
    }
    filterText_ = std::move(text);
    if (Active()) {
        CheckBrowseMode();
        ResolveFilter();
        // Rows are re-read only when the filter is switched on. Otherwise the new filter waits for
        // SetFiltered.
        if (filtered_)
            FetchEnd(Dir::Forward);
    }
}

void TTable::SetFieldFilter(std::string_view fieldName, const TValue& value)
{
    if (Active())
        FieldByName(fieldName).Convert(value);  // refuse an unknown field or a value it cannot hold
    filterFieldName_ = std::string(fieldName);
    filterRaw_ = value;
    // Builds the text in the syntax ParseFilter reads. Text values are quoted with inner quotes
    // doubled, so O'Neil becomes 'O''Neil'. Other values use Describe.
    std::string shown = value.Describe();
    if (value.IsText()) {
        shown = "'";
        for (const char c : value.Text())
            shown += c == '\'' ? std::string("''") : std::string(1, c);
        shown += "'";
    }
    filterText_ = "[" + filterFieldName_ + "] = " + shown;
    if (Active()) {
        CheckBrowseMode();
        ResolveFilter();
        if (filtered_)
            FetchEnd(Dir::Forward);
    }
}

void TTable::SetFiltered(bool filtered)
{
    // When active, switching the flag always re-reads from the first row, so the batch matches the
    // new condition set.
    filtered_ = filtered;
    if (Active()) {
        CheckBrowseMode();
        FetchEnd(Dir::Forward);
    }
}

}  // namespace platform::db
