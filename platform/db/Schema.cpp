/*
 * Describes in code every table under the four aliases: each table's alias, name, typed fields,
 * named indexes and any rows it starts with. BuildSchema runs once, on the first StoreSchema call,
 * and the vector it fills is never changed afterwards. Pointers returned by FindTableDef and
 * FindIndex therefore stay valid for the whole run. Every lookup by alias, table, field or index
 * name ignores case, so "Id" and "ID", or "Published" and "published", meet the same rules.
 * SqlType maps each field type to the column type it is stored as.
 */
#include "platform/db/Schema.h"

#include "platform/paths/Paths.h"

namespace platform::db {
namespace {

using platform::paths::EqualNoCase;
using T = TFieldType;

// Only Int and Bool take a required flag, and only Str uses the size.
TFieldDef Int(std::string name, bool required = false) { return {std::move(name), T::Integer, 0, required}; }
TFieldDef Small(std::string name) { return {std::move(name), T::Smallint, 0, false}; }
TFieldDef Float(std::string name) { return {std::move(name), T::Float, 0, false}; }
TFieldDef Bool(std::string name, bool required = false) { return {std::move(name), T::Boolean, 0, required}; }
TFieldDef Str(std::string name, int size) { return {std::move(name), T::String, size, false}; }
TFieldDef Memo(std::string name) { return {std::move(name), T::Memo, 0, false}; }
TFieldDef Date(std::string name) { return {std::move(name), T::DateTime, 0, false}; }

// One of the six form-field tables: the shared fields, then its content fields.
TTableDef FormFieldTable(std::string name, int labelSize, std::string publishedName, bool publishedRequired,
                         std::vector<TFieldDef> content)
{
    // Every form-field table gets a MainFilter index on Parent_Id and stop_time, and the same
    // twelve leading fields, so its content fields start at index 12. Only the published field's
    // spelling and required flag, and the label's size, differ between these tables.
    TTableDef t{"KelvoFields", std::move(name), {}, {{"MainFilter", {"Parent_Id", "stop_time"}}}, {}};
    t.fields = {Int("ID"),
                Small("F_Left"),
                Small("F_Top"),
                Small("F_Width"),
                Small("F_Height"),
                Str("F_Label", labelSize),
                Int("Parent_Id"),
                Bool(std::move(publishedName), publishedRequired),
                Float("start_time"),
                Float("stop_time"),
                Small("PageLoc"),
                Small("Alignment")};
    for (auto& f : content)
        t.fields.push_back(std::move(f));
    return t;
}

std::vector<TTableDef> BuildSchema()
{
    std::vector<TTableDef> s;

    // --- KelvoCabinets: NEs, tiles and the media settings of tiles ---
    s.push_back({"KelvoCabinets",
                 "Address",
                 {Int("ID", true), Float("start_time"), Float("stop_time"), Str("ne_long_name", 255),
                  Bool("Published", true), Small("level"), Bool("Locked"), Int("Parent_Id"), Int("CabPosition"),
                  Small("ViewMode"), Str("Descript", 255)},
                 {{"PrimaryKey", {"ID"}}, {"Parent_NE", {"Parent_Id"}}},
                 {}});
    // This table has no primary-key index; its two indexes are on Parent_id and file_type.
    // Published and SharedFields are required.
    s.push_back({"KelvoCabinets",
                 "Address_File_Association",
                 {Int("ID"),           Int("file_id"),         Int("Parent_id"),       Float("start_time"),
                  Float("stop_time"),  Str("file_long_name", 255), Str("file_path", 255), Small("File_Style"),
                  Str("File_Settings", 255), Bool("Published", true), Small("file_type"), Small("Order"),
                  Int("AviStart"),     Small("ViewSize"),      Small("StackPosition"), Int("PlayStyle"),
                  Int("PlayDuration"), Int("Volume"),          Int("NextTile"),        Int("NextNE"),
                  Bool("SharedFields", true), Str("Alias", 50), Str("Descript", 255)},
                 // file_type: the few tiles of a kind (the saved spill configurations)
                 // are found without a walk over every tile.
                 {{"ne_id", {"Parent_id"}}, {"file_type", {"file_type"}}},
                 {}});
    s.push_back({"KelvoCabinets",
                 "StriptoFile_Ref",
                 {Int("ID"), Int("val1"), Int("val2"), Int("val3"), Int("val4"), Memo("Setting"), Int("Parent_Id")},
                 {{"Parent_Id", {"Parent_Id"}}},
                 {}});

    // Tiles deleted whose form records (in KelvoFields) are still to go:
    // written in the same commit as the tiles' deletion, so that a crash
    // between the two files' commits leaves a note that the next opening
    // completes.
    s.push_back({"KelvoCabinets", "CascadeIntent", {Int("TileId")}, {{"TileId", {"TileId"}}}, {}, false});

    // --- KelvoFields: the form record of each tile and its form fields ---
    s.push_back({"KelvoFields",
                 "Fields",
                 {Int("ID"), Float("CreationDate"), Float("Last Modified"), Str("CreatedBy", 50),
                  Int("Sound_Location"), Bool("Published"), Small("ModelAlias"), Int("Parent_Id"),
                  Small("LastPage")},
                 {{"ObjModel", {"Parent_Id", "ModelAlias"}}},
                 {}});
    // F_Book's content is a Memo. F_CheckBox, which follows, spells its published field in lower
    // case and leaves it optional.
    s.push_back(FormFieldTable("F_Book", 50, "Published", true, {Memo("F_Content")}));
    s.push_back(FormFieldTable("F_CheckBox", 50, "published", false, {Bool("F_Content")}));
    s.push_back(FormFieldTable("F_List", 50, "Published", false, {Str("F_Content", 50), Int("List_Reference")}));
    s.push_back(FormFieldTable("F_Rank", 50, "published", false,
                               {Small("F_Content"), Small("Min"), Small("Max"), Small("SmallStep"),
                                Small("LargeStep")}));
    s.push_back(FormFieldTable("F_Date", 50, "published", true, {Date("F_Content")}));
    // F_Text has no content fields of its own, and its label allows 255 characters where the
    // others allow 50.
    s.push_back(FormFieldTable("F_Text", 255, "Published", true, {}));
    // Its id is spelled "Id"; IdField still finds it because names compare without case.
    s.push_back({"KelvoFields",
                 "ObjectModel",
                 {Int("Id"), Memo("F_Contents"), Int("Parent_Id"), Float("start_time"), Float("stop_time"),
                  Small("Item"), Small("ModelAlias")},
                 {{"PrimaryKey", {"Id"}}},
                 {}});
    // Declared by the program but never opened; only its key is known.
    s.push_back({"KelvoFields", "Connection", {Int("ID")}, {{"PrimaryKey", {"ID"}}}, {}});

    // --- KelvoMisc: the global id counter and the cabinet configurations ---
    s.push_back({"KelvoMisc",
                 "Misc",
                 {Int("TimeStamp"), Str("hubaddress", 15), Str("hubuserid", 50), Str("hubuserpwd", 50)},
                 {{"PrimaryKey", {"TimeStamp"}}},
                 {{{"TimeStamp", TValue(0)}}}});
    {
        // The twelve Box fields follow the three Cab flags and are named Box11 to Box34, row by
        // row. IsATile therefore ends up as field 17, counting from 0.
        TTableDef cab{"KelvoMisc", "CabConfig", {}, {{"ConfigName", {"ConfigName"}}}, {}};
        cab.fields = {Int("ID"), Str("ConfigName", 50), Bool("CabLeft"), Bool("CabMiddle"), Bool("CabRight")};
        for (const char* row : {"1", "2", "3"})
            for (const char* col : {"1", "2", "3", "4"})
                cab.fields.push_back(Int(std::string("Box") + row + col));
        cab.fields.push_back(Bool("IsATile", true));
        s.push_back(std::move(cab));
    }
    // Declared by the program but never opened; it is filtered on "Deleted".
    s.push_back({"KelvoMisc", "Lists", {Int("ID"), Bool("Deleted")}, {{"PrimaryKey", {"ID"}}}, {}});

    // --- KelvoDesktop: desktop pages, desk items and lines, the desktop counter and settings ---
    s.push_back({"KelvoDesktop",
                 "DeskPages",
                 {Int("Id"), Str("Page_Name", 50), Small("Order"), Str("type", 255), Str("thepath", 255)},
                 {{"Order", {"Order"}}},
                 {}});
    s.push_back({"KelvoDesktop",
                 "DeskItems",
                 {Int("Id"), Small("Left"), Small("Top"), Small("Width"), Small("Height"), Int("Parent_Page"),
                  Small("Obj_Type"), Str("Alias", 50), Str("Location", 255), Int("Image_Ref")},
                 {{"Parent_Page", {"Parent_Page"}}},
                 {}});
    s.push_back({"KelvoDesktop",
                 "DeskLines",
                 {Int("Id"), Int("Parent_Page"), Small("Obj_Type"), Str("Alias", 50), Int("FromId"), Int("ToId"),
                  Small("FromAnchor"), Small("ToAnchor"), Int("LineColor")},
                 {{"Parent_Page", {"Parent_Page"}}},
                 {}});
    // DeskMisc starts with one row that sets both of its fields; its only index is on NextId.
    s.push_back({"KelvoDesktop",
                 "DeskMisc",
                 {Int("NextId"), Memo("Settings")},
                 {{"NextId", {"NextId"}}},
                 {{{"NextId", TValue(0)}, {"Settings", TValue("")}}}});
    return s;
}

}  // namespace

// A linear scan where the first match wins; -1 when no field has the name.
int TTableDef::FieldIndex(std::string_view fieldName) const
{
    for (size_t i = 0; i < fields.size(); ++i)
        if (EqualNoCase(fields[i].name, fieldName))
            return static_cast<int>(i);
    return -1;
}

const TIndexDef* TTableDef::FindIndex(std::string_view indexName) const
{
    for (const auto& index : indexes)
        if (EqualNoCase(index.name, indexName))
            return &index;
    return nullptr;
}

// Gives -1 for tables with no field of that name in any case, such as Misc, DeskMisc and
// CascadeIntent.
int TTableDef::IdField() const { return FieldIndex("ID"); }

const std::vector<std::string>& AliasNames()
{
    static const std::vector<std::string> names{"KelvoCabinets", "KelvoFields", "KelvoMisc", "KelvoDesktop"};
    return names;
}

// The function-local static is built on the first call, and its initialisation is thread-safe from
// C++11 on.
const std::vector<TTableDef>& StoreSchema()
{
    static const std::vector<TTableDef> schema = BuildSchema();
    return schema;
}

// Gives the spelling stored in AliasNames for any case of it, and an empty string for a name not
// among them.
std::string CanonicalAlias(std::string_view alias)
{
    for (const auto& name : AliasNames())
        if (EqualNoCase(name, alias))
            return name;
    return {};
}

// A table is matched by its alias and name together; nullptr when the pair is unknown.
const TTableDef* FindTableDef(std::string_view alias, std::string_view tableName)
{
    for (const auto& t : StoreSchema())
        if (EqualNoCase(t.alias, alias) && EqualNoCase(t.name, tableName))
            return &t;
    return nullptr;
}

const char* SqlType(TFieldType type)
{
    switch (type) {
    case TFieldType::Integer:
    case TFieldType::Smallint:
    // Boolean columns hold integers, which is why AsString reads a Boolean through Integer.
    case TFieldType::Boolean:
        return "INTEGER";
    case TFieldType::Float:
    // A DateTime column holds the same kind of double as a Float column.
    case TFieldType::DateTime:
        return "REAL";
    case TFieldType::String:
    case TFieldType::Memo:
        return "TEXT";
    }
    // Reached only for a type value outside the enum.
    return "TEXT";
}

}  // namespace platform::db
