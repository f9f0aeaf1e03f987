// A link file asked for over the DDE layer's real socket while the main
// window (started in-process) deletes a long chain of NEs: the request is
// served between the deletion's steps, before it commits, and the tile it
// made stays whether the deletion commits or fails and is rolled back; it is
// still on the bench after a restart.
#include <gtest/gtest.h>

#include <QLabel>
#include <QMetaObject>

#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "desktop/components/KelvoDeskImage.h"
#include "desktop/store/DataModule_Cabinets.h"
#include "desktop/store/NERecords.h"
#include "desktop/store/NERows.h"
#include "desktop/store/PexoLink.h"
#include "desktop/store/tests/StoreFixture.h"
#include "desktop/ui/tests/FrameFixture.h"
#include "platform/db/Session.h"
#include "platform/dde/DdeClientConv.h"

namespace {

constexpr int kChain = 30000;
constexpr const char* kLinkName = "Asked during the deletion";

class DeletionRequests : public FrameTest {
protected:
    // The bench item and its tile, taken in while the chain was deleted.
    struct Taken {
        bool deleted = false;
        bool servedBeforeTheTransaction = false;
        int tile = 0;
        std::string caption;
    };

    // Deletes a chain of NEs below a new cabinet; at the deletion's first
    // step a client program asks for a link file. Until the bench shows it,
    // each step of the reading part lasts a little longer, so that the
    // request, which the deletion serves when it lets events run, has come.
    Taken DeleteWhileALinkFileIsAskedFor(std::optional<int> refusedNE = {})
    {
        // The pauses of tile creation pass at once: they are waits, not work.
        Desk().Pauses.wait = [](int) {};
        cabinet_ = CreateNE(Desk(), "Chain", 0, 0);
        EXPECT_TRUE(AddNEChain(Desk().Data(), cabinet_, kChain));
        std::vector<int> list{cabinet_};
        CollectSubtreeIds(Desk(), cabinet_, list);
        EXPECT_EQ(list.size(), static_cast<std::size_t>(kChain + 1));
        kelvo::test::WriteFile(Folder() / "Plan.doc", "plan");
        linkFile_ = DragInFolder(Desk()) + kLinkName + ".PEXO";
        kelvo::test::WriteFile(linkFile_, "[General]\r\nType = Word_Link\r\nDocumentName = Plan.doc\r\nDocumentFolder = "
                                              + Folder().string() + "\r\nIsASelection = False\r\nIsImport = False\r\n");

        std::optional<RefuseNEDeletion> refuse;
        if (refusedNE)
            refuse.emplace(Desk().Data(), *refusedNE, "the disk refused");
        const int before = BenchItems().Count();
        const std::string service = Form().IntakeServer().Service();
        std::atomic<bool> answered{false};
        std::thread client;
        Taken taken;
        const auto started = std::chrono::steady_clock::now();
        const platform::db::TSession& session = Desk().Data().Session();
        const auto connection = QObject::connect(&Desk().Events(), &TStoreEvents::StatusMessage, [&](const std::string&) {
            if (!client.joinable()) {
                client = std::thread([&] {
                    platform::dde::DdeClientConv conv;
                    answered = conv.Connect(service, "KelvoServer") && conv.ExecuteMacro(std::string("1\r") + kLinkName, true);
                });
            }
            const bool shown = BenchItems().Count() > before;
            if (session.InTransaction()) {
                taken.servedBeforeTheTransaction = taken.servedBeforeTheTransaction || shown;
                return;
            }
            if (!shown && std::chrono::steady_clock::now() - started < std::chrono::seconds(10))
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
        });
        taken.deleted = DeleteNEs(Desk(), list, "Chain");
        QObject::disconnect(connection);
        if (client.joinable())
            client.join();
        EXPECT_TRUE(answered) << "the client's request was not answered";
        if (BenchItems().Count() > before) {
            taken.tile = BenchItems().Item(before + 1).LocationId();
            taken.caption = BenchItems().Item(before + 1).Caption;
        }
        return taken;
    }

    // The tile is a live row of "My Bench"; its item is on the bench, drawn with its caption.
    void ExpectOnTheBench(const Taken& taken)
    {
        ASSERT_NE(taken.tile, 0) << "nothing was taken in";
        EXPECT_FALSE(std::filesystem::exists(linkFile_)) << "the link file was not taken in";
        auto& tiles = Desk().Data().TileSearch;
        tiles.Refresh();
        ASSERT_TRUE(tiles.Locate("ID", taken.tile)) << taken.tile;
        EXPECT_EQ(tiles.FieldByName("Parent_id").AsInteger(), Desk().MyBenchId);
        EXPECT_EQ(tiles.FieldByName("stop_time").AsFloat(), 0.0);
        int row = 0;
        for (int r = 1; r <= BenchItems().Count(); ++r)
            if (BenchItems().Item(r).LocationId() == taken.tile)
                row = r;
        ASSERT_NE(row, 0) << "the bench does not show the tile";
        auto* control = Bench().Control(row);
        ASSERT_NE(control, nullptr);
        ASSERT_NE(control->KelvoLabel(), nullptr);
        EXPECT_EQ(control->KelvoLabel()->text().toStdString(), taken.caption);
        EXPECT_FALSE(taken.caption.empty());
    }

    int cabinet_ = 0;
    std::string linkFile_;
};

}  // namespace

TEST_F(DeletionRequests, ATileTakenInWhileNEsAreDeletedStaysWhenTheDeletionCommits)
{
    const Taken taken = DeleteWhileALinkFileIsAskedFor();
    EXPECT_TRUE(taken.deleted);
    EXPECT_TRUE(taken.servedBeforeTheTransaction) << "the request was not served before the deletion's transaction";
    EXPECT_FALSE(LocateNERow(Desk(), cabinet_));
    EXPECT_FALSE(LocateNERow(Desk(), 1000000 + kChain));
    ExpectOnTheBench(taken);
    Restart();
    ExpectOnTheBench(taken);
    EXPECT_FALSE(LocateNERow(Desk(), cabinet_));
}

TEST_F(DeletionRequests, ATileTakenInWhileNEsAreDeletedStaysWhenTheDeletionFailsAndIsRolledBack)
{
    // The store refuses to delete the last NE of the chain.
    const Taken taken = DeleteWhileALinkFileIsAskedFor(1000000 + kChain);
    EXPECT_FALSE(taken.deleted);
    EXPECT_TRUE(taken.servedBeforeTheTransaction) << "the request was not served before the deletion's transaction";
    ASSERT_FALSE(dialogs_.texts().empty());
    EXPECT_NE(dialogs_.last().find("could not be deleted; nothing was changed."), std::string::npos) << dialogs_.last();
    EXPECT_NE(dialogs_.last().find("the disk refused"), std::string::npos) << dialogs_.last();
    // Nothing of the chain went.
    for (const int id : {cabinet_, 1000001, 1000000 + kChain / 2, 1000000 + kChain})
        EXPECT_TRUE(LocateNERow(Desk(), id)) << id;
    ExpectOnTheBench(taken);
    Restart();
    ExpectOnTheBench(taken);
    EXPECT_TRUE(LocateNERow(Desk(), 1000000 + kChain));
}
