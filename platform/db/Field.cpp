/*
 * Turns values into the form a field's type stores, and reads the current row's value back as an
 * integer, text, number or truth value. Convert parses, rounds, range-checks or cuts a value to
 * size. A null passes through unchanged, and a value that does not fit throws EDatabaseError
 * naming the field. The As getters read through the table's CurrentValue and convert leniently.
 * SetValue hands the value to the table's SetFieldValue. The parsing helpers accept only a whole
 * trimmed text, so one stray trailing character makes a value invalid.
 */
#include "platform/db/Field.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <optional>

#include "platform/db/DatabaseError.h"
#include "platform/db/Table.h"
#include "platform/paths/Paths.h"
#include "platform/vcl/DateTime.h"
#include "platform/vcl/Numbers.h"

namespace platform::db {
namespace {

// Only spaces and tabs are removed; a trailing newline stays, so " 12\n" is no integer.
std::string_view TrimBlanks(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

// The whole trimmed text must be one base-10 number. " 42 " gives 42. "42x" gives none, because
// the parse stops at x. A number past 64 bits gives none, because strtoll sets ERANGE.
std::optional<int64_t> ParseInt(std::string_view text)
{
    const std::string s(TrimBlanks(text));
    if (s.empty())
        return std::nullopt;
    // strtoll sets errno only on failure, so any earlier value must be cleared first.
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(s.c_str(), &end, 10);
    if (errno != 0 || end != s.c_str() + s.size())
        return std::nullopt;
    return static_cast<int64_t>(v);
}

std::optional<double> ParseFloat(std::string_view text)
{
    const std::string s(TrimBlanks(text));
    if (s.empty())
        return std::nullopt;
    // Decimal point "." whatever the locale: values are never formatted for people here.
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    // "inf" and "nan" parse but are refused, and so is an overflow to infinity such as "1e999".
    if (end != s.c_str() + s.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// Case-insensitive, so "TRUE" and " false " are taken; "1" is not.
std::optional<bool> ParseBool(std::string_view text)
{
    const std::string_view t = TrimBlanks(text);
    if (platform::paths::EqualNoCase(t, "true"))
        return true;
    if (platform::paths::EqualNoCase(t, "false"))
        return false;
    return std::nullopt;
}

// The first `n` UTF-8 characters of `text` (a character is a lead byte with
// its continuation bytes).
std::string_view FirstChars(std::string_view text, int n)
{
    // Counts lead bytes (any byte not of the form 10xxxxxx) and cuts just before the lead byte of
    // character n+1. With n = 2 and the text "a", a two-byte character, "b", the cut falls before
    // "b" and gives 3 bytes. A text of n characters or fewer comes back whole.
    int chars = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            if (chars == n)
                return text.substr(0, i);
            ++chars;
        }
    }
    return text;
}

std::string FloatText(double v)
{
    char buf[32];
    // %.15g writes at most 15 significant digits and drops trailing zeros: 2.5 gives "2.5" and
    // 1e20 gives "1e+20".
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return buf;
}

// Never returns, so a case of Convert that ends in it cannot fall into the next case.
[[noreturn]] void Invalid(const TFieldDef& def, const TValue& value, const char* what)
{
    throw EDatabaseError(value.Describe() + " is not a valid " + what + " value for field '" + def.name + "'");
}

}  // namespace

TValue TField::Convert(const TValue& value) const
{
    const TFieldDef& def = *def_;
    // A null passes for every type; whether a required field may be null is decided when the row
    // is posted.
    if (value.IsNull())
        return value;
    switch (def.type) {
    case TFieldType::String:
    case TFieldType::Memo: {
        // Numbers become their text, 3 as "3" and 2.5 as "2.5"; an empty result is stored as null.
        std::string text = value.IsText() ? value.Text() : value.IsInteger() ? std::to_string(value.Integer())
                                                                             : FloatText(value.Float());
        if (text.empty())
            return TValue();
        // A size of 0 means no limit. The cut keeps whole characters, so "abcdef" set into a
        // String(3) becomes "abc".
        if (def.type == TFieldType::String && def.size > 0)
            text.resize(FirstChars(text, def.size).size());
        return TValue(std::move(text));
    }
    case TFieldType::Integer:
    case TFieldType::Smallint: {
        // A float is rounded with Round64, and a non-finite one is invalid. A blank text becomes
        // null, and any other text must parse as a whole integer.
        std::optional<int64_t> v;
        if (value.IsInteger())
            v = value.Integer();
        else if (value.IsFloat())
            v = std::isfinite(value.Float()) ? std::optional<int64_t>(platform::vcl::Round64(value.Float()))
                                             : std::nullopt;
        else if (TrimBlanks(value.Text()).empty())
            return TValue();
        else
            v = ParseInt(value.Text());
        if (!v)
            Invalid(def, value, "integer");
        // For example, 40000 set into a Smallint throws and names the range -32768 to 32767, while
        // the same value fits an Integer.
        const int64_t lo = def.type == TFieldType::Smallint ? -32768 : std::numeric_limits<int32_t>::min();
        const int64_t hi = def.type == TFieldType::Smallint ? 32767 : std::numeric_limits<int32_t>::max();
        if (*v < lo || *v > hi)
            throw EDatabaseError(std::to_string(*v) + " is not a valid value for field '" + def.name
                                 + "'. The allowed range is " + std::to_string(lo) + " to " + std::to_string(hi));
        return TValue(static_cast<long long>(*v));
    }
    case TFieldType::Boolean:
        // Any non-zero number is true. A text tries true or false first and then an integer, so
        // "2" is true and "yes" throws.
        if (value.IsInteger())
            return TValue(value.Integer() != 0);
        if (value.IsFloat())
            return TValue(value.Float() != 0.0);
        if (TrimBlanks(value.Text()).empty())
            return TValue();
        if (const auto b = ParseBool(value.Text()))
            return TValue(*b);
        if (const auto i = ParseInt(value.Text()))
            return TValue(*i != 0);
        Invalid(def, value, "boolean");
    case TFieldType::Float:
    case TFieldType::DateTime:
        // A DateTime is stored like a Float, as a double. An integer widens to a double, and a
        // text must parse as a whole decimal number.
        if (value.IsInteger())
            return TValue(static_cast<double>(value.Integer()));
        if (value.IsFloat())
            return value;
        if (TrimBlanks(value.Text()).empty())
            return TValue();
        if (const auto f = ParseFloat(value.Text()))
            return TValue(*f);
        Invalid(def, value, "floating point");
    }
    // Reached only for a type value outside the listed cases.
    return value;
}

const TValue& TField::Current() const { return table_->CurrentValue(index_); }

// Checks of the table's state, and any conversion, are left to the table.
void TField::SetValue(const TValue& value) { table_->SetFieldValue(index_, value); }

// A lenient read. Null gives 0, a float is rounded with Round, and a text is parsed and must fit
// 32 bits; otherwise it throws EDatabaseError.
int TField::AsInteger() const
{
    const TValue& v = Current();
    if (v.IsNull())
        return 0;
    if (v.IsInteger())
        return static_cast<int>(v.Integer());
    if (v.IsFloat())
        return platform::vcl::Round(v.Float());
    if (const auto i = ParseInt(v.Text()); i && *i >= std::numeric_limits<int32_t>::min()
                                           && *i <= std::numeric_limits<int32_t>::max())
        return static_cast<int>(*i);
    throw EDatabaseError("'" + v.Text() + "' is not a valid integer value (field '" + def_->name + "')");
}

std::string TField::AsString() const
{
    const TValue& v = Current();
    if (v.IsNull())
        return {};
    if (v.IsText())
        return v.Text();
    // A Boolean is stored as an integer, so it must be caught before the integer branch, which
    // would print "1" instead of "True".
    if (def_->type == TFieldType::Boolean)
        return v.Integer() != 0 ? "True" : "False";
    if (v.IsInteger())
        return std::to_string(v.Integer());
    // A DateTime is printed as a date and time; other floats go through FloatText.
    if (def_->type == TFieldType::DateTime)
        return platform::vcl::FormatDateTime("yyyy-mm-dd hh:nn:ss", v.Float());
    return FloatText(v.Float());
}

double TField::AsFloat() const
{
    const TValue& v = Current();
    if (v.IsNull())
        return 0.0;
    if (v.IsFloat())
        return v.Float();
    if (v.IsInteger())
        return static_cast<double>(v.Integer());
    if (const auto f = ParseFloat(v.Text()))
        return *f;
    throw EDatabaseError("'" + v.Text() + "' is not a valid floating point value (field '" + def_->name + "')");
}

// Unlike Convert, this takes a text only as true or false, so "1" held as text throws here.
bool TField::AsBoolean() const
{
    const TValue& v = Current();
    if (v.IsNull())
        return false;
    if (v.IsInteger())
        return v.Integer() != 0;
    if (v.IsFloat())
        return v.Float() != 0.0;
    if (const auto b = ParseBool(v.Text()))
        return *b;
    throw EDatabaseError("'" + v.Text() + "' is not a valid boolean value (field '" + def_->name + "')");
}

}  // namespace platform::db
