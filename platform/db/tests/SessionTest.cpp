// Transactions across the alias files, and the lock files of the private folder.

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>
#include <filesystem>
#include <stdexcept>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "platform/db/DatabaseError.h"
#include "platform/db/tests/DbTestSupport.h"

namespace fs = std::filesystem;
using namespace platform::db;
using kelvo::dbtest::AppendTile;
using kelvo::dbtest::Dump;
using kelvo::dbtest::Store;

namespace {

// Every row of every table of the store's four files, read with plain SQLite.
std::vector<std::string> Everything(const Store& store)
{
    std::vector<std::string> all;
    for (const auto& t : StoreSchema()) {
        for (const auto& row : Dump(store.installRoot + "/Data/Tables/" + t.alias + ".db", t.name))
            all.push_back(t.name + ": " + row);
    }
    return all;
}

// An NE with two tiles, each tile with its form record and a form field.
struct Cascade {
    explicit Cascade(Store& store)
        : misc(store.Open("KelvoMisc", "Misc", "PrimaryKey")),
          nes(store.Open("KelvoCabinets", "Address", "Parent_NE")),
          tiles(store.Open("KelvoCabinets", "Address_File_Association", "ne_id")),
          forms(store.Open("KelvoFields", "Fields", "ObjModel")),
          texts(store.Open("KelvoFields", "F_Text", "MainFilter"))
    {
        nes->Append();
        nes->FieldByName("ID").SetAsInteger(misc->IncrementField("TimeStamp"));
        nes->FieldByName("Published").SetAsBoolean(true);
        nes->Post();
        const int ne = nes->FieldByName("ID").AsInteger();
        for (int i = 0; i < 2; ++i) {
            const int tile = misc->IncrementField("TimeStamp");
            AppendTile(*tiles, ne, tile, 0, "tile");
            forms->Append();
            forms->FieldByName("ID").SetAsInteger(misc->IncrementField("TimeStamp"));
            forms->FieldByName("Parent_Id").SetAsInteger(tile);
            forms->FieldByName("ModelAlias").SetAsInteger(0);
            forms->Post();
            texts->Append();
            texts->FieldByName("Parent_Id").SetAsInteger(forms->FieldByName("ID").AsInteger());
            texts->FieldByName("stop_time").SetAsFloat(0);
            texts->FieldByName("Published").SetAsBoolean(true);
            texts->Post();
        }
    }

    // Deletes the NE with its tiles, their form records and form fields, and
    // spends an id, as deleting an NE and making a new one does.
    void Run(int ne)
    {
        misc->IncrementField("TimeStamp");
        ASSERT_TRUE(nes->Locate("ID", ne));
        while (tiles->Locate("Parent_id", ne)) {
            const int tile = tiles->FieldByName("ID").AsInteger();
            ASSERT_TRUE(forms->Locate("Parent_Id;ModelAlias", {tile, 0}));
            texts->SetRange({forms->FieldByName("ID").AsInteger(), 0.0}, {forms->FieldByName("ID").AsInteger(), 0.0});
            while (!texts->IsEmpty())
                texts->Delete();
            texts->CancelRange();
            forms->Delete();
            tiles->Delete();
        }
        nes->Delete();
    }

    std::unique_ptr<TTable> misc, nes, tiles, forms, texts;
};

}  // namespace

TEST(Session, ARolledBackCascadeLeavesEveryFileUnchanged)
{
    Store store;
    Cascade cascade(store);
    store.Open("KelvoDesktop", "DeskMisc");  // the fourth file takes part too
    const auto before = Everything(store);
    ASSERT_EQ(before.size(), 1u + 1u + 2u + 2u + 2u + 1u);

    store.session.StartTransaction();
    cascade.Run(1);
    {
        TTransaction nested(store.session);  // a nested step that commits into the outer one
        cascade.misc->IncrementField("TimeStamp");
        nested.Commit();
    }
    EXPECT_TRUE(cascade.nes->IsEmpty());
    EXPECT_TRUE(cascade.forms->IsEmpty());
    store.session.Rollback();

    EXPECT_EQ(Everything(store), before);
    // The tables' cursors see the rows again.
    cascade.tiles->First();
    EXPECT_EQ(cascade.tiles->RecordCount(), 2);
    EXPECT_EQ(cascade.tiles->FieldByName("ID").AsInteger(), 2);
    cascade.misc->Refresh();
    EXPECT_EQ(cascade.misc->FieldByName("TimeStamp").AsInteger(), 5);

    // Committed, the same cascade removes the rows from every file.
    {
        TTransaction transaction(store.session);
        cascade.Run(1);
        transaction.Commit();
    }
    EXPECT_FALSE(store.session.InTransaction());
    const auto after = Everything(store);
    EXPECT_EQ(after, (std::vector<std::string>{"Misc: 6|<null>|<null>|<null>", "DeskMisc: 0|"}));
}

TEST(Session, ANestedRollbackUndoesOnlyItsOwnPart)
{
    Store store;
    auto pages = store.Open("KelvoDesktop", "DeskPages", "Order");
    const auto add = [&](int id) {
        pages->Append();
        pages->FieldByName("Id").SetAsInteger(id);
        pages->FieldByName("Order").SetAsInteger(id);
        pages->Post();
    };
    {
        TTransaction outer(store.session);
        add(1);
        try {
            TTransaction inner(store.session);
            add(2);
            throw std::runtime_error("given up");
        } catch (const std::runtime_error&) {
        }
        EXPECT_EQ(store.session.TransactionDepth(), 1);
        add(3);
        outer.Commit();
    }
    std::vector<int> ids;
    for (pages->First(); !pages->Eof(); pages->Next())
        ids.push_back(pages->FieldByName("Id").AsInteger());
    EXPECT_EQ(ids, (std::vector<int>{1, 3}));
    EXPECT_THROW(store.session.Commit(), EDatabaseError);
    EXPECT_THROW(store.session.Rollback(), EDatabaseError);
}

TEST(Session, RemovesOnlyStaleLockFilesOfItsOwn)
{
    Store store;
    auto pages = store.Open("KelvoDesktop", "DeskPages");
    pages->Close();  // its lock file is removed with the lock
    EXPECT_TRUE(fs::is_empty(store.privateDir));

    auto items = store.Open("KelvoDesktop", "DeskItems");  // holds its lock file
    const fs::path folder = store.privateDir;
    ASSERT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
    const fs::path held = fs::directory_iterator(folder)->path();
    kelvo::test::WriteFile(folder / "kelvo-db-KelvoDesktop-DeskLines-0123456789abcdef.lck", "");  // stale
    kelvo::test::WriteFile(folder / "KelvoDesktop.db", "not ours");
    kelvo::test::WriteFile(folder / "KelvoDesktop.db-wal", "not ours");
    kelvo::test::WriteFile(folder / "Paradox.lck", "not ours");
    fs::create_symlink(folder / "KelvoDesktop.db", folder / "kelvo-db-link.lck");
    // A lock file of the right name that another descriptor holds stays.
    const fs::path other = folder / "kelvo-db-KelvoMisc-Misc-fedcba9876543210.lck";
    kelvo::test::WriteFile(other, "");
    const int fd = ::open(other.c_str(), O_RDONLY);
    ASSERT_EQ(::flock(fd, LOCK_SH), 0);

    std::string error;
    EXPECT_TRUE(store.session.RemoveStaleLockFiles(&error)) << error;
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(folder))
        left.push_back(e.path().filename().string());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"KelvoDesktop.db", "KelvoDesktop.db-wal", "Paradox.lck",
                                              held.filename().string(), "kelvo-db-KelvoMisc-Misc-fedcba9876543210.lck",
                                              "kelvo-db-link.lck"}));
    ::close(fd);
    EXPECT_TRUE(store.session.RemoveStaleLockFiles(&error)) << error;
    EXPECT_FALSE(fs::exists(other));
    EXPECT_TRUE(fs::exists(held));

    TSession unusable;
    unusable.SetPrivateDir((folder / "KelvoDesktop.db" / "sub").string());
    EXPECT_FALSE(unusable.RemoveStaleLockFiles(&error));
    EXPECT_FALSE(error.empty());
}

// Copies that open and close the same table while others end (and each start
// clears stale lock files) never see each other's check of whether a lock
// file is still held as a conflict: only a real exclusive holder is one.
TEST(Session, OpeningAndClosingCopiesNeverTakeEachOtherForAnExclusiveHolder)
{
    Store store;
    constexpr int kRounds = 1500;
    std::atomic<int> conflicts{0};
    std::atomic<bool> stop{false};
    std::string firstError;
    std::mutex errorLock;
    auto copy = [&] {
        TSession session;
        session.SetInstallRoot(store.installRoot);
        session.SetPrivateDir(store.privateDir);
        for (int i = 0; i < kRounds; ++i) {
            try {
                session.AcquireTableLock("KelvoCabinets", "Address_File_Association", false);
                session.ReleaseTableLock("KelvoCabinets", "Address_File_Association", false);
            } catch (const EDatabaseError& e) {
                ++conflicts;
                std::lock_guard lock(errorLock);
                if (firstError.empty())
                    firstError = e.what();
            }
        }
    };
    std::thread cleaner([&] {
        TSession session;
        session.SetPrivateDir(store.privateDir);
        while (!stop)
            session.RemoveStaleLockFiles();
    });
    std::thread a(copy), b(copy);
    a.join();
    b.join();
    stop = true;
    cleaner.join();
    EXPECT_EQ(conflicts, 0) << firstError;

    // A copy that holds the table exclusively is still refused to the others.
    TSession holder, other;
    for (TSession* s : {&holder, &other}) {
        s->SetInstallRoot(store.installRoot);
        s->SetPrivateDir(store.privateDir);
    }
    holder.AcquireTableLock("KelvoDesktop", "DeskPages", true);
    EXPECT_THROW(other.AcquireTableLock("KelvoDesktop", "DeskPages", false), EDatabaseError);
    holder.ReleaseTableLock("KelvoDesktop", "DeskPages", true);
    EXPECT_NO_THROW(other.AcquireTableLock("KelvoDesktop", "DeskPages", false));
    other.ReleaseTableLock("KelvoDesktop", "DeskPages", false);
}
