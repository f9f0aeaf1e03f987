#pragma once
// What every export of libPexo.so does at its edge: a null text pointer is an
// empty text, and no exception ever leaves the library (the caller gets the
// export's failure result instead).

#include <exception>
#include <string>

namespace pexo {

inline std::string Text(const char* text)
{
    return text ? std::string(text) : std::string();
}

template <typename Result, typename F>
Result Guarded(Result failure, F&& body) noexcept
{
    try {
        return body();
    } catch (...) {
        return failure;
    }
}

}  // namespace pexo
