// The add-in with the real library Pexo: its link files in the drag-in folder
// and its requests to the desktop program, whose DDE side runs in a second
// process; and the add-in in a host that is a plain C program, whose
// questions and snapshot go through the library's helper program.
#include <gtest/gtest.h>

#include <QColor>
#include <QElapsedTimer>
#include <QImageReader>
#include <QProcess>
#include <QProcessEnvironment>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "addins/word/WordAddin.h"
#include "addins/word/tests/WordAddinScene.h"
#include "pexolib/tests/VirtualDisplay.h"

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

TEST_F(WordAddinWithPexo, AHostWithoutQtAsksItsQuestionAndTakesItsSnapshotThroughTheHelper)
{
    kelvo::test::VirtualDisplay& display = kelvo::test::SharedDisplay();
    if (!display.Started())
        GTEST_SKIP() << "no X11 display for this test: " << display.Error();
    WordAddinScene scene(false, KELVO_PEXO_LIBRARY);
    const kelvo::test::RedWindow red(display.Name(), 50, 40, 30, 20);

    // The host runs on the display; its messages are answered "No" by the
    // scripted dialogs, as a user would click it, and logged.
    const std::string log = (scene.root / "dialogs.log").string();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", QString::fromStdString(display.Name()));
    environment.insert("QT_QPA_PLATFORM", "xcb");
    environment.insert("KELVO_DIALOG_LOG", QString::fromStdString(log));
    environment.insert("KELVO_DIALOG_ANSWERS", "no");
    QProcess host;
    host.setProcessEnvironment(environment);
    host.start(KELVO_WORD_TEST_PLAIN_HOST, {QString::fromStdString(AddinLibrary()),
                                            QString::fromStdString(scene.host.document.path), "CreateKelvoTileSnapshot"});
    ASSERT_TRUE(host.waitForFinished(120000));
    ASSERT_EQ(host.exitCode(), 0) << host.readAllStandardError().toStdString();

    // The question was asked, once, and its "No" links the document.
    ASSERT_TRUE(fs::exists(log)) << "no message reached the helper";
    EXPECT_EQ(kelvo::test::ReadFile(log), std::string(addins::word::kImportQuestion) + "\n");
    ASSERT_EQ(scene.LinkFiles().size(), 1u);
    const std::string name = fs::path(scene.LinkFiles()[0]).stem().string();
    const Lines lines = scene.LinkFileLines(name);
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines[1], "Type = Word_Snapshot");
    EXPECT_EQ(lines.back(), "IsImport = False");
    EXPECT_EQ(Received(2), (Lines{"ready", "1\\r" + name}));

    // The snapshot is a picture of the display, the test's window in it.
    QImageReader reader(QString::fromStdString(scene.install + "/Data/Files in System/" + name + ".BMP"), "bmp");
    const QImage snapshot = reader.read();
    ASSERT_EQ(snapshot.size(), QSize(640, 480)) << reader.errorString().toStdString();
    EXPECT_EQ(QColor(snapshot.pixel(60, 50)), QColor(Qt::red));
    EXPECT_NE(QColor(snapshot.pixel(20, 20)), QColor(Qt::red));
}
