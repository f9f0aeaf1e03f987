// The whole road: the add-in in Word, the real library Pexo and a running
// desktop program. Each command's tile lands on the desktop program's bench.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>

#include "addins/word/tests/WordAddinScene.h"
#include "desktop/ui/Startup.h"
#include "desktop/ui/tests/KelvoProcess.h"
#include "platform/db/Session.h"
#include "platform/db/Table.h"

namespace fs = std::filesystem;
using namespace word_test;

namespace {

bool LinkFilesWaiting(const WordAddinScene& scene)
{
    const auto files = scene.LinkFiles();
    return std::any_of(files.begin(), files.end(), [](const std::string& f) {
        return f.size() > 5 && f.compare(f.size() - 5, 5, ".PEXO") == 0;
    });
}

}  // namespace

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
    QElapsedTimer waited;
    waited.start();
    while (LinkFilesWaiting(scene) && waited.elapsed() < 120000)
        QThread::msleep(50);
    EXPECT_FALSE(LinkFilesWaiting(scene));
    EXPECT_EQ(kelvo.Terminate(), 0) << kelvo.Output();
    // Only the snapshot, a copy of the document in the store, asks for its name.
    EXPECT_EQ(kelvo.Dialogs(), std::vector<std::string>{"input: Rename Tile: Tile name"});

    platform::db::TSession session;
    session.SetInstallRoot(scene.install);
    session.SetPrivateDir((scene.root.path() / "reader-private").string());
    platform::db::TTable nes(session), tiles(session), items(session);
    nes.SetDatabaseName("KelvoCabinets");
    nes.SetTableName("Address");
    tiles.SetDatabaseName("KelvoCabinets");
    tiles.SetTableName("Address_File_Association");
    items.SetDatabaseName("KelvoDesktop");
    items.SetTableName("DeskItems");
    for (auto* t : {&nes, &tiles, &items})
        t->Open();
    ASSERT_TRUE(nes.Locate("ne_long_name", std::string("My Bench")));
    const int bench = nes.FieldByName("ID").AsInteger();

    std::map<int, int> tilesOfCode;
    for (tiles.First(); !tiles.Eof(); tiles.Next()) {
        if (tiles.FieldByName("Parent_id").AsInteger() != bench)
            continue;
        const int code = tiles.FieldByName("file_type").AsInteger();
        ++tilesOfCode[code];
        const std::string path = tiles.FieldByName("file_path").AsString();
        const std::string place = tiles.FieldByName("File_Settings").AsString();
        SCOPED_TRACE(code);
        if (code == 9) {
            // The snapshot keeps a copy of the document in the store.
            EXPECT_EQ(path, scene.install + "/Data/Files in System/");
        } else {
            // The document and the selection are linked where they lie.
            EXPECT_EQ(path, scene.docs + "/");
            EXPECT_EQ(tiles.FieldByName("file_long_name").AsString(), "Plan.doc");
        }
        if (code == 8) {
            // The selection names the bookmark the add-in made: the tile name.
            ASSERT_TRUE(expectedCodes.count(place)) << place;
            EXPECT_EQ(expectedCodes[place], 8);
        }
    }
    EXPECT_EQ(tilesOfCode, (std::map<int, int>{{7, 1}, {8, 1}, {9, 1}}));

    int benchItems = 0;
    for (items.First(); !items.Eof(); items.Next())
        if (items.FieldByName("Parent_Page").AsInteger() == -1 && items.FieldByName("Obj_Type").AsInteger() == 3)
            ++benchItems;
    EXPECT_EQ(benchItems, 3);
}
