#pragma once
// The store's schema in one place: every table of the four aliases with its
// fields (type, String size, required flag) and its named indexes, and the
// rows a new database starts with. The layer creates tables, columns and
// indexes from this table and takes every SQL identifier from it, never
// from outside text.

#include <string>
#include <string_view>
#include <vector>

#include "platform/db/Value.h"

namespace platform::db {

enum class TFieldType { Integer, Smallint, Float, Boolean, String, Memo, DateTime };

struct TFieldDef {
    std::string name;
    TFieldType type;
    int size = 0;  // String(n): at most n characters
    bool required = false;
};

struct TIndexDef {
    std::string name;
    std::vector<std::string> fields;
};

struct TTableDef {
    std::string alias;
    std::string name;
    std::vector<TFieldDef> fields;
    std::vector<TIndexDef> indexes;
    // Rows a new table starts with (field name, value).
    std::vector<std::vector<std::pair<std::string, TValue>>> seedRows;
    // A table missing from an existing file is damage to report; false for a
    // table a later version added, which older files lack by right.
    bool reportMissing = true;

    // Index of a field by name without regard to case, or -1.
    int FieldIndex(std::string_view fieldName) const;
    // The named index without regard to case, or nullptr.
    const TIndexDef* FindIndex(std::string_view indexName) const;
    // The field that orders rows of equal index keys ("ID" or "Id"), or -1.
    int IdField() const;
};

// The four aliases, in the order the program opens them.
const std::vector<std::string>& AliasNames();
// Every table of every alias.
const std::vector<TTableDef>& StoreSchema();
// The canonical spelling of an alias (matched without regard to case), or "".
std::string CanonicalAlias(std::string_view alias);
// A table of an alias, matched without regard to case; nullptr when none.
const TTableDef* FindTableDef(std::string_view alias, std::string_view tableName);

// SQLite's column type for a field type: INTEGER, REAL or TEXT.
const char* SqlType(TFieldType type);

}  // namespace platform::db
