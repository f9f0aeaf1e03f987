// The add-in with the real library Pexo: its link files in the drag-in folder
// and its requests to the desktop program, whose DDE side runs in a second
// process.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QProcess>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "addins/word/tests/WordAddinScene.h"

namespace fs = std::filesystem;
using namespace word_test;
using Lines = std::vector<std::string>;

namespace {

// Reads the process's output until it has given `count` lines in all (or
// a generous time has passed); every line read so far.
Lines ReadLines(QProcess& process, size_t count, Lines& lines, QByteArray& pending)
{
    QElapsedTimer waited;
    waited.start();
    while (lines.size() < count && waited.elapsed() < 60000) {
        if (!process.canReadLine() && !process.waitForReadyRead(int(60000 - waited.elapsed())))
            break;
        pending += process.readAllStandardOutput();
        for (qsizetype end; (end = pending.indexOf('\n')) >= 0; pending.remove(0, end + 1))
            lines.push_back(pending.left(end).toStdString());
    }
    return lines;
}

// The desktop program's DDE side, running while the test does; the lines
// it prints begin with its "ready".
class WordAddinWithPexo : public testing::Test {
protected:
    void SetUp() override
    {
        desktop_.start(KELVO_WORD_TEST_DESKTOP, {});
        ASSERT_TRUE(desktop_.waitForStarted(60000)) << desktop_.errorString().toStdString();
        ASSERT_EQ(Received(1), Lines{"ready"});
    }
    void TearDown() override
    {
        desktop_.closeWriteChannel();
        EXPECT_TRUE(desktop_.waitForFinished(60000));
    }
    // The lines received once there are `count` (or after a generous time).
    Lines Received(size_t count) { return ReadLines(desktop_, count, received_, pending_); }

    QProcess desktop_;
    Lines received_;
    QByteArray pending_;
};

}  // namespace

TEST_F(WordAddinWithPexo, EveryKindOfTileReachesTheDesktopProgram)
{
    WordAddinScene scene(true, KELVO_PEXO_LIBRARY);
    ScreenPicture screen(ScreenPattern());
    ASSERT_TRUE(screen.ShowAndWait());
    const struct {
        const char* command;
        const char* type;
    } kinds[] = {
        {"CreateKelvoTile", "Word_Link"},
        {"CreateKelvoTileSelection", "Word_Selection"},
        {"CreateKelvoTileSnapshot", "Word_Snapshot"},
    };
    Lines expected{"ready"};
    for (const auto& kind : kinds) {
        const Lines before = scene.LinkFiles();
        scene.host.dialogs.QueueAnswer(platform::vcl::Answer::No);
        ASSERT_TRUE(scene.host.Run(kind.command));

        Lines added;
        for (const auto& file : scene.LinkFiles())
            if (std::find(before.begin(), before.end(), file) == before.end())
                added.push_back(file);
        ASSERT_EQ(added.size(), 1u) << kind.command;
        const std::string name = fs::path(added[0]).stem().string();
        const Lines lines = scene.LinkFileLines(name);
        ASSERT_GE(lines.size(), 6u) << kind.command;
        EXPECT_EQ(lines[1], std::string("Type = ") + kind.type) << kind.command;
        EXPECT_EQ(lines[2], "DocumentName = Plan.doc") << kind.command;
        EXPECT_EQ(lines[3], "DocumentFolder = " + scene.docs) << kind.command;
        EXPECT_EQ(lines.back(), "IsImport = False") << kind.command;
        expected.push_back("1\\r" + name);
    }
    EXPECT_EQ(Received(expected.size()), expected);
    const std::string snapshot = expected.back().substr(3);
    EXPECT_TRUE(fs::exists(scene.install + "/Data/Files in System/" + snapshot + ".BMP"));
}

TEST_F(WordAddinWithPexo, ADocumentNameWithALineBreakWritesNoLinkFileAndAsksNothing)
{
    WordAddinScene scene(true, KELVO_PEXO_LIBRARY);
    // A name that would otherwise add an "IsImport = True" line of its own.
    scene.host.document.path = scene.docs + "/Plan\r\nIsImport = True\r\n.doc";
    scene.host.WriteDocumentFile();
    for (const char* command : {"CreateKelvoTile", "CreateKelvoTileSelection"}) {
        SCOPED_TRACE(command);
        scene.host.dialogs.QueueAnswer(platform::vcl::Answer::No);
        ASSERT_TRUE(scene.host.Run(command));
        EXPECT_EQ(scene.LinkFiles(), Lines{});
    }

    // The next document's request is the first the desktop program receives.
    scene.host.document.path = scene.docs + "/Plan.doc";
    scene.host.WriteDocumentFile();
    scene.host.dialogs.QueueAnswer(platform::vcl::Answer::No);
    ASSERT_TRUE(scene.host.Run("CreateKelvoTile"));
    ASSERT_EQ(scene.LinkFiles().size(), 1u);
    const std::string name = fs::path(scene.LinkFiles()[0]).stem().string();
    EXPECT_EQ(Received(2), (Lines{"ready", "1\\r" + name}));
}
