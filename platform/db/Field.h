#pragma once
// TField: one field of a TTable's current record, with typed access. Reading
// gives the value of the current row (or of the row being edited); writing
// needs the table in edit or insert state.
//
// Conversions: an empty String or Memo text is stored as null and reads back
// as ""; a text longer than a String(n) field's n characters (UTF-8
// characters, not bytes) is cut to n characters when it is set, as the
// original engine's fixed-size string fields did; an Integer or Smallint
// value outside its 16- or 32-bit range raises EDatabaseError, and so does a
// text set into a number field that is not a number ("True" and "False" are
// taken by a Boolean too). A null reads as 0, 0.0, false or "".

#include <string>
#include <string_view>

#include "platform/db/Schema.h"
#include "platform/db/Value.h"

namespace platform::db {

class TTable;

class TField {
public:
    const std::string& FieldName() const { return def_->name; }
    TFieldType DataType() const { return def_->type; }
    int Size() const { return def_->size; }
    int Index() const { return index_; }
    // A post fails while a required field is null.
    bool Required() const { return required_; }
    void SetRequired(bool required) { required_ = required; }

    bool IsNull() const { return Current().IsNull(); }
    const TValue& Value() const { return Current(); }
    int AsInteger() const;
    std::string AsString() const;
    double AsFloat() const;
    bool AsBoolean() const;
    double AsDateTime() const { return AsFloat(); }

    void SetValue(const TValue& value);
    void SetAsInteger(int value) { SetValue(TValue(value)); }
    void SetAsString(std::string_view value) { SetValue(TValue(value)); }
    void SetAsFloat(double value) { SetValue(TValue(value)); }
    void SetAsBoolean(bool value) { SetValue(TValue(value)); }
    void SetAsDateTime(double value) { SetValue(TValue(value)); }
    void Clear() { SetValue(TValue()); }

    // The value converted to this field's type as the table stores it; throws
    // EDatabaseError when it does not fit.
    TValue Convert(const TValue& value) const;

private:
    friend class TTable;
    TField(TTable* table, const TFieldDef* def, int index)
        : table_(table), def_(def), index_(index), required_(def->required)
    {
    }
    const TValue& Current() const;

    TTable* table_;
    const TFieldDef* def_;
    int index_;
    bool required_;
};

}  // namespace platform::db
