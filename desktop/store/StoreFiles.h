#pragma once
// The four files of the store (KelvoCabinets, KelvoFields, KelvoMisc and
// KelvoDesktop) as the program's start finds them.

namespace platform::db {
class TSession;
}

// Opens the four files of the store, making them when none of them holds
// data yet. A file that is missing or empty (0 bytes) while another holds
// data is not made anew, which would lose what it held and could hand out
// ids already in use: EDatabaseError names it, and nothing is created or
// written. Only the desk file may be missing when it lies apart from the
// others (a copy with desk tables of its own beside a shared store). Copies
// of the program opening the store at the same moment take turns (a lock in
// the engine's private folder), so that none sees another's store half made.
void OpenStoreFiles(platform::db::TSession& session);
