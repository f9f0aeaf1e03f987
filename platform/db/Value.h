#pragma once
// TValue: one field value as the layer holds it: empty (null), a 64-bit
// integer (Integer, Smallint, Boolean as 0/1), a double (Float, DateTime) or
// a UTF-8 text (String, Memo). Used for field values, search keys, ranges and
// filters; converts implicitly from the C++ types callers have at hand.

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace platform::db {

class TValue {
public:
    TValue() = default;
    TValue(std::nullptr_t) {}
    TValue(int v) : v_(static_cast<int64_t>(v)) {}
    TValue(long v) : v_(static_cast<int64_t>(v)) {}
    TValue(long long v) : v_(static_cast<int64_t>(v)) {}
    TValue(unsigned v) : v_(static_cast<int64_t>(v)) {}
    TValue(unsigned long v) : v_(static_cast<int64_t>(v)) {}
    TValue(bool v) : v_(static_cast<int64_t>(v ? 1 : 0)) {}
    TValue(double v) : v_(v) {}
    TValue(const char* v) : v_(std::string(v ? v : "")) {}
    TValue(std::string v) : v_(std::move(v)) {}
    TValue(std::string_view v) : v_(std::string(v)) {}

    bool IsNull() const { return std::holds_alternative<std::monostate>(v_); }
    bool IsInteger() const { return std::holds_alternative<int64_t>(v_); }
    bool IsFloat() const { return std::holds_alternative<double>(v_); }
    bool IsText() const { return std::holds_alternative<std::string>(v_); }

    // The held value; callers check the kind first.
    int64_t Integer() const { return std::get<int64_t>(v_); }
    double Float() const { return std::get<double>(v_); }
    const std::string& Text() const { return std::get<std::string>(v_); }

    void SetNull() { v_ = std::monostate{}; }
    void SetInteger(int64_t v) { v_ = v; }
    void SetFloat(double v) { v_ = v; }
    // Reuses the text's buffer when the value already holds a text.
    void SetText(const char* data, size_t size)
    {
        if (auto* s = std::get_if<std::string>(&v_))
            s->assign(data, size);
        else
            v_ = std::string(data, size);
    }

    // Same kind and value (null equals null; 1 and 1.0 differ).
    bool operator==(const TValue& other) const { return v_ == other.v_; }

    // A readable form for messages and test output: "null", 12, 1.5, 'text'.
    std::string Describe() const;

private:
    std::variant<std::monostate, int64_t, double, std::string> v_;
};

}  // namespace platform::db
