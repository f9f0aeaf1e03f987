#pragma once
// Editing helpers over the store's tables.

#include "platform/db/Table.h"

// Posts the row being edited or appended, or cancels it and passes the error
// on, so that no half-built row stays behind for the next navigation to post.
inline void PostOrCancel(platform::db::TTable& table)
{
    try {
        table.Post();
    } catch (...) {
        table.Cancel();
        throw;
    }
}
