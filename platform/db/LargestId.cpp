/*
 * Finds a table's largest numeric id with one indexed query. Before that, it resolves the database
 * name to an alias, checks that the table has an id field, and opens the table's database.
 */
#include "platform/db/LargestId.h"

#include <sqlite3.h>

#include <string>

#include "platform/db/DatabaseError.h"
#include "platform/db/Schema.h"
#include "platform/db/Session.h"
#include "platform/db/Sql.h"

namespace platform::db {

int64_t LargestId(TSession& session, std::string_view databaseName, std::string_view tableName)
{
    const std::string alias = session.ResolveDatabaseName(databaseName);
    const TTableDef* def = FindTableDef(alias, tableName);
    if (!def)
        throw EDatabaseError("Table " + std::string(tableName) + " does not exist in database "
                             + std::string(databaseName));
    // IdField matches a field named ID in any case, so "Id" counts. A table without one throws
    // before its database is opened.
    if (def->IdField() < 0)
        throw EDatabaseError("Table " + def->name + " has no id field");
    session.OpenDatabase(alias);
    const std::string id = sql::Quote(def->fields[static_cast<size_t>(def->IdField())].name);
    const std::string context = "Cannot read the ids of table " + def->name;
    // Numbers sort before texts: "< ''" keeps the numbers, and the index gives the largest first.
    sql::Statement query(session.Handle(),
                         "SELECT " + id + " FROM " + sql::Quote(alias) + "." + sql::Quote(def->name) + " WHERE " + id
                             + " < '' ORDER BY " + id + " DESC LIMIT 1",
                         context);
    sql::ResetOnExit reset(query);
    // A table with no numeric id at all gives 0.
    if (!query.Step(context))
        return 0;
    return sqlite3_column_int64(query.Handle(), 0);
}

}  // namespace platform::db
