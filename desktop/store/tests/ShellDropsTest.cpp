// Files and folders dropped on a desktop page or the bench, on a real store
// and real folders: the places of several items, each drop mode, numbered
// names instead of replaced files, and the fall back to shortcuts.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "desktop/store/DeskItemModel.h"
#include "desktop/store/DeskItems.h"
#include "desktop/store/ShellDrops.h"
#include "desktop/store/tests/StoreFixture.h"
#include "platform/paths/Paths.h"
#include "platform/shell/Shortcuts.h"
#include "platform/vcl/Dialogs.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;
using kelvo::test::ReadFile;
using kelvo::test::TempDir;
using kelvo::test::WriteFile;

namespace {

// Items step 64 apart. With width 200 and a start at x 10 they sit at 10, 74 and 138. A fourth
// item would start at 202, past the width, so it wraps back to the drop's x one step lower, at y
// 84. Starting at x 150, the next item would already be at 214, so every item wraps back to x 150.
// Cascade steps x and y together.
TEST(ShellDropPositions, RowsWrapBeforeTheWidthAndCascadeGoesDiagonally)
{
    const struct {
        const char* what;
        QPoint at;
        int count;
        bool cascade;
        int width;
        std::vector<QPoint> expected;
    } cases[] = {
        {"five in rows of three", {10, 20}, 5, false, 200,
         {{10, 20}, {74, 20}, {138, 20}, {10, 84}, {74, 84}}},
        {"cascade", {10, 20}, 3, true, 200, {{10, 20}, {74, 84}, {138, 148}}},
        {"one", {300, 5}, 1, false, 200, {{300, 5}}},
        {"a drop near the edge wraps every item", {150, 0}, 3, false, 200, {{150, 0}, {150, 64}, {150, 128}}},
        {"none", {0, 0}, 0, false, 200, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ShellDropPositions(c.at, c.count, c.cascade, c.width), c.expected);
    }
}

TEST(ShellDropPositions, PicturesAreKnownByTheirExtensionInAnyCase)
{
    // One picture among other files is enough. .JPeG and .bmp match in any case, while .png, a
    // bare name "jpg" with no dot, and a folder do not.
    EXPECT_TRUE(DropHoldsPicture({"/a/notes.txt", "/a/Photo.JPeG"}));
    EXPECT_TRUE(DropHoldsPicture({"/a/b.bmp"}));
    EXPECT_FALSE(DropHoldsPicture({"/a/b.png", "/a/jpg", "/a/folder"}));
}

// Each test gets a store whose bench folder sits under its root, a model for page 5 and that
// page's folder on disk. Dropped sources are written into a separate temporary folder reached
// through Outside().
class ShellDrops : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both folder paths end in '/', so the tests append file names directly.
        store.Desk().BenchFolder = store.Root() + "/My Bench/";
        page_ = std::make_unique<TDeskItemModel>(5);
        pageFolder_ = store.Root() + "/My Pages/Work/";
        fs::create_directories(pageFolder_);
    }

    fs::path Outside() const { return dir_.path(); }

    // Drops at (10, 20) with a row width of 1000, wide enough that a few items never wrap. The
    // target folder is the bench folder when the model is the bench, otherwise the page folder.
    TShellDropResult Drop(std::vector<std::string> paths, TShellDropMode mode, TDeskItemModel* items = nullptr)
    {
        TShellDropRequest request;
        request.Paths = std::move(paths);
        request.At = QPoint(10, 20);
        request.Mode = mode;
        request.RowWidth = 1000;
        request.Folder = items && items->IsBench() ? store.Desk().BenchFolder : pageFolder_;
        return DropShellFiles(store.Desk(), items ? *items : *page_, request);
    }

    // The DeskItems rows of a page: kind, location, caption.
    std::vector<std::string> StoredItems(int pageId)
    {
        std::vector<std::string> rows;
        auto& t = store.Desk().Data().DeskItems;
        // Refresh comes first so that rows posted by the drop are seen. Only Location is
        // collected, once for each row whose Parent_Page matches.
        t.Refresh();
        for (t.First(); !t.Eof(); t.Next())
            if (t.FieldByName("Parent_Page").AsInteger() == pageId)
                rows.push_back(t.FieldByName("Location").AsString());
        return rows;
    }

    StoreFixture store;
    // Collects the texts of dialogs raised during a test; the tests check them through texts() and
    // last().
    platform::vcl::RecordingDialogs dialogs_;
    std::unique_ptr<TDeskItemModel> page_;
    std::string pageFolder_;

private:
    TempDir dir_;
};

TEST_F(ShellDrops, EachModePutsTheFilesWhereItSays)
{
    const struct {
        TShellDropMode mode;
        bool sourceStays;
        bool linked;
    } cases[] = {
        {TShellDropMode::Move, false, false},
        {TShellDropMode::Copy, true, false},
        {TShellDropMode::Shortcut, true, true},
    };
    // Each mode uses its own source folder, so the three drops never meet in the page folder. The
    // page gains two items per mode.
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        const fs::path from = Outside() / ("mode" + std::to_string(static_cast<int>(c.mode)));
        WriteFile(from / "plan.txt", "plan");
        fs::create_directories(from / "Folder" / "inner");
        const int before = page_->Count();
        const TShellDropResult result = Drop({(from / "plan.txt").string(), (from / "Folder").string()}, c.mode);
        ASSERT_EQ(result.Rows.size(), 2u);
        EXPECT_EQ(result.Mode, c.mode);
        // Items are numbered from 1, so the file is at before + 1 and the folder at before + 2.
        const TDeskItem& file = page_->Item(before + 1);
        const TDeskItem& folder = page_->Item(before + 2);
        EXPECT_EQ(fs::exists(from / "plan.txt"), c.sourceStays);
        EXPECT_EQ(file.Caption, "plan.txt");
        EXPECT_EQ(folder.Caption, "Folder");
        EXPECT_EQ(file.Bounds, QRect(10, 20, 48, 48));
        // With a row width of 1000 both items share one row: x 10, then 10 + 64 = 74.
        EXPECT_EQ(folder.Bounds, QRect(74, 20, 48, 48));
        EXPECT_TRUE(platform::paths::IsInside(pageFolder_, file.Location)) << file.Location;
        // In every mode, including Shortcut, ReadFile on the new location yields the source text
        // "plan".
        EXPECT_EQ(ReadFile(file.Location), "plan");
        EXPECT_EQ(platform::shell::IsShortcut(file.Location), c.linked);
        // A shortcut to a folder is stored with kind dkFile. A moved or copied folder keeps
        // dkFolder, and in all three modes the inner folder is reachable through the location.
        EXPECT_EQ(folder.Kind, c.linked ? dkFile : dkFolder);
        EXPECT_TRUE(fs::is_directory(fs::path(folder.Location) / "inner"));
        EXPECT_NE(file.DeskId, 0);
        EXPECT_NE(folder.DeskId, 0);
        // Every added item gets a picture, so the picture list stays as long as the item list.
        EXPECT_EQ(page_->Pictures().Count(), page_->Count());
    }
    // Three modes times two items gives 6 stored rows for page 5.
    EXPECT_EQ(StoredItems(5).size(), 6u);
    const auto log = store.Desk().ActivityLogLines;
    const auto logged = [&](const std::string& text) {
        return std::any_of(log.begin(), log.end(), [&](const std::string& line) { return line.find(text) != std::string::npos; });
    };
    for (const char* line : {"Moving File: plan.txt", "Moving Folder: Folder", "Copied File: plan.txt", "Copied Folder: Folder",
                             "Shortcut to File: plan.txt", "Shortcut to Folder: Folder"})
        EXPECT_TRUE(logged(line)) << line;
}

TEST_F(ShellDrops, ATakenNameGivesTheNextNumberedNameAndNothingIsReplaced)
{
    WriteFile(pageFolder_ + "a.txt", "first");
    WriteFile(pageFolder_ + "(1)a.txt", "second");
    fs::create_directories(pageFolder_ + "Folder");
    WriteFile(pageFolder_ + "Folder/own.txt", "own");
    for (const char* folder : {"x", "y"}) {
        WriteFile(Outside() / folder / "a.txt", folder);
        fs::create_directories(Outside() / folder / "Folder");
        WriteFile(Outside() / folder / "Folder" / "new.txt", folder);
    }
    Drop({(Outside() / "x" / "a.txt").string(), (Outside() / "x" / "Folder").string()}, TShellDropMode::Move);
    Drop({(Outside() / "y" / "a.txt").string(), (Outside() / "y" / "Folder").string()}, TShellDropMode::Copy);
    // Numbered names put "(n)" before the name and take the first free n. Since a.txt and (1)a.txt
    // are taken, x's file becomes (2)a.txt and y's becomes (3)a.txt. For the folder, (1)Folder is
    // still free for x, then (2)Folder for y.
    EXPECT_EQ(page_->Item(1).Location, pageFolder_ + "(2)a.txt");
    EXPECT_EQ(page_->Item(3).Location, pageFolder_ + "(3)a.txt");
    EXPECT_EQ(ReadFile(pageFolder_ + "a.txt"), "first");
    EXPECT_EQ(ReadFile(pageFolder_ + "(1)a.txt"), "second");
    EXPECT_EQ(ReadFile(pageFolder_ + "(2)a.txt"), "x");
    EXPECT_EQ(ReadFile(pageFolder_ + "(3)a.txt"), "y");
    // A folder of a taken name is never merged into the one there.
    EXPECT_EQ(page_->Item(2).Location, pageFolder_ + "(1)Folder");
    EXPECT_EQ(page_->Item(4).Location, pageFolder_ + "(2)Folder");
    EXPECT_FALSE(fs::exists(pageFolder_ + "Folder/new.txt"));
    // Taking a free numbered name asks nothing, so no dialog text is recorded.
    EXPECT_TRUE(dialogs_.texts().empty());

    // Two shortcuts of one name from two folders: two links, each to its own file.
    WriteFile(Outside() / "z" / "a.txt", "z");
    // Two sources with the same name must still give two separate links.
    Drop({(Outside() / "y" / "a.txt").string(), (Outside() / "z" / "a.txt").string()}, TShellDropMode::Shortcut);
    const std::string first = page_->Item(5).Location;
    const std::string second = page_->Item(6).Location;
    EXPECT_NE(first, second);
    EXPECT_EQ(ReadFile(first), "y");
    EXPECT_EQ(ReadFile(second), "z");
}

TEST_F(ShellDrops, AMoveThatCannotBeDoneBecomesAShortcutForTheRestOfTheDrop)
{
    WriteFile(pageFolder_ + "busy.txt", "there");
    // The plain name and every numbered name from 1 up to kShellDropNumberedNames are filled, so
    // no free name is left for busy.txt.
    for (int n = 1; n <= kShellDropNumberedNames; ++n)
        WriteFile(pageFolder_ + "(" + std::to_string(n) + ")busy.txt", "there");
    WriteFile(Outside() / "busy.txt", "mine");
    WriteFile(Outside() / "next.txt", "next");
    const TShellDropResult result =
        Drop({(Outside() / "busy.txt").string(), (Outside() / "next.txt").string()}, TShellDropMode::Move);
    // After the failed move, the rest of the drop runs as Shortcut, and the result reports that
    // mode rather than the requested Move.
    EXPECT_EQ(result.Mode, TShellDropMode::Shortcut);
    ASSERT_EQ(dialogs_.texts().size(), 1u);
    // Exactly one message is shown for the failed file; its parts are separated by CR.
    EXPECT_EQ(dialogs_.last(), "File: busy.txt\rCould not be renamed\rA shortcut will be created instead.\r"
                               "If the file is in use, close it and try again");
    ASSERT_EQ(page_->Count(), 2);
    // Shortcuts are named after the source with .lnk added. busy.txt.lnk is free, so no number is
    // needed.
    EXPECT_EQ(page_->Item(1).Location, pageFolder_ + "busy.txt.lnk");
    EXPECT_EQ(page_->Item(2).Location, pageFolder_ + "next.txt.lnk");
    // Because both files became shortcuts, neither source was moved away.
    EXPECT_EQ(ReadFile(Outside() / "busy.txt"), "mine");
    EXPECT_EQ(ReadFile(Outside() / "next.txt"), "next");
}

TEST_F(ShellDrops, ACopyOntoTheBenchTakesAFreeNameToo)
{
    // A model for BenchPageId makes Drop target the bench folder.
    TDeskItemModel bench(BenchPageId);
    WriteFile(store.Desk().BenchFolder + "a.txt", "bench's own");
    WriteFile(Outside() / "a.txt", "dropped");
    WriteFile(Outside() / "b.txt", "b");
    const TShellDropResult result =
        Drop({(Outside() / "a.txt").string(), (Outside() / "b.txt").string()}, TShellDropMode::Copy, &bench);
    ASSERT_EQ(result.Rows.size(), 2u);
    EXPECT_EQ(ReadFile(store.Desk().BenchFolder + "a.txt"), "bench's own");
    // The dropped a.txt lands under another name, leaving the bench's own file untouched.
    EXPECT_EQ(ReadFile(bench.Item(1).Location), "dropped");
    // The bench never cascades: the second item goes beside the first.
    EXPECT_EQ(bench.Item(2).Bounds.topLeft(), QPoint(74, 20));
    EXPECT_EQ(StoredItems(BenchPageId).size(), 2u);
}

}  // namespace
