#pragma once
// The error of the database layer. Open failures, failed posts (a required
// field left empty, a locked file) and misuse of a table (editing a closed or
// read-only table) raise it; the program lets open failures reach its
// application-wide handler.

#include <stdexcept>
#include <string>

namespace platform::db {

class EDatabaseError : public std::runtime_error {
public:
    explicit EDatabaseError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace platform::db
