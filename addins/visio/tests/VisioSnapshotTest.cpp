// The snapshot command: Boardshot started from the programs folder leaves the
// picture beside the link file's data folder before the desktop program is
// asked to take the tile in; a snapshot program that fails or takes too long
// leaves no link file behind.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "addins/visio/VisioAddon.h"
#include "addins/visio/tests/VisioAddonScene.h"
#include "platform/clipboard/MemoryClipboard.h"

namespace fs = std::filesystem;
using namespace visio_test;
using platform::vcl::Answer;
using Lines = std::vector<std::string>;

namespace {

const char* const kSnapshotName = "Pexo_02Feb 3140509";

// Puts a program of the test in Boardshot's place: a shell script.
void ReplaceBoardshot(const VisioAddonScene& scene, const std::string& script)
{
    const std::string program = scene.programs + "/Boardshot";
    fs::remove(program);
    kelvo::test::WriteFile(program, "#!/bin/sh\n" + script + "\n");
    fs::permissions(program, fs::perms::owner_all);
}

}  // namespace

TEST(VisioSnapshot, BoardshotsPictureBecomesTheSnapshotsPicture)
{
    DesktopRequests desktop;
    ASSERT_TRUE(desktop.ready());
    VisioAddonScene scene;
    scene.host.localTime = LocalTime(2002, 2, 3, 14, 5, 9);
    // A change not saved: the snapshot does not save the drawing.
    scene.Page()->DrawRectangle(1, 1, 2, 2);
    QGuiApplication::clipboard()->setText("before");
    scene.host.dialogs.QueueAnswer(Answer::No);
    scene.host.Run(2);

    EXPECT_EQ(scene.Messages(), Lines{std::string("Flow.vsd: ") + addins::visio::kSnapshotQuestion});
    EXPECT_EQ(scene.drawing->saves(), 0);
    // The link file names only the drawing's file name.
    EXPECT_EQ(scene.LinkFileLines(kSnapshotName),
              (Lines{"[General]", "Type = Visio_Snapshot", "DocumentName = Flow.vsd",
                     "DocumentFolder = " + scene.charts, "IsASelection = False", "IsImport = False"}));
    const QImage picture(QString::fromStdString(scene.pictures + "/" + kSnapshotName + ".BMP"), "BMP");
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), QGuiApplication::primaryScreen()->geometry().size());
    // The picture was there before the request went out.
    EXPECT_EQ(desktop.Wait(1), Lines{std::string("1\\r") + kSnapshotName});
    // And it is on the clipboard, as the Print Screen key leaves it.
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), picture.size());
}

TEST(VisioSnapshot, NoLinkFileIsLeftWhenThereIsNoPicture)
{
    const struct {
        const char* name;
        const char* script;  // null: no Boardshot in the programs folder
        const char* says;
    } cases[] = {
        {"no snapshot program", nullptr, "cannot find the program"},
        {"ends without a picture", "exit 0", "ended without saving a picture"},
        {"fails", "exit 1", "ended without saving a picture"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VisioAddonScene scene;
        if (c.script)
            ReplaceBoardshot(scene, c.script);
        else
            fs::remove(scene.programs + "/Boardshot");
        scene.host.dialogs.QueueAnswer(Answer::Yes);
        scene.host.Run(2);
        ASSERT_EQ(scene.host.dialogs.messages().size(), 2u);
        const auto& message = scene.host.dialogs.messages().at(1);
        EXPECT_EQ(message.caption, "Error !");
        EXPECT_EQ(message.text.rfind(addins::visio::kSnapshotFailed, 0), 0u) << message.text;
        EXPECT_NE(message.text.find(c.says), std::string::npos) << message.text;
        EXPECT_TRUE(scene.LinkFiles().empty());
        EXPECT_TRUE(fs::is_empty(scene.pictures));
    }
}

TEST(VisioSnapshot, TheWaitForThePictureIsBounded)
{
    // The add-on's commands in this process, with a short wait.
    VisioAddonScene scene(false);
    ReplaceBoardshot(scene, "exec sleep 30");
    platform::clipboard::MemoryClipboard clipboard;
    addins::visio::VisioAddon addon(addins::visio::AddonFolders::For(scene.install),
                                    {scene.host.dialogs, clipboard, [] { return LocalTime(2002, 2, 3, 14, 5, 9); },
                                     {}, std::chrono::milliseconds(300)});
    scene.host.dialogs.QueueAnswer(Answer::No);
    const auto before = std::chrono::steady_clock::now();
    addon.CreateChartSnapshotTile(scene.host.visio.get());
    EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::seconds(20));

    ASSERT_EQ(scene.host.dialogs.messages().size(), 2u);
    const std::string text = scene.host.dialogs.messages().at(1).text;
    EXPECT_NE(text.find("did not save a picture within"), std::string::npos) << text;
    EXPECT_TRUE(scene.LinkFiles().empty());
    EXPECT_FALSE(clipboard.HasImage());
}
