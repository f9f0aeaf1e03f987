// The Word add-in library, loaded by the Word test host, running each of its
// entries for real: the toolbar it builds, the questions it asks, the link
// files and calls it makes through the library Pexo, the snapshot picture.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "addins/word/AddinSettings.h"
#include "addins/word/ButtonPictures.h"
#include "addins/word/WordAddin.h"
#include "addins/word/tests/WordAddinScene.h"
#include "platform/clipboard/QtClipboard.h"
#include "platform/paths/Paths.h"

namespace fs = std::filesystem;
using namespace word_test;
using addins::word::kCopyQuestion;
using addins::word::kImportQuestion;
using platform::vcl::Answer;
using platform::vcl::Buttons;
using platform::vcl::Icon;
using Lines = std::vector<std::string>;

namespace {

// The host log entries that AutoOpen with add-in number 7 must produce, in this order, before any
// per-button face entry.
const char* const kOpenLog[] = {
    "33142/0 7 \"CreateKelvoTile\" \"Create Kelvo Tile\"",
    "33142/0 7 \"CreateKelvoTileSnapshot\" \"Create Kelvo Tile snapshot\"",
    "33142/0 7 \"CreateKelvoTileSelection\" \"Create Kelvo Tile of selection\"",
    "586/2 f1m1s0=\"Kelvo\" f3m1=7",
    "33141/0 \"Kelvo\" 1 1 \"CreateKelvoTile\" 0 7",
    "33141/0 \"Kelvo\" 2 1 \"CreateKelvoTileSnapshot\" 0 7",
    "33141/0 \"Kelvo\" 3 1 \"CreateKelvoTileSelection\" 0 7",
    "33115/0 \"Kelvo\" 1 0 480",
};

// The two host log entries each command starts with once the settings have passed their checks.
const char* const kPathAndCheck[] = {"32805/0 0 -> text", "32803/0 -> integer"};

// The whole string must match: "Pexo_", exactly twelve digits, then AM or PM; a name with an
// extension fails.
bool IsTileName(const std::string& name) { return std::regex_match(name, std::regex("Pexo_[0-9]{12}(AM|PM)")); }

// The one link file of the drag-in folder's base name ("" unless exactly one).
std::string OnlyTile(const WordAddinScene& scene)
{
    const Lines files = scene.LinkFiles();
    // Zero files, several files, or a file without the ".PEXO" extension give an empty name, which
    // then fails IsTileName in the caller.
    if (files.size() != 1 || platform::paths::Extension(files[0]) != ".PEXO")
        return {};
    return platform::paths::BaseName(files[0]);
}

// Formats a dialog the way the host writes it into its log.
std::string Message(const std::string& caption, const std::string& text) { return "message " + caption + ": " + text; }

// Converting to one format lets images from the host, files and the clipboard be compared by their
// pixels.
QImage AsRgb(const QImage& image) { return image.convertToFormat(QImage::Format_RGB32); }

}  // namespace

TEST(WordAddin, LoadingRegistersTheCommandsAndBuildsTheToolbar)
{
    WordAddinScene scene;
    // AutoOpen with add-in number 7 must report 1.
    EXPECT_EQ(scene.host.AutoOpen(7), 1);

    Lines expected(std::begin(kOpenLog), std::end(kOpenLog));
    // One face entry per button, positions 1 to 3, follows the fixed opening entries.
    for (int position = 1; position <= 3; ++position)
        expected.push_back("33169/2 \"Kelvo\" " + std::to_string(position) + " 0");
    EXPECT_EQ(scene.host.log, expected);

    ASSERT_EQ(scene.host.commands.size(), 3u);
    EXPECT_EQ(scene.host.commands[2].name, "CreateKelvoTileSelection");
    EXPECT_EQ(scene.host.commands[2].description, "Create Kelvo Tile of selection");
    HostToolbar* toolbar = scene.host.FindToolbar("Kelvo");
    ASSERT_NE(toolbar, nullptr);
    EXPECT_TRUE(toolbar->placed);
    ASSERT_EQ(toolbar->buttons.size(), 3u);
    const char* const commands[] = {"CreateKelvoTile", "CreateKelvoTileSnapshot", "CreateKelvoTileSelection"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(toolbar->buttons[i].position, i + 1);
        EXPECT_EQ(toolbar->buttons[i].command, commands[i]);
        EXPECT_EQ(toolbar->buttons[i].addinNumber, 7);
        // Each button's face must be exactly the picture drawn for its position.
        EXPECT_EQ(AsRgb(toolbar->buttons[i].face), addins::word::DrawButtonPicture(i + 1)) << "button " << i + 1;
    }
    // Three pictures that tell the buttons apart.
    EXPECT_NE(toolbar->buttons[0].face, toolbar->buttons[1].face);
    EXPECT_NE(toolbar->buttons[0].face, toolbar->buttons[2].face);
    EXPECT_NE(toolbar->buttons[1].face, toolbar->buttons[2].face);
}

TEST(WordAddin, LoadingGivesTheClipboardBack)
{
    QImage photo(6, 4, QImage::Format_RGB32);
    photo.fill(0xFF336699);
    const struct {
        const char* name;
        const char* text;  // null: none
        bool image;
        bool privateFormat;
    } cases[] = {
        {"empty", nullptr, false, false},
        {"text", "notes\r\nkept", false, false},
        {"picture", nullptr, true, false},
        {"text, picture and a private format", "all of it", true, true},
    };
    for (const auto& c : cases) {
        WordAddinScene scene;
        // The clipboard takes ownership of the QMimeData handed to setMimeData, so it is not
        // deleted here.
        auto* data = new QMimeData;
        if (c.text)
            data->setText(c.text);
        if (c.image)
            data->setImageData(photo);
        if (c.privateFormat)
            data->setData("application/x-kelvo-test", "private bytes");
        QGuiApplication::clipboard()->setMimeData(data);

        scene.host.AutoOpen(7);

        const QMimeData* after = QGuiApplication::clipboard()->mimeData();
        // A case with neither text nor image counts as an empty clipboard, even though no case
        // combines a private format with that.
        const bool empty = !c.text && !c.image;
        if (empty) {
            // An emptied clipboard may come back as null or as data with no formats; both are
            // accepted.
            EXPECT_TRUE(!after || after->formats().isEmpty()) << c.name;
            continue;
        }
        ASSERT_NE(after, nullptr) << c.name;
        EXPECT_EQ(after->hasText(), c.text != nullptr) << c.name;
        EXPECT_EQ(after->text().toStdString(), c.text ? c.text : "") << c.name;
        EXPECT_EQ(after->hasImage(), c.image) << c.name;
        if (c.image) {
            EXPECT_EQ(AsRgb(qvariant_cast<QImage>(after->imageData())), photo) << c.name;
        }
        // An absent format reads as an empty byte array, so cases without the private format
        // expect "".
        EXPECT_EQ(after->data("application/x-kelvo-test"), QByteArray(c.privateFormat ? "private bytes" : ""))
            << c.name;
        // The faces still came through the clipboard.
        EXPECT_FALSE(scene.host.FindToolbar("Kelvo")->buttons[2].face.isNull()) << c.name;
    }
}

TEST(WordAddin, ButtonsWithoutAPictureFileKeepNoFace)
{
    const struct {
        const char* name;
        std::vector<int> removed;      // pictures deleted from "Programs"
        bool renamed;                  // picture 1 spelled in capitals
        bool noInstallDir;             // Install_Dir missing
        std::vector<int> withFace;
    } cases[] = {
        {"second picture missing", {2}, false, false, {1, 3}},
        {"a picture spelled in capitals", {}, true, false, {1, 2, 3}},
        {"no pictures", {1, 2, 3}, false, false, {}},
        {"no install folder", {}, false, true, {}},
    };
    for (const auto& c : cases) {
        WordAddinScene scene;
        for (int n : c.removed)
            fs::remove(scene.install + "/Programs/" + addins::word::ButtonPictureName(n));
        if (c.renamed)
            fs::rename(scene.install + "/Programs/KelvoWord1.bmp", scene.install + "/Programs/KELVOWORD1.BMP");
        if (c.noInstallDir)
            WordAddinScene::RemoveSetting(addins::word::kInstallDirValue);
        // Text put on the clipboard before loading must be there afterwards, with no leftover
        // image.
        QGuiApplication::clipboard()->setText("before");

        EXPECT_EQ(scene.host.AutoOpen(7), 1) << c.name;

        Lines expected(std::begin(kOpenLog), std::end(kOpenLog));
        for (int n : c.withFace)
            expected.push_back("33169/2 \"Kelvo\" " + std::to_string(n) + " 0");
        // A face entry appears only for buttons whose picture was found, in button order.
        EXPECT_EQ(scene.host.log, expected) << c.name;
        const auto& buttons = scene.host.FindToolbar("Kelvo")->buttons;
        for (int n = 1; n <= 3; ++n) {
            const bool face = std::find(c.withFace.begin(), c.withFace.end(), n) != c.withFace.end();
            EXPECT_EQ(!buttons[n - 1].face.isNull(), face) << c.name << " button " << n;
        }
        EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "before") << c.name;
        EXPECT_FALSE(QGuiApplication::clipboard()->mimeData()->hasImage()) << c.name;
    }
}

TEST(WordAddin, DocumentTileIsCopiedOrLinkedAsAnswered)
{
    const struct {
        Answer answer;
        const char* isImport;  // null: no link file
    } cases[] = {{Answer::Yes, "True"}, {Answer::No, "False"}, {Answer::Cancel, nullptr}};
    for (const auto& c : cases) {
        WordAddinScene scene;
        // Queued answers are handed to the add-in's dialogs in order; here the only dialog is the
        // copy question.
        scene.host.dialogs.QueueAnswer(c.answer);
        ASSERT_TRUE(scene.host.Run("CreateKelvoTile"));

        // The log is the same for all three answers, with the question as its last entry.
        const Lines log{kPathAndCheck[0], kPathAndCheck[1], Message("Plan.doc", kCopyQuestion)};
        EXPECT_EQ(scene.host.log, log) << int(c.answer);
        const auto& question = scene.host.dialogs.messages().at(0);
        EXPECT_EQ(question.buttons, Buttons::YesNoCancel);
        EXPECT_EQ(question.icon, Icon::Question);
        EXPECT_TRUE(question.topmost);

        if (!c.isImport) {
            EXPECT_TRUE(scene.LinkFiles().empty());
            EXPECT_TRUE(scene.PexoCalls().empty());
            continue;
        }
        const std::string name = OnlyTile(scene);
        ASSERT_TRUE(IsTileName(name)) << name;
        const std::string import = std::string(c.isImport) == "True" ? "1" : "0";
        // The creation call carries the document folder with a trailing slash, the drag-in folder,
        // the full document path, the tile name, the fixed fields 0 and 1, and the import flag; a
        // call naming the same tile follows it.
        EXPECT_EQ(scene.PexoCalls(), (Lines{"CreateTheDotPexo|" + scene.docs + "/|" + scene.dragIn + "|" +
                                                scene.docs + "/Plan.doc|" + name + "|0|1|" + import,
                                            "CallThePexo|" + name}));
        EXPECT_EQ(scene.LinkFileLines(name),
                  (Lines{"[General]", "Type = Word_Link", "DocumentName = Plan.doc", "DocumentFolder = " + scene.docs,
                         "IsASelection = False", std::string("IsImport = ") + c.isImport}));
    }
}

TEST(WordAddin, DocumentIsSavedFirstUnlessWordSaysNoNeed)
{
    const std::string saveLog = "83/0";
    const struct {
        const char* name;
        bool saved;
        const char* path;    // relative to the documents folder, or a never-saved name
        const char* saveAs;  // where Word's Save As puts it; "" cancels
        bool asked;
        const char* linked;  // the document the link names
    } cases[] = {
        {"saved", true, "/Plan.doc", "", true, "Plan.doc"},
        {"changed", false, "/Plan.doc", "", true, "Plan.doc"},
        {"never saved", false, "Document1", "/New Plan.doc", true, "New Plan.doc"},
        {"never saved, Save As cancelled", false, "Document1", "", false, nullptr},
    };
    for (const auto& c : cases) {
        WordAddinScene scene;
        // A path starting with '/' is placed in the documents folder; any other path stays a bare
        // name, as for a never-saved document.
        const bool named = c.path[0] == '/';
        scene.host.document.path = named ? scene.docs + c.path : c.path;
        scene.host.document.saved = c.saved;
        // An empty `saveAs` leaves saveAsPath empty, which makes the host cancel Save As.
        scene.host.document.saveAsPath = *c.saveAs ? scene.docs + c.saveAs : "";
        scene.host.dialogs.QueueAnswer(Answer::No);
        scene.host.Run("CreateKelvoTile");

        Lines log{kPathAndCheck[0], kPathAndCheck[1]};
        // An unsaved document adds the save entry and then a second path read, because the path is
        // read again after saving.
        if (!c.saved) {
            log.push_back(saveLog);
            log.push_back(kPathAndCheck[0]);
        }
        // When Save As is cancelled, no question is asked and the command stops there.
        if (c.asked)
            log.push_back(Message(c.linked, kCopyQuestion));
        EXPECT_EQ(scene.host.log, log) << c.name;
        if (!c.linked) {
            EXPECT_TRUE(scene.LinkFiles().empty()) << c.name;
            EXPECT_TRUE(scene.PexoCalls().empty()) << c.name;
            continue;
        }
        // The linked document must really exist under its new name, proving the save wrote it.
        EXPECT_TRUE(fs::exists(scene.docs + "/" + c.linked)) << c.name;
        const std::string name = OnlyTile(scene);
        ASSERT_TRUE(IsTileName(name)) << c.name;
        ASSERT_EQ(scene.LinkFileLines(name).size(), 6u) << c.name;
        EXPECT_EQ(scene.LinkFileLines(name)[2], std::string("DocumentName = ") + c.linked) << c.name;
    }
}

TEST(WordAddin, SelectionIsBookmarkedAndSavedBeforeTheQuestion)
{
    const struct {
        Answer answer;
        const char* isImport;  // null: cancelled
    } cases[] = {{Answer::Yes, "True"}, {Answer::No, "False"}, {Answer::Cancel, nullptr}};
    for (const auto& c : cases) {
        WordAddinScene scene;
        scene.host.dialogs.QueueAnswer(c.answer);
        scene.host.Run("CreateKelvoTileSelection");

        // Exactly one bookmark is added, whichever answer is queued, because bookmarking comes
        // before the question.
        ASSERT_EQ(scene.host.document.bookmarks.size(), 1u);
        const std::string name = scene.host.document.bookmarks[0];
        EXPECT_TRUE(IsTileName(name)) << name;
        // After the two opening entries come the bookmark entry with the tile name and then the
        // save, both ahead of the question.
        const Lines log{kPathAndCheck[0], kPathAndCheck[1], "168/2 f1m1s255=\"" + name + "\" f12m1=0", "83/0",
                        Message("Plan.doc", kCopyQuestion)};
        EXPECT_EQ(scene.host.log, log);
        // The bookmark is in the saved document, whatever the answer.
        EXPECT_TRUE(scene.host.document.saved);
        // The saved document file must contain a "bookmark <name>" line, so the save happened
        // after bookmarking.
        EXPECT_NE(kelvo::test::ReadFile(scene.docs + "/Plan.doc").find("bookmark " + name + "\n"),
                  std::string::npos);

        if (!c.isImport) {
            EXPECT_TRUE(scene.LinkFiles().empty());
            EXPECT_TRUE(scene.PexoCalls().empty());
            continue;
        }
        const std::string import = std::string(c.isImport) == "True" ? "1" : "0";
        // Here the fixed fields are 1 and 0, where the whole-document command passes 0 and 1.
        EXPECT_EQ(scene.PexoCalls(), (Lines{"CreateTheDotPexo|" + scene.docs + "/|" + scene.dragIn + "|" +
                                                scene.docs + "/Plan.doc|" + name + "|1|0|" + import,
                                            "CallThePexo|" + name}));
        EXPECT_EQ(scene.LinkFileLines(name),
                  (Lines{"[General]", "Type = Word_Selection", "DocumentName = Plan.doc",
                         "DocumentFolder = " + scene.docs, "IsASelection = True", "Selection = " + name,
                         std::string("IsImport = ") + c.isImport}));
    }
}

TEST(WordAddin, SnapshotPictureLandsWhereTheDesktopProgramLooks)
{
    // Shown once for all cases; picture() keeps the pattern for comparing the saved picture and
    // the clipboard image.
    ScreenPicture screen(ScreenPattern());
    ASSERT_TRUE(screen.ShowAndWait());
    const struct {
        const char* name;
        const char* dragIn;      // below the install folder, as recorded in the registry
        const char* pictures;    // the store folder as it exists, null: missing
        const char* landsIn;     // where the picture must be
    } cases[] = {
        {"usual spelling", "Data/Files To Drag In", "Data/Files in System", "Data/Files in System"},
        {"other spellings, trailing separator", "Data/Files to Drag In/", "Data/Files In System",
         "Data/Files In System"},
        {"store folder missing", "Data/Files To Drag In", nullptr, "Data/Files in System"},
    };
    for (const auto& c : cases) {
        WordAddinScene scene;
        // The whole Data tree is removed so each case has only the folder spellings it creates
        // itself.
        fs::remove_all(scene.install + "/Data");
        const std::string dragIn = scene.install + "/" + c.dragIn;
        fs::create_directories(dragIn);
        if (c.pictures)
            fs::create_directories(scene.install + "/" + c.pictures);
        WordAddinScene::SetSetting(addins::word::kDragInDirValue, dragIn);
        // The expected call line uses the drag-in folder without a trailing separator, so the case
        // with a trailing "/" requires the add-in to strip it.
        scene.dragIn = platform::paths::WithoutSep(dragIn);
        scene.host.dialogs.QueueAnswer(Answer::Yes);

        scene.host.Run("CreateKelvoTileSnapshot");

        ASSERT_EQ(scene.host.document.bookmarks.size(), 1u) << c.name;
        const std::string name = scene.host.document.bookmarks[0];
        EXPECT_EQ(scene.host.log.back(), Message("Plan.doc", kImportQuestion)) << c.name;
        // Unlike the other commands, the snapshot call passes the bare document name and the fixed
        // fields 1, 2 and 1.
        EXPECT_EQ(scene.PexoCalls(), (Lines{"CreateTheDotPexo|" + scene.docs + "/|" + scene.dragIn + "|Plan.doc|" +
                                                name + "|1|2|1",
                                            "CallThePexo|" + name}))
            << c.name;
        EXPECT_EQ(scene.LinkFileLines(name),
                  (Lines{"[General]", "Type = Word_Snapshot", "DocumentName = Plan.doc",
                         "DocumentFolder = " + scene.docs, "IsASelection = True", "Selection = " + name,
                         "IsImport = True"}))
            << c.name;

        // When the store folder is missing, `landsIn` holds the usual spelling, so the add-in must
        // create that folder and put the picture in it.
        const std::string picture = scene.install + "/" + c.landsIn + "/" + name + ".BMP";
        ASSERT_TRUE(fs::exists(picture)) << c.name;
        // The desktop program's own look-up: the store folder and ".bmp", without regard to case.
        const auto found = platform::paths::FindNoCase(
            platform::paths::ResolveNoCase(scene.install + "/Data/Files in System"), name + ".bmp");
        ASSERT_TRUE(found.has_value()) << c.name;
        EXPECT_EQ(fs::canonical(*found), fs::canonical(picture)) << c.name;
        // A BMP file begins with the bytes "BM".
        EXPECT_EQ(kelvo::test::ReadFile(picture).substr(0, 2), "BM") << c.name;
        QImage saved;
        ASSERT_TRUE(saved.load(QString::fromStdString(picture), "BMP")) << c.name;
        EXPECT_EQ(AsRgb(saved), screen.picture()) << c.name;
        // As the Print Screen key does, the picture is left on the clipboard.
        EXPECT_EQ(AsRgb(qvariant_cast<QImage>(QGuiApplication::clipboard()->mimeData()->imageData())),
                  screen.picture())
            << c.name;
    }
}

TEST(WordAddin, AMissingPexoLibraryIsReported)
{
    const struct {
        const char* name;
        const char* library;  // what libPexo.so is: "" missing, "text", or the add-in itself (no such exports)
    } libraries[] = {{"missing", ""}, {"not a library", "text"}, {"without the exports", "addin"}};
    for (const auto& lib : libraries) {
        for (const char* command : {"CreateKelvoTile", "CreateKelvoTileSelection", "CreateKelvoTileSnapshot"}) {
            const std::string label = std::string(lib.name) + ", " + command;
            WordAddinScene scene;
            const std::string installed = scene.install + "/libPexo.so";
            // Removing the symbolic link leaves the library file it pointed to in place.
            fs::remove(installed);
            if (std::string(lib.library) == "text")
                kelvo::test::WriteFile(installed, "not a library\n");
            else if (*lib.library)
                fs::create_symlink(AddinLibrary(), installed);
            scene.host.dialogs.QueueAnswer(Answer::Yes);

            scene.host.Run(command);

            // The first message is the answered question and the second is the load error.
            ASSERT_EQ(scene.host.dialogs.messages().size(), 2u) << label;
            const auto& message = scene.host.dialogs.messages()[1];
            EXPECT_EQ(message.text, "Unable to load Pexo.dll") << label;
            EXPECT_EQ(message.caption, "Pexo Error") << label;
            EXPECT_EQ(message.icon, Icon::Information) << label;
            EXPECT_EQ(message.buttons, Buttons::Ok) << label;
            EXPECT_TRUE(message.topmost) << label;
            EXPECT_TRUE(scene.LinkFiles().empty()) << label;
            EXPECT_TRUE(scene.PexoCalls().empty()) << label;
            // The selection kinds have bookmarked and saved already.
            const bool bookmarks = std::string(command) != "CreateKelvoTile";
            EXPECT_EQ(scene.host.document.bookmarks.size(), bookmarks ? 1u : 0u) << label;
            // All three commands leave the document saved, even though loading then fails.
            EXPECT_TRUE(scene.host.document.saved) << label;
        }
    }
}

TEST(WordAddin, ALinkFileThatCannotBeWrittenIsReported)
{
    for (const char* command : {"CreateKelvoTile", "CreateKelvoTileSelection", "CreateKelvoTileSnapshot"}) {
        SCOPED_TRACE(command);
        WordAddinScene scene;
        // A drag-in folder that does not exist: the library cannot write the link file there.
        const std::string missing = scene.install + "/Data/No Such Folder";
        WordAddinScene::SetSetting(addins::word::kDragInDirValue, missing);
        scene.host.dialogs.QueueAnswer(Answer::Yes);

        scene.host.Run(command);

        ASSERT_EQ(scene.host.dialogs.messages().size(), 2u);
        const auto& message = scene.host.dialogs.messages()[1];
        const std::string lead = "Unable to write the link file ";
        // The text must be the lead, a tile name, ".PEXO in the drag-in folder", a CR, and the
        // folder set in the registry.
        const std::string tail = ".PEXO in the drag-in folder\r" + missing;
        ASSERT_GT(message.text.size(), lead.size() + tail.size()) << message.text;
        EXPECT_EQ(message.text.substr(0, lead.size()), lead);
        EXPECT_EQ(message.text.substr(message.text.size() - tail.size()), tail);
        // Whatever lies between the lead and the tail must be a tile name.
        EXPECT_TRUE(IsTileName(message.text.substr(lead.size(), message.text.size() - lead.size() - tail.size())))
            << message.text;
        EXPECT_EQ(message.caption, "Pexo Error");
        EXPECT_EQ(message.icon, Icon::Error);
        EXPECT_EQ(message.buttons, Buttons::Ok);
        EXPECT_TRUE(message.topmost);
        // The library does not create the missing folder.
        EXPECT_FALSE(fs::exists(missing));
        // The desktop program is not asked to take in a file that is not there.
        const std::vector<std::string> calls = scene.PexoCalls();
        ASSERT_EQ(calls.size(), 1u);
        // rfind with position 0 checks only for the prefix, so this is a starts-with test.
        EXPECT_EQ(calls[0].rfind("CreateTheDotPexo|", 0), 0u) << calls[0];
    }
}

TEST(WordAddin, MissingSettingsStopTheCommandBeforeAnythingHappens)
{
    using addins::word::kDragInDirValue;
    using addins::word::kInstallDirValue;
    const std::string noDragIn = Message("Pexo Error", addins::word::kNoDragInFolder);
    const std::string noInstall = Message("Pexo Error", addins::word::kNoInstallFolder);
    const struct {
        const char* name;
        const char* setting;
        const char* value;  // null: removed; "#": a number instead of a text
        // A reference to the strings above, which outlive the cases array.
        const std::string& message;
    } cases[] = {
        {"no drag-in folder", kDragInDirValue, nullptr, noDragIn},
        {"blank drag-in folder", kDragInDirValue, " \t\r\n", noDragIn},
        {"relative drag-in folder", kDragInDirValue, "Data/Files To Drag In", noDragIn},
        {"root as drag-in folder", kDragInDirValue, "/", noDragIn},
        {"drag-in folder as a number", kDragInDirValue, "#", noDragIn},
        {"no install folder", kInstallDirValue, nullptr, noInstall},
        {"relative install folder", kInstallDirValue, "Kelvo Desktop", noInstall},
    };
    for (const auto& c : cases) {
        for (const char* command : {"CreateKelvoTile", "CreateKelvoTileSelection", "CreateKelvoTileSnapshot"}) {
            const std::string label = std::string(c.name) + ", " + command;
            WordAddinScene scene;
            if (!c.value)
                WordAddinScene::RemoveSetting(c.setting);
            else if (std::string(c.value) == "#")
                WordAddinScene::SetNumberSetting(c.setting, 5);
            else
                WordAddinScene::SetSetting(c.setting, c.value);
            scene.host.dialogs.QueueAnswer(Answer::Yes);

            scene.host.Run(command);

            // The log holds only the error message, with no path or check entries, so the settings
            // are checked before the host is asked for anything.
            EXPECT_EQ(scene.host.log, Lines{c.message}) << label;
            EXPECT_EQ(scene.host.dialogs.messages().at(0).icon, Icon::Error) << label;
            EXPECT_TRUE(scene.LinkFiles().empty()) << label;
            EXPECT_TRUE(scene.PexoCalls().empty()) << label;
            // The store folder stays empty, so no snapshot picture was written.
            EXPECT_TRUE(fs::is_empty(scene.install + "/Data/Files in System")) << label;
        }
    }
}

TEST(WordAddin, SettingsAreReadWithoutSurroundingBlanks)
{
    WordAddinScene scene;
    // Both values are padded with spaces, tabs and CR LF, and the drag-in value also gets a
    // trailing separator.
    WordAddinScene::SetSetting(addins::word::kDragInDirValue, "  " + scene.dragIn + "/\t\r\n");
    WordAddinScene::SetSetting(addins::word::kInstallDirValue, "\t" + scene.install + " ");
    scene.host.dialogs.QueueAnswer(Answer::Yes);

    scene.host.Run("CreateKelvoTile");

    const std::string name = OnlyTile(scene);
    ASSERT_TRUE(IsTileName(name)) << name;
    ASSERT_EQ(scene.PexoCalls().size(), 2u);
    // The drag-in folder must appear in the creation call between separators, trimmed and without
    // its trailing "/".
    EXPECT_NE(scene.PexoCalls()[0].find("|" + scene.dragIn + "|"), std::string::npos);
}
