#pragma once
// The failure return of the library's functions that report an error text.

#include <string>
#include <utility>

namespace pexo {

// Sets *error (when given) to the message and returns false.
inline bool Fail(std::string* error, std::string message)
{
    if (error)
        *error = std::move(message);
    return false;
}

}  // namespace pexo
