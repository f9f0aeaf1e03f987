// Desktop entries of the user's programs: finding them, their command lines,
// and the command that opens a document at a page in each viewer that takes one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/shell/DesktopEntries.h"
#include "tests/support/TestSupport.h"

using namespace platform::shell;
using kelvo::test::TempDir;
using kelvo::test::WriteFile;
namespace fs = std::filesystem;

// SplitExec breaks an Exec value into words. Runs of spaces separate words and are dropped, and
// double quotes group a word and are removed. Inside quotes a backslash keeps the next quote,
// dollar sign or backslash as itself. "%%" becomes one percent sign, while field codes such as %U
// and %f stay as words. An empty quoted pair still gives one empty word.
TEST(DesktopEntries, ExecLinesSplitAsTheDesktopEntryRulesSay)
{
    const struct {
        const char* exec;
        std::vector<std::string> words;
    } cases[] = {
        {"evince %U", {"evince", "%U"}},
        {"  qpdfview   --unique  %U ", {"qpdfview", "--unique", "%U"}},
        {"\"/opt/My Viewer/view\" --title=\"a \\\"b\\\" \\$c \\\\d\" %f",
         {"/opt/My Viewer/view", "--title=a \"b\" $c \\d", "%f"}},
        {"printf 100%% %f", {"printf", "100%", "%f"}},
        {"sh -c \"\"", {"sh", "-c", ""}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitExec(c.exec), c.words) << c.exec;
    // A quote left open makes the whole line unusable, so the result is empty rather than a
    // partial split.
    EXPECT_FALSE(SplitExec("viewer \"unclosed %f").has_value());
}

// CommandAtPage builds the full argument vector that opens a file at a page, or gives nothing when
// the entry's program is not one it can address by page.
TEST(DesktopEntries, EachViewerGetsThePageItsOwnWay)
{
    // Spaces, parentheses and quotes in the name must pass through inside one argument and never
    // be split again.
    const std::string file = "/home/u/Manual (2) \"final\".pdf";
    const struct {
        const char* exec;
        std::optional<std::vector<std::string>> command;
    } cases[] = {
        {"evince %U", std::vector<std::string>{"evince", "--page-index=12", file}},
        {"/usr/bin/okular %U", std::vector<std::string>{"/usr/bin/okular", "--page", "12", file}},
        {"zathura %U", std::vector<std::string>{"zathura", "--page=12", file}},
        {"qpdfview --unique %U", std::vector<std::string>{"qpdfview", "--unique", file + "#12"}},
        {"mupdf %f", std::vector<std::string>{"mupdf", file, "12"}},
        {"mupdf-gl", std::vector<std::string>{"mupdf-gl", file, "12"}},  // no field code: the file goes last
        {"evince %i %c %k %u", std::vector<std::string>{"evince", "--icon", "x-viewer", "Document Viewer",
                                                        "/apps/viewer.desktop", "--page-index=12", file}},
        {"xpdf %f", std::nullopt},
        {"flatpak run org.gnome.Evince %U", std::nullopt},
    };
    // The page option takes the place of the file's field code and goes just before the file. The
    // program is matched by its base name, so a full path works too. A program run through a
    // wrapper command is not recognised and gives no command.
    for (const auto& c : cases) {
        // Every case shares this path, name and icon, so the %i %c %k case shows them expanded to
        // "--icon x-viewer", "Document Viewer" and "/apps/viewer.desktop", ahead of the page
        // option.
        DesktopEntry entry{"/apps/viewer.desktop", "Document Viewer", "x-viewer", c.exec, false};
        EXPECT_EQ(CommandAtPage(entry, file, 12), c.command) << c.exec;
    }
    DesktopEntry evince{"/apps/evince.desktop", "Evince", "", "evince %U", false};
    // Page 0 gives no command, and neither does an entry marked to run in a terminal.
    EXPECT_FALSE(CommandAtPage(evince, file, 0).has_value());
    evince.terminal = true;
    EXPECT_FALSE(CommandAtPage(evince, file, 3).has_value());
    // qpdfview would read a "#" of the name as the page mark.
    DesktopEntry qpdfview{"/apps/qpdfview.desktop", "qpdfview", "", "qpdfview %U", false};
    EXPECT_FALSE(CommandAtPage(qpdfview, "/d/Issue #4.pdf", 3).has_value());
}

// FindDesktopEntry looks up a desktop file ID. The user folder under XDG_DATA_HOME wins over the
// XDG_DATA_DIRS folders. A file in a subfolder is found under its ID with the slash replaced by
// "-".
TEST(DesktopEntries, EntriesAreFoundInTheUsersFoldersFirst)
{
    TempDir system;
    const fs::path user = fs::path(std::getenv("XDG_DATA_HOME")) / "applications";
    const char* savedDirs = std::getenv("XDG_DATA_DIRS");
    const std::string saved = savedDirs ? savedDirs : "";
    // The system search is pointed at the temporary folder alone, so entries installed on the
    // machine cannot interfere; the old value is put back at the end.
    setenv("XDG_DATA_DIRS", system.str().c_str(), 1);
    WriteFile(system / "applications" / "viewer.desktop",
              "[Desktop Entry]\nName=System Viewer\nExec=zathura %U\n");
    WriteFile(system / "applications" / "kde" / "okular.desktop",
              "# comment\n[Desktop Entry]\nName=Okular\nName[de]=Okular DE\nIcon=okular\nExec=okular %U\n"
              "[Desktop Action New]\nExec=okular --new\n");
    WriteFile(user / "kelvo-user-viewer.desktop",
              "[Desktop Entry]\nName=Mine\nExec=\"/opt/My\\sViewer/evince\" %U\nTerminal=false\n");
    WriteFile(system / "applications" / "kelvo-user-viewer.desktop", "[Desktop Entry]\nExec=mupdf %f\n");
    WriteFile(system / "applications" / "no-exec.desktop", "[Desktop Entry]\nName=Nothing\n");

    const auto mine = FindDesktopEntry("kelvo-user-viewer.desktop");
    ASSERT_TRUE(mine.has_value());
    EXPECT_EQ(mine->exec, "\"/opt/My Viewer/evince\" %U");
    EXPECT_EQ(mine->name, "Mine");
    const auto okular = FindDesktopEntry("kde-okular.desktop");
    ASSERT_TRUE(okular.has_value());
    EXPECT_EQ(okular->exec, "okular %U");
    // Only the plain Name of the [Desktop Entry] group counts; Name[de] and the Exec of the later
    // action group are ignored.
    EXPECT_EQ(okular->name, "Okular");
    EXPECT_EQ(okular->icon, "okular");
    EXPECT_TRUE(FindDesktopEntry("viewer.desktop").has_value());
    // An entry without Exec, an unknown ID, the empty ID, a path containing "..", and the slash
    // form of a subfolder entry all give no entry.
    for (const char* id : {"no-exec.desktop", "missing.desktop", "", "../applications/viewer.desktop",
                           "kde/okular.desktop"})
        EXPECT_FALSE(FindDesktopEntry(id).has_value()) << id;
    // The user folder is not a TempDir, so the test's own file is removed by hand before the
    // environment is restored.
    fs::remove(user / "kelvo-user-viewer.desktop");
    if (savedDirs)
        setenv("XDG_DATA_DIRS", saved.c_str(), 1);
    else
        unsetenv("XDG_DATA_DIRS");
}
