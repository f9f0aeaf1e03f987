/*
 * Renders a TValue's content, checked by kind, as short readable text for messages.
 */
#include "platform/db/Value.h"

#include <cstdio>

namespace platform::db {

std::string TValue::Describe() const
{
    if (IsNull())
        return "null";
    if (IsInteger())
        return std::to_string(Integer());
    if (IsFloat()) {
        char buf[32];
        // %.15g keeps up to 15 significant digits with no trailing zeros, so 1.5 prints as 1.5.
        std::snprintf(buf, sizeof buf, "%.15g", Float());
        return buf;
    }
    return "'" + Text() + "'";
}

}  // namespace platform::db
