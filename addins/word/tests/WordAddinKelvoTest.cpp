// The whole road: the add-in in Word, the real library Pexo and a running
// desktop program. Each command's tile lands on the desktop program's bench.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <algorithm>
#include <filesystem>
#include <map>
#include <string>

#include "addins/word/tests/WordAddinScene.h"
#include "desktop/ui/Startup.h"
#include "desktop/ui/tests/BenchContents.h"
#include "desktop/ui/tests/KelvoProcess.h"

namespace fs = std::filesystem;
using namespace word_test;

TEST(WordAddinWithKelvo, DocumentSelectionAndSnapshotBecomeTilesOnTheBench)
{
    WordAddinScene scene(true, KELVO_PEXO_LIBRARY);
    KelvoProcess kelvo(scene.root.path() / "kelvo");
    WriteUserRegistryString(kelvo.ConfigHome(), startup::kProductKey, "FirstRun", "false");
    WriteUserRegistryString(kelvo.ConfigHome(), startup::kMakerKey, "INSTALLROOT", scene.install);
    ASSERT_TRUE(kelvo.Start()) << kelvo.Output();

    ScreenPicture screen(ScreenPattern());
    ASSERT_TRUE(screen.ShowAndWait());
    std::map<std::string, int> expectedCodes;
    const struct {
        const char* command;
        int code;
    } kinds[] = {{"CreateKelvoTile", 7}, {"CreateKelvoTileSelection", 8}, {"CreateKelvoTileSnapshot", 9}};
    for (const auto& kind : kinds) {
        const auto before = scene.LinkFiles();
        scene.host.dialogs.QueueAnswer(platform::vcl::Answer::No);  // link, do not copy
        ASSERT_TRUE(scene.host.Run(kind.command)) << kind.command;
        for (const auto& file : scene.LinkFiles())
            if (std::find(before.begin(), before.end(), file) == before.end())
                expectedCodes[fs::path(file).stem().string()] = kind.code;
    }
    ASSERT_EQ(expectedCodes.size(), 3u);

    // The desktop program takes each link file in and deletes it.
    EXPECT_TRUE(WaitUntilTakenIn(scene.dragIn));
    EXPECT_EQ(kelvo.Terminate(), 0) << kelvo.Output();
    // Only the snapshot, a copy of the document in the store, asks for its name.
    EXPECT_EQ(kelvo.Dialogs(), std::vector<std::string>{"input: Rename Tile: Tile name"});

    const BenchContents bench = ReadBench(scene.install, scene.root.path() / "reader-private");
    std::map<int, int> tilesOfCode;
    for (const auto& tile : bench.tiles) {
        ++tilesOfCode[tile.fileType];
        SCOPED_TRACE(tile.fileType);
        if (tile.fileType == 9) {
            // The snapshot keeps a copy of the document in the store.
            EXPECT_EQ(tile.path, scene.install + "/Data/Files in System/");
        } else {
            // The document and the selection are linked where they lie.
            EXPECT_EQ(tile.path, scene.docs + "/");
            EXPECT_EQ(tile.name, "Plan.doc");
        }
        if (tile.fileType == 8) {
            // The selection names the bookmark the add-in made: the tile name.
            ASSERT_TRUE(expectedCodes.count(tile.place)) << tile.place;
            EXPECT_EQ(expectedCodes[tile.place], 8);
        }
    }
    EXPECT_EQ(tilesOfCode, (std::map<int, int>{{7, 1}, {8, 1}, {9, 1}}));
    EXPECT_EQ(bench.tileItems, 3);
}
