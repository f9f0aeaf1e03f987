/*
 * Checks copying, moving and shortcut making, none of which may overwrite anything already at the
 * target. A clash is refused unless a FreeNameRule is given. With a rule, NumberedName supplies
 * candidate names until a free one turns up or the rule's limit stops the search. Each case builds
 * its own temporary folders with WriteFile and checks them with ReadFile. The only state shared
 * between tests is the process's current folder, which one test changes and restores.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <sys/stat.h>

#include "platform/shell/FileOps.h"
#include "platform/shell/Shortcuts.h"
#include "tests/support/TestSupport.h"

using namespace platform::shell;
using kelvo::test::ReadFile;
using kelvo::test::TempDir;
using kelvo::test::WriteFile;
namespace fs = std::filesystem;

// Tilde puts "~n" before the extension, or at the end when there is none. Parens puts "(n)" before
// the whole file name. A trailing slash is dropped first, so "/page/Folder/" with 1 gives
// "/page/(1)Folder".
TEST(FileOps, NumberedNames)
{
    EXPECT_EQ(NumberedName("/store/Plan.doc", NumberStyle::Tilde, 2), "/store/Plan~2.doc");
    EXPECT_EQ(NumberedName("/store/Plan", NumberStyle::Tilde, 1), "/store/Plan~1");
    EXPECT_EQ(NumberedName("/page/Plan.doc", NumberStyle::Parens, 3), "/page/(3)Plan.doc");
    EXPECT_EQ(NumberedName("/page/Folder/", NumberStyle::Parens, 1), "/page/(1)Folder");
}

TEST(FileOps, CopyAndMoveNeverReplaceAnExistingFile)
{
    // Each case gives copy or move, what already sits in the target folder, the free-name rule if
    // any, and the file that should result.
    const struct {
        bool move;
        std::vector<std::string> taken;  // names in the target folder before ("link" is a dangling link)
        // Without a rule any clash is refused. The second value bounds the numbers tried: with
        // 1000 and Plan~1.doc taken the result is Plan~2.doc, but with 1 no free name is left and
        // the copy is refused.
        std::optional<FreeNameRule> rule;
        std::string made;  // "" when refused
    } cases[] = {
        {false, {}, std::nullopt, "Plan.doc"},
        {false, {"Plan.doc"}, std::nullopt, ""},
        {false, {"Plan.doc", "Plan~1.doc"}, FreeNameRule{NumberStyle::Tilde, 1000}, "Plan~2.doc"},
        {false, {"Plan.doc", "(1)Plan.doc"}, FreeNameRule{NumberStyle::Parens, 50}, "(2)Plan.doc"},
        {false, {"Plan.doc", "Plan~1.doc"}, FreeNameRule{NumberStyle::Tilde, 1}, ""},
        {true, {"Plan.doc"}, std::nullopt, ""},
        {true, {"Plan.doc"}, FreeNameRule{NumberStyle::Parens, 50}, "(1)Plan.doc"},
        {true, {}, std::nullopt, "Plan.doc"},
        {false, {"link:Plan.doc"}, FreeNameRule{NumberStyle::Tilde, 1000}, "Plan~1.doc"},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const fs::path source = dir / "from" / "Plan.doc";
        WriteFile(source, "new");
        fs::create_directories(dir / "to");
        for (const auto& name : c.taken) {
            // A "link:" entry becomes a symlink to a path that does not exist. It still occupies
            // the name, so the last case lands on Plan~1.doc and writes nothing through the link.
            if (name.rfind("link:", 0) == 0)
                fs::create_symlink(dir / "nowhere", dir / "to" / name.substr(5));
            else
                WriteFile(dir / "to" / name, "old " + name);
        }
        const std::string target = (dir / "to" / "Plan.doc").string();
        // Both calls take the target path, not its folder; result.path reports where the file
        // really ended up, which differs from target when a number was added.
        const ShellResult result = c.move ? MoveFile(source.string(), target, c.rule)
                                          : CopyFile(source.string(), target, c.rule);
        SCOPED_TRACE((c.move ? "move, made " : "copy, made ") + c.made);
        EXPECT_EQ(result.ok, !c.made.empty()) << result.message;
        if (result.ok) {
            EXPECT_EQ(result.path, (dir / "to" / c.made).string());
            EXPECT_EQ(ReadFile(result.path), "new");
        } else {
            EXPECT_FALSE(result.message.empty());
        }
        // Every file that was there before must keep its old content, in refused cases too, which
        // shows nothing was overwritten. The dangling link has no content to read and is skipped.
        for (const auto& name : c.taken) {
            if (name.rfind("link:", 0) != 0) {
                EXPECT_EQ(ReadFile(dir / "to" / name), "old " + name);
            }
        }
        // The source goes away only on a successful move; a refused move leaves it in place.
        EXPECT_EQ(fs::exists(source), !(c.move && result.ok));
    }
}

TEST(FileOps, FoldersAreCopiedAndMovedWhole)
{
    TempDir dir;
    const fs::path folder = dir / "Reports";
    WriteFile(folder / "a.txt", "a");
    WriteFile(folder / "sub" / "b.txt", "b");
    // The copy must keep exactly these read-and-execute owner bits, not default ones.
    fs::permissions(folder / "sub" / "b.txt", fs::perms::owner_read | fs::perms::owner_exec);
    fs::create_symlink(folder / "a.txt", folder / "a.txt.lnk");
    // Backdating a.txt by a day makes a copy that took the current time show up.
    const auto stamp = fs::last_write_time(folder / "a.txt") - std::chrono::hours(24);
    fs::last_write_time(folder / "a.txt", stamp);

    const ShellResult copied = CopyFile(folder.string(), (dir / "Copy").string());
    ASSERT_TRUE(copied.ok) << copied.message;
    EXPECT_EQ(ReadFile(dir / "Copy" / "sub" / "b.txt"), "b");
    EXPECT_EQ(fs::status(dir / "Copy" / "sub" / "b.txt").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_EQ(fs::last_write_time(dir / "Copy" / "a.txt"), stamp);
    // A link inside a copied folder stays a link.
    EXPECT_TRUE(fs::is_symlink(dir / "Copy" / "a.txt.lnk"));

    // A shortcut is copied as a shortcut; another link is copied as what it points at.
    ASSERT_TRUE(CopyFile((folder / "a.txt.lnk").string(), (dir / "short.lnk").string()).ok);
    EXPECT_EQ(fs::read_symlink(dir / "short.lnk"), folder / "a.txt");
    fs::create_symlink(folder / "a.txt", dir / "plain-link");
    ASSERT_TRUE(CopyFile((dir / "plain-link").string(), (dir / "plain-copy").string()).ok);
    EXPECT_FALSE(fs::is_symlink(dir / "plain-copy"));
    EXPECT_EQ(ReadFile(dir / "plain-copy"), "a");

    // A folder cannot be copied or moved into its own subfolder, and a missing source is refused.
    EXPECT_FALSE(CopyFile(folder.string(), (folder / "sub" / "again").string()).ok);
    EXPECT_FALSE(MoveFile(folder.string(), (folder / "sub" / "again").string()).ok);
    EXPECT_FALSE(CopyFile((dir / "missing").string(), (dir / "x").string()).ok);

    // "Copy" already exists from the earlier copy, so the Parens rule moves the folder to
    // "(1)Copy" and the source folder is gone afterwards.
    const ShellResult moved = MoveFile(folder.string(), (dir / "Copy").string(), FreeNameRule{NumberStyle::Parens, 50});
    ASSERT_TRUE(moved.ok) << moved.message;
    EXPECT_EQ(moved.path, (dir / "(1)Copy").string());
    EXPECT_FALSE(fs::exists(folder));
    EXPECT_EQ(ReadFile(dir / "(1)Copy" / "sub" / "b.txt"), "b");
}

TEST(FileOps, MovesAcrossFileSystemsByCopying)
{
    // mkdtemp fills in the XXXXXX in place, so afterwards shm holds the real name of the folder it
    // made.
    std::string shm = "/dev/shm/kelvo-test-XXXXXX";
    if (!fs::is_directory("/dev/shm") || !mkdtemp(shm.data()))
        GTEST_SKIP() << "no second file system at /dev/shm";
    // The destructor removes the /dev/shm folder even when a skip or a failed assertion ends the
    // test early.
    struct Cleanup {
        std::string path;
        ~Cleanup() { fs::remove_all(path); }
    } cleanup{shm};
    TempDir dir;
    struct stat a {}, b {};
    // Equal st_dev values mean one file system. Only across two of them does a plain rename fail,
    // which is the case this test needs.
    if (stat(shm.c_str(), &a) != 0 || stat(dir.str().c_str(), &b) != 0 || a.st_dev == b.st_dev)
        GTEST_SKIP() << "/dev/shm is on the same file system";

    WriteFile(fs::path(shm) / "Clip.avi", "frames");
    WriteFile(fs::path(shm) / "Folder" / "in.txt", "inside");
    WriteFile(dir / "Clip.avi", "taken");
    // Without a rule the clash is refused before anything is moved, and the source stays.
    EXPECT_FALSE(MoveFile(shm + "/Clip.avi", (dir / "Clip.avi").string()).ok);
    EXPECT_TRUE(fs::exists(shm + "/Clip.avi"));

    // A default-constructed FreeNameRule still allows a numbered name; the taken file keeps its
    // content and the source is removed.
    const ShellResult file = MoveFile(shm + "/Clip.avi", (dir / "Clip.avi").string(), FreeNameRule{});
    ASSERT_TRUE(file.ok) << file.message;
    EXPECT_EQ(ReadFile(file.path), "frames");
    EXPECT_EQ(ReadFile(dir / "Clip.avi"), "taken");
    EXPECT_FALSE(fs::exists(shm + "/Clip.avi"));

    const ShellResult folder = MoveFile(shm + "/Folder", (dir / "Folder").string());
    ASSERT_TRUE(folder.ok) << folder.message;
    EXPECT_EQ(ReadFile(dir / "Folder" / "in.txt"), "inside");
    EXPECT_FALSE(fs::exists(shm + "/Folder"));
}

TEST(Shortcuts, MadeAsLinksThatNeverReplaceAFile)
{
    TempDir dir;
    const fs::path page = dir / "My Pages" / "Kelvo Desktop Tutorial";
    fs::create_directories(page);
    WriteFile(dir / "Docs" / "plan.doc", "plan");
    const std::string target = (dir / "Docs" / "plan.doc").string();

    // ShortcutPath joins the given folder with the target's file name plus ".lnk". A trailing
    // slash on the folder or the target is ignored, so "Docs/" later gives "Docs.lnk".
    const std::string name = ShortcutPath(page.string() + "/", target);
    EXPECT_EQ(name, (page / "plan.doc.lnk").string());
    const ShellResult first = CreateShortcut(target, name);
    ASSERT_TRUE(first.ok) << first.message;
    EXPECT_EQ(first.path, name);
    EXPECT_TRUE(IsShortcut(name));
    EXPECT_EQ(ResolveShortcut(name), target);

    // A second shortcut of the same name is refused unless a rule numbers it; Parens puts the
    // number before the whole name, ".lnk" included.
    const ShellResult refused = CreateShortcut(target, name);
    EXPECT_FALSE(refused.ok);
    const ShellResult second = CreateShortcut(target, name, FreeNameRule{NumberStyle::Parens, 50});
    ASSERT_TRUE(second.ok) << second.message;
    EXPECT_EQ(second.path, (page / "(1)plan.doc.lnk").string());

    // An existing ordinary file of that name stays as it is.
    WriteFile(dir / "notes.txt.lnk", "mine");
    EXPECT_FALSE(CreateShortcut((dir / "notes.txt").string(), (dir / "notes.txt.lnk").string()).ok);
    EXPECT_EQ(ReadFile(dir / "notes.txt.lnk"), "mine");

    // A relative target is made absolute; a folder can be a target too.
    const fs::path old = fs::current_path();
    // The current folder is process-wide, so it is restored before the assertion that could end
    // the test early.
    fs::current_path(dir.path());
    const ShellResult relative = CreateShortcut("Docs", ShortcutPath(page.string(), "Docs/"));
    fs::current_path(old);
    ASSERT_TRUE(relative.ok) << relative.message;
    EXPECT_EQ(relative.path, (page / "Docs.lnk").string());
    EXPECT_EQ(ResolveShortcut(relative.path), (dir / "Docs").string());

    // Resolving: a relative link is taken from its folder; a plain file or a missing path is itself.
    fs::create_symlink("../Docs/plan.doc", dir / "My Pages" / "rel.lnk");
    // The relative link target is taken from the link's own folder, "My Pages", which gives the
    // absolute path of Docs/plan.doc.
    EXPECT_EQ(ResolveShortcut((dir / "My Pages" / "rel.lnk").string()), target);
    EXPECT_EQ(ResolveShortcut(target), target);
    EXPECT_EQ(ResolveShortcut((dir / "missing.lnk").string()), (dir / "missing.lnk").string());
    EXPECT_FALSE(IsShortcut(target));
}
