#include "platform/db/RowUpdate.h"

#include <sqlite3.h>

#include "platform/db/DatabaseError.h"
#include "platform/db/Table.h"

namespace platform::db {

// Builds one UPDATE that sets the chosen fields and finds the row by its rowid. Values are
// converted through the table's ConvertForWrite, and after each write that changed a row the table
// is told through NoteRowsWritten.
TRowUpdate::TRowUpdate(TTable& table, std::string_view fields)
    : table_(table), context_("Cannot update table " + table.Name())
{
    table.CheckWritable();
    table.CheckBrowseMode();
    fields_ = table.FieldList(fields);
    std::string set;
    for (const int field : fields_)
        set += (set.empty() ? "" : ",") + sql::Quote(table.def_->fields[static_cast<size_t>(field)].name) + "=?";
    update_ = sql::Statement(table.Session().Handle(), "UPDATE " + table.from_ + " SET " + set + " WHERE rowid=?",
                             context_);
}

std::vector<TValue> TRowUpdate::Converted(const std::vector<TValue>& values) const
{
    // The counts must match, because each value binds to the field at its own position.
    if (values.size() != fields_.size())
        throw EDatabaseError("An update of table " + table_.Name() + " needs one value per field");
    std::vector<TValue> converted;
    converted.reserve(values.size());
    for (size_t i = 0; i < fields_.size(); ++i)
        converted.push_back(table_.ConvertForWrite(fields_[i], values[i]));
    return converted;
}

bool TRowUpdate::WriteConverted(int64_t rowid, const std::vector<TValue>& converted)
{
    // A row the table is editing is posted first, as UpdateRow does, so that
    // its later post cannot overwrite what this writes.
    table_.CheckWritable();
    table_.CheckBrowseMode();
    if (converted.size() != fields_.size())
        throw EDatabaseError("An update of table " + table_.Name() + " needs one value per field");
    int n = 0;
    for (const auto& value : converted)
        update_.Bind(++n, value);
    update_.BindInt(++n, rowid);
    {
        sql::ResetOnExit reset(update_);
        update_.Step(context_);
    }
    // No changed row means no row had this rowid, and the table is then not told of any write.
    if (sqlite3_changes(table_.Session().Handle()) == 0)
        return false;
    table_.NoteRowsWritten();
    return true;
}

}  // namespace platform::db
