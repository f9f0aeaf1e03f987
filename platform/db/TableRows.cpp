// TTable's reads and writes of many rows at once: one prepared statement
// walks the rows a search selects, or writes one row found as Locate finds
// it, where a cursor would take one step or one lookup per row.

#include <sqlite3.h>

#include <algorithm>
#include <utility>

#include "platform/db/DatabaseError.h"
#include "platform/db/Table.h"

namespace platform::db {
namespace {

using sql::Quote;

bool Blank(std::string_view names) { return names.find_first_not_of(" \t") == std::string_view::npos; }

}  // namespace

void TTable::ForEachRow(std::string_view readFields, std::string_view keyFields, const std::vector<TValue>& values,
                        const std::function<void()>& visit)
{
    CheckBrowseMode();
    std::vector<std::string> conditions;
    std::vector<TValue> binds;
    const std::vector<int> keys = Blank(keyFields) ? std::vector<int>{} : FieldList(keyFields);
    if (!KeyConditions(keys, values, conditions, binds))
        return;  // a value the field cannot hold matches no row
    AddFilterConditions(conditions, binds);
    uint64_t columns = keyColumns_;
    if (!Blank(readFields))
        for (const int field : FieldList(readFields))
            columns |= uint64_t{1} << field;
    const Projection& projection = ProjectionOf(columns);
    sql::Statement& query =
        Prepared("SELECT " + projection.selectList + " FROM " + from_ + Where(conditions) + " ORDER BY "
                 + KeyOrder(Dir::Forward));
    int n = 0;
    for (const auto& v : binds)
        query.Bind(++n, v);
    sql::ResetOnExit reset(query);

    // The cursor's rows are set aside while the visited row takes their place.
    struct TSetAside {
        TTable& t;
        Batch rows;
        size_t pos;
        bool bof, eof;
        uint64_t counter, epoch;
        explicit TSetAside(TTable& table)
            : t(table), pos(table.pos_), bof(table.bof_), eof(table.eof_), counter(table.seenCounter_),
              epoch(table.seenEpoch_)
        {
            std::swap(rows, t.batch_);
        }
        ~TSetAside()
        {
            std::swap(rows, t.batch_);
            t.pos_ = pos;
            t.bof_ = bof;
            t.eof_ = eof;
            t.seenCounter_ = counter;
            t.seenEpoch_ = epoch;
            t.UpdateCurrent();
        }
    } aside(*this);
    const std::string context = "Cannot read table " + def_->name;
    while (query.Step(context)) {
        batch_.count = 0;
        ReadRow(query.Handle(), batch_, projection.columns);
        batch_.loaded = columns;
        batch_.atStart = batch_.atEnd = false;
        pos_ = 0;
        bof_ = eof_ = false;
        UpdateCurrent();
        visit();
    }
}

bool TTable::UpdateRow(std::string_view keyFields, const std::vector<TValue>& keys, std::string_view fields,
                       const std::vector<TValue>& values)
{
    CheckWritable();
    CheckBrowseMode();
    const std::vector<int> written = FieldList(fields);
    if (written.size() != values.size())
        throw EDatabaseError("An update of table " + def_->name + " needs one value per field");
    std::vector<TValue> converted;
    converted.reserve(values.size());
    for (size_t i = 0; i < written.size(); ++i)
        converted.push_back(ConvertForWrite(written[i], values[i]));
    std::vector<std::string> conditions;
    std::vector<TValue> binds;
    if (!KeyConditions(FieldList(keyFields), keys, conditions, binds))
        return false;
    AddFilterConditions(conditions, binds);
    std::string set;
    for (const int field : written)
        set += (set.empty() ? "" : ",") + Quote(def_->fields[static_cast<size_t>(field)].name) + "=?";
    sql::Statement& update =
        Prepared("UPDATE " + from_ + " SET " + set + " WHERE rowid=(SELECT rowid FROM " + from_ + Where(conditions)
                 + " ORDER BY " + KeyOrder(Dir::Forward) + " LIMIT ?)");
    int n = 0;
    for (const auto& v : converted)
        update.Bind(++n, v);
    for (const auto& v : binds)
        update.Bind(++n, v);
    // A bound limit, as the cursor's searches have: with a limit of 1 written
    // out SQLite would walk the table in index order to spare the sort
    // rather than look the keys up.
    update.BindInt(++n, 1);
    {
        sql::ResetOnExit reset(update);
        update.Step("Cannot update table " + def_->name);
    }
    if (sqlite3_changes(Session().Handle()) == 0)
        return false;
    NoteRowsWritten();
    return true;
}

int64_t TTable::RowId() const
{
    if (state_ == TDataSetState::Edit)
        return editRowid_;
    if (state_ != TDataSetState::Browse || !HasRow())
        return 0;
    return batch_.rowids[pos_];
}

TValue TTable::ConvertForWrite(int index, const TValue& value) const
{
    const TField& field = fields_[static_cast<size_t>(index)];
    TValue converted = field.Convert(value);
    if (field.Required() && converted.IsNull())
        throw EDatabaseError("Field '" + field.FieldName() + "' must have a value");
    return converted;
}

void TTable::NoteRowsWritten()
{
    ++*counter_;
    // The current row is read again at its next field read, in case it was one of those written.
    batch_.loaded = 0;
}

}  // namespace platform::db
