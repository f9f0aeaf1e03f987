#pragma once
// An error that an Office application reports for an automation call (a file
// it cannot open, an item it does not hold). Carries the application's own
// description, as automation exceptions do.

#include <stdexcept>
#include <string>

namespace platform::office {

class AutomationError : public std::runtime_error {
public:
    explicit AutomationError(const std::string& description) : std::runtime_error(description) {}
};

}  // namespace platform::office
