// The whole road: the add-on in the Visio test host and a running desktop
// program. A drawing, a selection and a snapshot each become a tile of
// "My Bench" on the bench.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "addins/visio/tests/VisioAddonScene.h"
#include "desktop/ui/Startup.h"
#include "desktop/ui/tests/BenchContents.h"
#include "desktop/ui/tests/KelvoProcess.h"

using namespace visio_test;
namespace vis = platform::office::visio;
using platform::vcl::Answer;

TEST(VisioAddonWithKelvo, DrawingSelectionAndSnapshotBecomeTilesOnTheBench)
{
    VisioAddonScene scene;
    KelvoProcess kelvo(scene.root.path() / "kelvo");
    WriteUserRegistryString(kelvo.ConfigHome(), startup::kProductKey, "FirstRun", "false");
    WriteUserRegistryString(kelvo.ConfigHome(), startup::kMakerKey, "INSTALLROOT", scene.install);
    ASSERT_TRUE(kelvo.Start()) << kelvo.Output();

    // The drawing, copied into the store, at the time of the example.
    scene.host.localTime = LocalTime(2002, 2, 3, 14, 5, 9);
    scene.host.dialogs.QueueAnswer(Answer::Yes);
    scene.host.Run(1);
    // Two shapes grouped as the selection, linked.
    scene.host.localTime = LocalTime(2002, 2, 3, 14, 5, 10);
    for (const char* name : {"Pump", "Tank"}) {
        auto shape = scene.Page()->DrawRectangle(1, 10, 2, 9);
        shape->SetName(name);
        scene.host.visio->activeWindow()->Select(*shape, vis::visSelect);
    }
    scene.host.dialogs.QueueAnswer(Answer::Ok);
    scene.host.dialogs.QueueAnswer(Answer::No);
    scene.host.Run(3);
    // A snapshot, linked.
    scene.host.localTime = LocalTime(2002, 2, 3, 14, 5, 11);
    scene.host.dialogs.QueueAnswer(Answer::No);
    scene.host.Run(2);
    ASSERT_EQ(scene.host.dialogs.messages().size(), 4u);

    // The desktop program takes each link file in and deletes it.
    EXPECT_TRUE(WaitUntilTakenIn(scene.dragIn));
    EXPECT_EQ(kelvo.Terminate(), 0) << kelvo.Output();
    // One copy into the store asks for its tile's name (cancelled: the name stays).
    EXPECT_EQ(kelvo.Dialogs(), std::vector<std::string>{"input: Rename Tile: Tile name"});

    const BenchContents bench = ReadBench(scene.install, scene.root.path() / "reader-private");
    std::map<int, int> tilesOfCode;
    for (const auto& tile : bench.tiles) {
        ++tilesOfCode[tile.fileType];
        SCOPED_TRACE(tile.fileType);
        if (tile.fileType == 19) {
            // The drawing was copied into the store.
            EXPECT_EQ(tile.path, scene.install + "/Data/Files in System/");
            EXPECT_EQ(tile.name, "Flow.vsd");
        } else if (tile.fileType == 20) {
            // The selection links to the drawing where it lies, at the group.
            EXPECT_EQ(tile.path, scene.charts + "/");
            EXPECT_EQ(tile.name, "Flow.vsd");
            EXPECT_EQ(tile.place, "Pexo_02Feb 3140510");
        }
    }
    EXPECT_EQ(tilesOfCode, (std::map<int, int>{{19, 1}, {20, 1}, {21, 1}}));
    EXPECT_EQ(bench.tileItems, 3);
}
