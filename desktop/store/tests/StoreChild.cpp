// Helper process of the store tests: opens the store of the folder given on
// the command line and works on it as a running copy of the program would.
//   store_test_child <root> create-nes <count>
//       opens only what it needs (no clash with the desk tables' lock) and
//       creates NEs, printing their ids, one per line.
//   store_test_child <root> cascades <count>
//       opens the whole store, makes <count> NEs (0: 300) with two tiles
//       each, each tile with a live form field, prints "made <count>", then
//       deletes the NEs one by one with their cascades, printing
//       "cascade <n>" after each.
// With KELVO_CRASH_AT_WRITE=<k> (k >= 1) the process kills itself with
// SIGKILL at the k-th write to a database file made while a cascade runs,
// before that write: a crash at a chosen point of the commit. With k = 0 it
// prints "writes <n>" after each cascade, the number of such writes.
#include <sqlite3.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "desktop/store/DataModule_Cabinets.h"
#include "desktop/store/Desktop.h"
#include "platform/db/Session.h"

namespace {

// --- A VFS over the default one that counts (and may crash at) writes ---

bool armed = false;
long crashAt = -1;  // -1: not counting
long writes = 0;
sqlite3_vfs* base = nullptr;
sqlite3_vfs crashVfs;

struct CrashFile {
    sqlite3_file file;
    sqlite3_file* real;
};

sqlite3_io_methods crashMethods;

sqlite3_file* Real(sqlite3_file* f) { return reinterpret_cast<CrashFile*>(f)->real; }

int CrashWrite(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset)
{
    if (armed) {
        ++writes;
        if (crashAt > 0 && writes >= crashAt)
            ::raise(SIGKILL);
    }
    return Real(f)->pMethods->xWrite(Real(f), data, amount, offset);
}

int CrashOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags)
{
    auto* file = reinterpret_cast<CrashFile*>(f);
    file->real = static_cast<sqlite3_file*>(std::calloc(1, static_cast<size_t>(base->szOsFile)));
    const int rc = base->xOpen(base, name, file->real, flags, outFlags);
    if (rc != SQLITE_OK || !file->real->pMethods) {
        std::free(file->real);
        file->real = nullptr;
        f->pMethods = nullptr;
        return rc;
    }
    // Every method but xWrite and xClose goes straight to the real file.
    static bool made = false;
    if (!made) {
        crashMethods = *file->real->pMethods;
        crashMethods.xWrite = CrashWrite;
        crashMethods.xClose = [](sqlite3_file* f) {
            sqlite3_file* real = Real(f);
            const int rc = real->pMethods->xClose(real);
            std::free(real);
            return rc;
        };
#define KELVO_FORWARD(member, signature, call) \
    crashMethods.member = [] signature { return Real(f)->pMethods->member call; };
        KELVO_FORWARD(xRead, (sqlite3_file * f, void* d, int n, sqlite3_int64 o), (Real(f), d, n, o))
        KELVO_FORWARD(xTruncate, (sqlite3_file * f, sqlite3_int64 s), (Real(f), s))
        KELVO_FORWARD(xSync, (sqlite3_file * f, int flags), (Real(f), flags))
        KELVO_FORWARD(xFileSize, (sqlite3_file * f, sqlite3_int64 * s), (Real(f), s))
        KELVO_FORWARD(xLock, (sqlite3_file * f, int l), (Real(f), l))
        KELVO_FORWARD(xUnlock, (sqlite3_file * f, int l), (Real(f), l))
        KELVO_FORWARD(xCheckReservedLock, (sqlite3_file * f, int* r), (Real(f), r))
        KELVO_FORWARD(xFileControl, (sqlite3_file * f, int op, void* a), (Real(f), op, a))
        KELVO_FORWARD(xSectorSize, (sqlite3_file * f), (Real(f)))
        KELVO_FORWARD(xDeviceCharacteristics, (sqlite3_file * f), (Real(f)))
        KELVO_FORWARD(xShmMap, (sqlite3_file * f, int p, int s, int e, void volatile** a), (Real(f), p, s, e, a))
        KELVO_FORWARD(xShmLock, (sqlite3_file * f, int o, int n, int fl), (Real(f), o, n, fl))
        KELVO_FORWARD(xShmUnmap, (sqlite3_file * f, int d), (Real(f), d))
        KELVO_FORWARD(xFetch, (sqlite3_file * f, sqlite3_int64 o, int n, void** p), (Real(f), o, n, p))
        KELVO_FORWARD(xUnfetch, (sqlite3_file * f, sqlite3_int64 o, void* p), (Real(f), o, p))
#undef KELVO_FORWARD
        crashMethods.xShmBarrier = [](sqlite3_file* f) { Real(f)->pMethods->xShmBarrier(Real(f)); };
        made = true;
    }
    f->pMethods = &crashMethods;
    return SQLITE_OK;
}

void InstallCrashVfs()
{
    base = sqlite3_vfs_find(nullptr);
    crashVfs = *base;
    crashVfs.zName = "kelvo-crash";
    crashVfs.szOsFile = sizeof(CrashFile);
    crashVfs.xOpen = CrashOpen;
    sqlite3_vfs_register(&crashVfs, 1);
}

int AddTile(TCab_Data& data, int ne, const std::string& name)
{
    auto& tiles = data.TileSearch;
    tiles.Append();
    tiles.FieldByName("Parent_id").SetAsInteger(ne);
    tiles.FieldByName("file_long_name").SetAsString(name);
    tiles.FieldByName("file_type").SetAsInteger(1);
    tiles.Post();
    const int tile = tiles.FieldByName("ID").AsInteger();
    data.Fields.Locate("Parent_Id;ModelAlias", {tile, 0});
    const int form = data.Fields.FieldByName("ID").AsInteger();
    auto& book = data.F_Book;
    book.Append();
    book.FieldByName("ID").SetAsInteger(data.NextGlobalId());
    book.FieldByName("Parent_Id").SetAsInteger(form);
    book.FieldByName("stop_time").SetAsFloat(0);
    book.FieldByName("Published").SetAsBoolean(true);
    book.FieldByName("F_Content").SetAsString("notes of " + name);
    book.Post();
    return tile;
}

int Cascades(TCab_Data& data, int count)
{
    data.OpenStore();
    // The NEs are made first, so that a kill during the deletions finds
    // every tile with its form record.
    std::vector<int> made;
    for (int n = 1; n <= (count == 0 ? 300 : count); ++n) {
        auto& nes = data.NESearch;
        nes.Append();
        nes.FieldByName("ne_long_name").SetAsString("Doomed " + std::to_string(n));
        nes.FieldByName("level").SetAsInteger(1);
        nes.Post();
        made.push_back(nes.FieldByName("ID").AsInteger());
        AddTile(data, made.back(), "first.doc");
        AddTile(data, made.back(), "second.doc");
    }
    std::printf("made %zu\n", made.size());
    std::fflush(stdout);
    int n = 0;
    for (const int ne : made) {
        data.NESearch.Locate("ID", ne);
        writes = 0;
        armed = crashAt >= 0;
        data.DeleteWithCascade(data.NESearch);
        armed = false;
        if (crashAt == 0)
            std::printf("writes %ld\n", writes);
        std::printf("cascade %d\n", ++n);
        std::fflush(stdout);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 4)
        return 2;
    const std::string mode = argv[2];
    if (const char* at = std::getenv("KELVO_CRASH_AT_WRITE"); at && *at) {
        crashAt = std::atol(at);
        InstallCrashVfs();
    }
    platform::db::TSession session;
    session.SetInstallRoot(argv[1]);
    session.SetPrivateDir(std::string(argv[1]) + "/private-child");
    TDesktop desk(session);
    TCab_Data& data = desk.Data();
    const int count = std::atoi(argv[3]);
    if (mode == "cascades")
        return Cascades(data, count);
    if (mode != "create-nes")
        return 2;
    data.NESearch.Open();
    data.Misc.Open();
    for (int i = 0; i < count; ++i) {
        data.NESearch.Append();
        data.NESearch.FieldByName("ne_long_name").SetAsString("child NE");
        data.NESearch.FieldByName("level").SetAsInteger(1);
        data.NESearch.Post();
        std::printf("%d\n", data.NESearch.FieldByName("ID").AsInteger());
    }
    return 0;
}
