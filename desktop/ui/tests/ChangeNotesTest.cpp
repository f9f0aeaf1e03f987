// Change notes of other running copies, received by the main window started
// in-process: each kind is marked and logged, the window's own notes and
// unknown kinds are dropped, and the next activation refreshes once what
// another copy changed (here: the caption of a bench item whose tile it renamed),
// but not in the middle of a long deletion that lets events run.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLabel>
#include <QTimer>


#include <algorithm>
#include <string>
#include <vector>

#include "desktop/components/KelvoDeskImage.h"
#include "desktop/store/ActivityLog.h"
#include "desktop/store/BenchIntake.h"
#include "desktop/store/Desktop_Constants.h"
#include "desktop/store/DeskItemModel.h"
#include "desktop/store/DeskItems.h"
#include "desktop/store/NERecords.h"
#include "desktop/store/NERows.h"
#include "desktop/store/tests/StoreFixture.h"
#include "desktop/ui/views/BenchView.h"
#include "desktop/ui/tests/FrameFixture.h"
#include "platform/db/Session.h"
#include "platform/db/Table.h"

namespace {

using ChangeNotes = FrameTest;

int LogCount(TDesktop& desk, const std::string& line)
{
    const auto& log = desk.ActivityLogLines;
    return static_cast<int>(std::count_if(log.begin(), log.end(), [&](const std::string& l) {
        return l.size() >= line.size() && l.compare(l.size() - line.size(), line.size(), line) == 0;
    }));
}

}  // namespace

TEST_F(ChangeNotes, EachKindOfAnotherCopyIsMarkedAndLogged)
{
    TMainForm& form = Form();
    const auto other = static_cast<std::intptr_t>(form.Handle()) + 1;
    const struct {
        std::intptr_t kind;
        double TMainForm::TPendingChanges::*mark;
        const char* line;
    } kinds[] = {
        {ChangeFields, &TMainForm::TPendingChanges::Fields, "Change to Fields"},
        {ChangeTile, &TMainForm::TPendingChanges::Tiles, "Change to a Tile"},
        {ChangeNE, &TMainForm::TPendingChanges::NEs, "Change to an NE"},
        {ChangeContribution, &TMainForm::TPendingChanges::Contribution, "Change to Contribution"},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.line);
        ClearActivityLog(Desk());
        // The window's own note, another message, and an unknown kind change nothing.
        form.DefaultHandler(Desk().ChangeNotifyMessage, static_cast<std::intptr_t>(form.Handle()), k.kind);
        form.DefaultHandler(Desk().ChangeNotifyMessage + 1, other, k.kind);
        form.DefaultHandler(Desk().ChangeNotifyMessage, other, 7);
        form.DefaultHandler(Desk().ChangeNotifyMessage, other, ChangeNone);
        EXPECT_EQ(form.PendingChanges().*k.mark, 0);
        EXPECT_TRUE(Desk().ActivityLogLines.empty());

        form.DefaultHandler(Desk().ChangeNotifyMessage, other, k.kind);
        EXPECT_NE(form.PendingChanges().*k.mark, 0);
        EXPECT_EQ(LogCount(Desk(), k.line), 1);
        EXPECT_EQ(Desk().ActivityLogLines.size(), 1u);
    }
}

TEST_F(ChangeNotes, TheNextActivationRefreshesOnceWhatAnotherCopyChanged)
{
    TMainForm& form = Form();
    // A tile of "My Bench" with its item on the bench.
    TDeskItemModel& bench = BenchItems();
    PutOnBench(Desk(), bench, {.Name = "https://example.com/plan", .What = TBenchPut::TWhat::WebAddress, .At = QPoint(100, 8)});
    ASSERT_EQ(bench.Count(), 1);
    const int tile = bench.Item(1).LocationId();
    const std::string caption = bench.Item(1).Caption;

    // Another copy renames the tile in the shared table and says so.
    {
        platform::db::TSession other;
        other.SetInstallRoot(Desk().InstallRootFolder);
        other.SetPrivateDir((Folder() / "other-private").string());
        platform::db::TTable tiles(other);
        tiles.SetDatabaseName("KelvoCabinets");
        tiles.SetTableName("Address_File_Association");
        tiles.Open();
        ASSERT_TRUE(tiles.Locate("ID", tile));
        tiles.Edit();
        tiles.FieldByName("Alias").SetAsString("Renamed elsewhere");
        tiles.Post();
    }
    const auto otherWindow = static_cast<std::intptr_t>(form.Handle()) + 1;
    form.DefaultHandler(Desk().ChangeNotifyMessage, otherWindow, ChangeTile);
    form.DefaultHandler(Desk().ChangeNotifyMessage, otherWindow, ChangeTile);
    form.DefaultHandler(Desk().ChangeNotifyMessage, otherWindow, ChangeNE);
    // Nothing is redrawn until this copy is activated.
    EXPECT_EQ(bench.Item(1).Caption, caption);

    ClearActivityLog(Desk());
    form.KelvoActivate();
    EXPECT_EQ(form.PendingChanges().Tiles, 0);
    EXPECT_EQ(form.PendingChanges().NEs, 0);
    EXPECT_EQ(LogCount(Desk(), "Refreshing Tiles"), 1);
    EXPECT_EQ(LogCount(Desk(), "Refreshing NEs"), 1);
    EXPECT_EQ(bench.Item(1).Caption, "Renamed elsewhere");
    auto* item = Bench().Control(1);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->KelvoLabel()->text().toStdString(), "Renamed elsewhere");

    // The marks are cleared: a second activation refreshes nothing.
    form.KelvoActivate();
    EXPECT_EQ(LogCount(Desk(), "Refreshing Tiles"), 1);
    EXPECT_EQ(LogCount(Desk(), "Refreshing NEs"), 1);
}

TEST_F(ChangeNotes, AnActivationDuringALongDeletionRefreshesOnlyOnceItHasEnded)
{
    TMainForm& form = Form();
    // A cabinet with a chain of NEs below it, each the child of the one
    // before, long enough that its deletion lets events run.
    constexpr int kChain = 30000;
    const int cabinet = CreateNE(Desk(), "Chain", 0, 0);
    ASSERT_TRUE(AddNEChain(Desk().Data(), cabinet, kChain));
    std::vector<int> list{cabinet};
    CollectSubtreeIds(Desk(), cabinet, list);

    // Another copy changed NEs, and this copy is activated while it deletes.
    form.DefaultHandler(Desk().ChangeNotifyMessage, static_cast<std::intptr_t>(form.Handle()) + 1, ChangeNE);
    ClearActivityLog(Desk());
    bool deleting = false;
    bool activated = false;
    int refreshesWhileDeleting = -1;
    QTimer activation;
    QObject::connect(&activation, &QTimer::timeout, [&] {
        if (!deleting || activated)
            return;
        activated = true;
        emit qApp->applicationStateChanged(Qt::ApplicationActive);
        refreshesWhileDeleting = LogCount(Desk(), "Refreshing NEs");
    });
    activation.start(5);
    deleting = true;
    EXPECT_TRUE(DeleteNEs(Desk(), list, "Chain"));
    deleting = false;
    ASSERT_TRUE(activated) << "the deletion let no events run";
    EXPECT_EQ(refreshesWhileDeleting, 0);

    // The refresh comes once the deletion has ended, once.
    ASSERT_TRUE(kelvo::test::WaitUntil([&] { return LogCount(Desk(), "Refreshing NEs") == 1; }));
    EXPECT_EQ(form.PendingChanges().NEs, 0);
    EXPECT_FALSE(LocateNERow(Desk(), cabinet));
}
