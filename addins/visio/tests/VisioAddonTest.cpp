// The Visio add-on library loaded by the Visio test host as Visio loads it:
// the add-ons it registers, its entry's answers, the "Kelvo" toolbar it
// builds and the buttons that run its add-ons, and its commands without an
// install root.
#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "addins/visio/AddonPictures.h"
#include "addins/visio/VisioAddon.h"
#include "addins/visio/tests/VisioAddonScene.h"

namespace fs = std::filesystem;
using namespace visio_test;
namespace kit = platform::office::visio_addon;
namespace vis = platform::office::visio;
using platform::vcl::Answer;
using Lines = std::vector<std::string>;

namespace {

// The ordinals of the add-ons run, in order, from the host's log.
std::vector<int> Runs(const VisioTestHost& host)
{
    // Collects the ordinal that follows each "run " prefix in the host's call log. rfind(…, 0)
    // matches only at the start of a call, so calls with "run " elsewhere are skipped, and
    // std::stoi reads the digits after the four-character prefix: "run 12" gives 12.
    std::vector<int> runs;
    for (const auto& call : host.calls())
        if (call.rfind("run ", 0) == 0)
            runs.push_back(std::stoi(call.substr(4)));
    return runs;
}

}  // namespace

// Checks the add-on list the host collected while loading the library, field by field and in
// registration order. The size is asserted first, so a short or long list stops the test before
// the loop indexes past `expected`.
TEST(VisioAddon, RegistersItsThirteenAddonsInOrder)
{
    VisioAddonScene scene;
    const struct {
        int ordinal;
        int attributes;
        unsigned enableMask;
        const char* name;
    } expected[] = {
        {1, 0x1, 0x1, "Create Kelvo Tile"},
        {2, 0x1, 0x1, "Create Kelvo Tile Snapshot"},
        {3, 0x1, 0x241, "Create Kelvo Tile of selection"},
        {4, 0x1, 0x241, "Associate with the Kelvo"},
        {5, 0x1, 0x1, "Initiative"},
        {6, 0x1, 0x1, "Outcome"},
        {7, 0x1, 0x1, "Assumption"},
        {8, 0x1, 0x1, "Contribution"},
        {9, 0x11, 0x10000, "Pexo Startup"},
        {10, 0x11, 0x1, "Trace Path Forward"},
        {11, 0x11, 0x1, "Trace Path Backward"},
        {12, 0x11, 0x1, "Contribution Moved"},
        {13, 0x1, 0x241, "Open with the Kelvo"},
    };
    const auto& addons = scene.host.addons;
    ASSERT_EQ(addons.size(), std::size(expected));
    for (std::size_t i = 0; i < addons.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(addons[i].ordinal, expected[i].ordinal);
        EXPECT_EQ(addons[i].attributes, expected[i].attributes);
        EXPECT_EQ(addons[i].enableMask, expected[i].enableMask);
        // Every entry here expects an invoke mask of zero; only the enable masks differ between
        // entries.
        EXPECT_EQ(addons[i].invokeMask, 0);
        EXPECT_EQ(addons[i].name, expected[i].name);
    }
}

// Ordinals outside the registered thirteen, including 0 and the 16-bit maximum, still answer
// success and are logged as runs. Messages other than a run are answered by the kit: the enable
// query gives success and the unknown code 0x3005 gives not handled.
TEST(VisioAddon, EntryRunsOnlyItsOrdinalsAndPassesOtherMessagesToTheKit)
{
    VisioAddonScene scene;
    // Clearing the log first leaves only the three runs below in calls().
    scene.host.visio->log().clear();
    for (const int ordinal : {0, 14, 0xFFFF})
        EXPECT_EQ(scene.host.Run(ordinal), kit::kSuccess);
    EXPECT_EQ(scene.host.calls(), (Lines{"run 0", "run 14", "run 65535"}));
    EXPECT_EQ(scene.host.Send(kit::kIsEnabled, 3, nullptr), kit::kSuccess);
    EXPECT_EQ(scene.host.Send(0x3005, 3, nullptr), kit::kNotHandled);
    // An enumerate without a registration registers nothing and does not fail.
    kit::VisioAddonParameters none;
    EXPECT_EQ(scene.host.Send(kit::kEnumerate, 0, &none), kit::kSuccess);
    EXPECT_TRUE(scene.host.dialogs.messages().empty());

    // The self-registration entries of a COM server: no class of the add-on's own.
    using GetClassObject = std::int32_t (*)(const void*, const void*, void**);
    using NoArguments = std::int32_t (*)();
    // Looks up the exported COM entries by name. The ASSERT stops the test on a missing symbol
    // before anything calls through a null pointer.
    const auto getClass = reinterpret_cast<GetClassObject>(scene.host.Symbol("DllGetClassObject"));
    const auto canUnload = reinterpret_cast<NoArguments>(scene.host.Symbol("DllCanUnloadNow"));
    const auto registerServer = reinterpret_cast<NoArguments>(scene.host.Symbol("DllRegisterServer"));
    ASSERT_TRUE(getClass && canUnload && registerServer);
    // The out pointer starts non-null, so the test can see the entry clear it when it fails.
    void* object = &scene;
    // Asked for a class with null ids, the entry must fail with exactly this status and must null
    // out the object.
    EXPECT_EQ(static_cast<std::uint32_t>(getClass(nullptr, nullptr, &object)), 0x80040111u);
    EXPECT_EQ(object, nullptr);
    // Both entries must return zero, the success status of these COM entries.
    EXPECT_EQ(canUnload(), 0);
    EXPECT_EQ(registerServer(), 0);
}

// Running Startup (ordinal 9) twice must still leave one "Kelvo" toolbar in the drawing set, so a
// second start replaces the toolbar rather than adding another. Visio's built-in toolbars must
// survive.
TEST(VisioAddon, StartupBuildsTheKelvoToolbarWithEightButtons)
{
    VisioAddonScene scene;
    scene.host.Run(9);
    scene.host.Run(9);  // built anew, not twice

    const auto& toolbars = scene.host.visio->customToolbars();
    ASSERT_NE(toolbars, nullptr);
    // The drawing UI set is expected to come first among the custom sets.
    const auto& drawingSet = toolbars->sets.at(0);
    ASSERT_EQ(drawingSet.id, vis::visUIObjSetDrawing);
    EXPECT_EQ(std::count_if(drawingSet.toolbars.begin(), drawingSet.toolbars.end(),
                            [](const auto& t) { return t->name == "Kelvo"; }),
              1);
    EXPECT_NE(toolbars->Find(vis::visUIObjSetDrawing, "Standard"), nullptr);  // Visio's own stay
    const auto kelvo = toolbars->Find(vis::visUIObjSetDrawing, "Kelvo");
    ASSERT_NE(kelvo, nullptr);
    const struct {
        const char* addon;
        const char* caption;
        const char* icon;
    } buttons[] = {
        {"Create Kelvo Tile", "Create Kelvo Tile", "KelvoVisio1.ico"},
        {"Create Kelvo Tile snapshot", "Create Kelvo Tile Snapshot", "KelvoVisio2.ico"},
        {"Create Kelvo Tile of selection", "Create Kelvo Tile of selection", "KelvoVisio3.ico"},
        {"Associate with the Kelvo", "Associate with the Kelvo", "Pexo.ico"},
        {"Initiative", "Initiative", "Bitmap4.ico"},
        {"Outcome", "Outcome", "Bitmap5.ico"},
        {"Assumption", "Assumption", "Bitmap6.ico"},
        {"Contribution", "Contribution", "Bitmap7.ico"},
    };
    ASSERT_EQ(kelvo->items.size(), std::size(buttons));
    for (std::size_t i = 0; i < std::size(buttons); ++i) {
        SCOPED_TRACE(buttons[i].addon);
        const auto& item = *kelvo->items[i];
        EXPECT_EQ(item.addOnName, buttons[i].addon);
        EXPECT_EQ(item.caption, buttons[i].caption);
        EXPECT_EQ(item.cntrlType, vis::visCtrlTypeBUTTON);
        EXPECT_EQ(item.priority, 1);
        // Icon paths are absolute and point into the install's Programs folder, which the scene
        // builds.
        EXPECT_EQ(item.iconFile, scene.programs + "/" + buttons[i].icon);
        // The icon file holds the project's picture of the button.
        const QImage icon(QString::fromStdString(item.iconFile), "ICO");
        EXPECT_EQ(icon.convertToFormat(QImage::Format_ARGB32), addins::visio::DrawAddonPicture(buttons[i].icon));
    }
    EXPECT_TRUE(scene.host.dialogs.messages().empty());
}

// After startup, presses the eight toolbar positions and expects each press to run its add-on, 1
// through 8 in order. Position 8 lies past the end and reports false.
TEST(VisioAddon, ButtonsRunTheirAddonsAsVisioDeliversThem)
{
    VisioAddonScene scene;
    scene.host.Run(9);
    scene.host.visio->log().clear();
    // The tile commands stop at their first question.
    for (int i = 0; i < 3; ++i)
        scene.host.dialogs.QueueAnswer(Answer::Cancel);
    // The three queued cancels are taken by commands 1 to 3, one each, so each of those commands
    // ends at its first question.
    for (int position = 0; position < 8; ++position)
        EXPECT_TRUE(scene.host.PressButton(position)) << position;
    EXPECT_FALSE(scene.host.PressButton(8));
    EXPECT_EQ(Runs(scene.host), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}

// Run(9, false) is a startup without a reachable Visio. The first failure shows one topmost error
// and builds no toolbar. Once the toolbar has been built, a later failed startup adds no message,
// and the tile commands without Visio stay silent too.
TEST(VisioAddon, StartupWithoutVisioSaysSoUntilTheToolbarWasBuilt)
{
    VisioAddonScene scene;
    scene.host.Run(9, false);
    ASSERT_EQ(scene.Messages(), Lines{"Error !: Premature termination of Kelvo Automation"});
    const auto& message = scene.host.dialogs.messages().front();
    EXPECT_EQ(message.icon, platform::vcl::Icon::Error);
    EXPECT_TRUE(message.topmost);
    EXPECT_EQ(scene.host.visio->customToolbars(), nullptr);

    scene.host.Run(9);
    scene.host.Run(9, false);
    // Still one message: the failed startup after a successful build stayed quiet.
    EXPECT_EQ(scene.host.dialogs.messages().size(), 1u);
    // The tile commands stop quietly without Visio.
    for (const int ordinal : {1, 2, 3})
        scene.host.Run(ordinal, false);
    EXPECT_EQ(scene.host.dialogs.messages().size(), 1u);
}

// With no install root in the hive, each of tile commands 1 to 3 reports the missing root and
// stops. It saves no drawing, writes no link file or picture, and creates no folder relative to
// the host's working directory.
TEST(VisioAddon, WithoutAnInstallRootNothingIsWrittenOrStarted)
{
    // The machine hive names no install root when Visio loads the add-on.
    VisioAddonScene scene(true, false);
    // This unsaved change makes any save visible: saves() stays 0 only if no command saved.
    scene.drawing->page()->DrawRectangle(1, 1, 2, 2);  // a change not saved yet
    for (const int ordinal : {1, 2, 3}) {
        // Clearing before each ordinal checks each command's message on its own.
        scene.host.dialogs.clear();
        scene.host.Run(ordinal);
        EXPECT_EQ(scene.Messages(), Lines{std::string("Error !: ") + addins::visio::kNoInstallRoot}) << ordinal;
    }
    EXPECT_EQ(scene.drawing->saves(), 0);
    EXPECT_TRUE(scene.LinkFiles().empty());
    EXPECT_TRUE(fs::is_empty(scene.pictures));
    // No relative folder was made where the host runs.
    EXPECT_FALSE(fs::exists("99"));
    EXPECT_FALSE(fs::exists("Data"));

    // The toolbar is still built, with no icon looked up in the current folder.
    scene.host.Run(9);
    const auto kelvo = scene.host.visio->customToolbars()->Find(vis::visUIObjSetDrawing, "Kelvo");
    ASSERT_NE(kelvo, nullptr);
    EXPECT_EQ(kelvo->items.size(), 8u);
    // Every button keeps an empty icon path, and no logged call mentions IconFileName, so no icon
    // was sought in the current folder.
    for (const auto& item : kelvo->items)
        EXPECT_TRUE(item->iconFile.empty());
    for (const auto& call : scene.host.calls())
        EXPECT_EQ(call.find("IconFileName"), std::string::npos) << call;
}
