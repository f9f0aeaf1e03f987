/*
 * Checks the path helpers of platform::paths against literal expectations and scratch folders. The
 * helpers cover pure splitting and joining with "/" as the only separator, lookup of real entries
 * without regard to case, name and containment checks that keep a name inside its folder, folder
 * creation, and folder choice from the XDG environment variables. Each filesystem test builds its
 * own TempDir. The tests share no state except the environment variables that the XDG and runtime
 * tests set for the rest of the process.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <sys/stat.h>

#include "platform/paths/Paths.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;
using namespace platform::paths;
using kelvo::test::TempDir;
using kelvo::test::WriteFile;

// One expected split of a path: each field is what the matching helper must return for `path`,
// with "" where that part is absent.
struct SplitCase {
    const char* path;
    const char* name;
    const char* folder;
    const char* folderWithSep;
    const char* ext;
    const char* base;
};

TEST(Paths, SplitsOnlyAtSlash)
{
    const SplitCase cases[] = {
        {"/home/u/Plan.doc", "Plan.doc", "/home/u", "/home/u/", ".doc", "Plan"},
        {"Plan.doc", "Plan.doc", "", "", ".doc", "Plan"},
        {"/Plan", "Plan", "/", "/", "", "Plan"},
        {"/a/b.c/name", "name", "/a/b.c", "/a/b.c/", "", "name"},
        // A backslash and a colon are ordinary characters on Linux.
        {"/x/C:\\Docs\\Plan.doc", "C:\\Docs\\Plan.doc", "/x", "/x/", ".doc", "C:\\Docs\\Plan"},
        {"/x/archive.tar.gz", "archive.tar.gz", "/x", "/x/", ".gz", "archive.tar"},
        {"/x/folder/", "", "/x/folder", "/x/folder/", "", ""},
    };
    // SCOPED_TRACE prints the failing row's path, because the expectations inside the loop are the
    // same for every row.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(FileName(c.path), c.name);
        EXPECT_EQ(FolderOf(c.path), c.folder);
        EXPECT_EQ(FolderWithSep(c.path), c.folderWithSep);
        EXPECT_EQ(Extension(c.path), c.ext);
        EXPECT_EQ(BaseName(c.path), c.base);
    }
    // Only the last extension is replaced, and the new one keeps the case it is given; a name with
    // no dot gains the extension.
    EXPECT_EQ(ChangeExtension("/a/Snap.PEXO", ".BMP"), "/a/Snap.BMP");
    EXPECT_EQ(ChangeExtension("Snap", ".bmp"), "Snap.bmp");
}

TEST(Paths, JoinKeepsOneSeparator)
{
    // Exactly one "/" lies between the parts, however many the inputs carry; an empty part adds
    // nothing, and "/" alone stays the root.
    EXPECT_EQ(Join("/a", "b"), "/a/b");
    EXPECT_EQ(Join("/a/", "/b"), "/a/b");
    EXPECT_EQ(Join("/", "b"), "/b");
    EXPECT_EQ(Join("", "b"), "b");
    EXPECT_EQ(Join("/a", ""), "/a");
    EXPECT_EQ(WithSep("/a"), "/a/");
    EXPECT_EQ(WithSep("/a/"), "/a/");
    EXPECT_EQ(WithSep(""), "");
    EXPECT_EQ(WithoutSep("/a//"), "/a");
    EXPECT_EQ(WithoutSep("/"), "/");
}

TEST(Paths, FindsEntriesWithoutRegardToCase)
{
    TempDir dir;
    WriteFile(dir / "Snap.BMP", "x");
    fs::create_directories(dir / "Data" / "Files to Drag In");

    // Names are compared without regard to case, but the result uses the entry's spelling on disk;
    // a missing name or folder gives no value rather than an error.
    EXPECT_EQ(FindNoCase(dir.str(), "snap.bmp"), (dir / "Snap.BMP").string());
    EXPECT_EQ(FindNoCase(dir.str(), "Snap.BMP"), (dir / "Snap.BMP").string());
    EXPECT_FALSE(FindNoCase(dir.str(), "Snap.jpg").has_value());
    EXPECT_FALSE(FindNoCase((dir / "missing").string(), "x").has_value());

    // An exact spelling wins over another one beside it.
    WriteFile(dir / "snap.bmp", "y");
    // With "Snap.BMP" and "snap.bmp" both present, the exact spelling is picked, so case folding
    // never hides a file the caller named precisely.
    EXPECT_EQ(FindNoCase(dir.str(), "snap.bmp"), (dir / "snap.bmp").string());

    // Both spellings of a data folder name one folder.
    EXPECT_EQ(ResolveNoCase((dir / "data" / "Files To Drag In" / "a.pexo").string()),
              (dir / "Data" / "Files to Drag In" / "a.pexo").string());
    // An existing path comes back in its on-disk spelling; a path with a missing component comes
    // back as given.
    EXPECT_EQ(ResolveNoCase((dir / "Data").string()), (dir / "Data").string());
    EXPECT_EQ(ResolveNoCase((dir / "Nope" / "x").string()), (dir / "Nope" / "x").string());
}

TEST(Paths, RefusesNamesThatEscapeTheirFolder)
{
    // Empty names, dot names, any "/" and control characters (tab, newline, DEL) are refused; dots
    // inside a name, backslashes, colons, spaces and non-ASCII letters are accepted.
    for (const char* bad : {"", ".", "..", "a/b", "/", "tab\there", "nl\n", "\x7f"})
        EXPECT_FALSE(IsSafeName(bad)) << bad;
    for (const char* good : {"Plan.doc", "..hidden", "a..b", "C:\\x", "Größe", "a b"})
        EXPECT_TRUE(IsSafeName(good)) << good;

    // Containment is decided per component: the folder itself, a ".." step out and a sibling that
    // only shares the prefix ("pagesX") all count as outside.
    EXPECT_TRUE(IsInside("/data/pages", "/data/pages/Default"));
    EXPECT_TRUE(IsInside("/data/pages/", "/data/pages/a/b"));
    EXPECT_FALSE(IsInside("/data/pages", "/data/pages"));
    EXPECT_FALSE(IsInside("/data/pages", "/data/pages/../secret"));
    EXPECT_FALSE(IsInside("/data/pages", "/data/pagesX/a"));
    EXPECT_FALSE(IsInside("/data/pages", "/etc/passwd"));
}

TEST(Paths, CreatesFoldersOneLevelOrAll)
{
    TempDir dir;
    // CreateFolder makes one level and succeeds when the folder already exists; it fails when the
    // parent is missing, which CreateFolders creates as well.
    EXPECT_TRUE(CreateFolder((dir / "one").string()));
    EXPECT_TRUE(CreateFolder((dir / "one").string()));  // existing is fine
    EXPECT_FALSE(CreateFolder((dir / "two" / "three").string()));
    EXPECT_TRUE(CreateFolders((dir / "two" / "three").string()));
    EXPECT_TRUE(DirectoryExists((dir / "two" / "three").string()));
    EXPECT_FALSE(FileExists((dir / "two").string()));
}

TEST(Paths, UserFoldersFollowXdg)
{
    TempDir dir;
    // The last argument 1 overwrites any value already set, so the result does not depend on the
    // user's environment.
    setenv("XDG_CONFIG_HOME", (dir / "cfg").c_str(), 1);
    setenv("XDG_CONFIG_DIRS", ((dir / "etc").string() + ":/etc/xdg").c_str(), 1);
    EXPECT_EQ(ConfigHome(), (dir / "cfg").string());
    EXPECT_EQ(MakerConfigFolder(), (dir / "cfg" / "Quillmar Inc").string());
    EXPECT_EQ(FirstConfigDir(), (dir / "etc").string());
    // An empty XDG_CONFIG_DIRS falls back to "/etc/xdg".
    setenv("XDG_CONFIG_DIRS", "", 1);
    EXPECT_EQ(FirstConfigDir(), "/etc/xdg");
}

TEST(Paths, RuntimeFolderIsPrivate)
{
    TempDir dir;
    setenv("XDG_RUNTIME_DIR", dir.path().c_str(), 1);
    std::string error;
    auto folder = RuntimeFolder(&error);
    ASSERT_TRUE(folder) << error;
    EXPECT_EQ(*folder, (dir / "kelvo").string());
    struct stat st {};
    ASSERT_EQ(stat(folder->c_str(), &st), 0);
    // The folder is created for its owner only.
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    auto engine = EnginePrivateFolder();
    ASSERT_TRUE(engine);
    EXPECT_EQ(*engine, (dir / "kelvo" / "Kelvo Desktop").string());

    // A folder others can enter is refused, not used.
    chmod(folder->c_str(), 0755);
    // After the mode is widened to 0755, the folder is refused, and the error text names the mode
    // it expects.
    EXPECT_FALSE(RuntimeFolder(&error).has_value());
    EXPECT_NE(error.find("0700"), std::string::npos);
}
