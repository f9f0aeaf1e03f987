#pragma once
// The program's context for a test that needs no open store: its own
// session and TDesktop, nothing shared with another test. Tests that need the
// store's tables use StoreFixture, which holds a context of its own too.

#include "desktop/store/Desktop.h"
#include "platform/db/Session.h"

class TDesktopFixture {
public:
    TDesktopFixture() : desk_(session_) {}
    TDesktop& Desk() { return desk_; }

private:
    platform::db::TSession session_;
    TDesktop desk_;
};
