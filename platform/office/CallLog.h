#pragma once
// The ordered record of automation calls that an in-memory Office application
// received, one text per call: "Object.Member" for a property read,
// "Object.Member=value" for a property write, "Object.Member(arg,...)" for a
// method (booleans as 0 and 1).

#include <string>
#include <string_view>
#include <vector>

namespace platform::office {

class CallLog {
public:
    // Built in place from a view: moving a short temporary string into the
    // vector trips GCC 12's false -Warray-bounds once the call is inlined.
    void Add(std::string_view call) { calls_.emplace_back(call); }
    const std::vector<std::string>& calls() const { return calls_; }
    void clear() { calls_.clear(); }

private:
    std::vector<std::string> calls_;
};

}  // namespace platform::office
