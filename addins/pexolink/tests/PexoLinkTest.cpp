// The PexoLink program, run for real in temp folders: the install root it
// picks, the registry values it writes, the folders, pictures and library it
// puts in place.
#include <gtest/gtest.h>

#include <QImage>

#include <filesystem>
#include <string>

#include "addins/pexolink/PexoLink.h"
#include "addins/visio/AddonPictures.h"
#include "addins/word/AddinSettings.h"
#include "addins/word/ButtonPictures.h"
#include "platform/registry/Registry.h"
#include "platform/shell/Programs.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;
using addins::pexolink::kMakerKey;
using addins::pexolink::kProductKey;
using platform::registry::TRegistry;

namespace {

void Write(const char* key, const char* name, const std::string& value)
{
    TRegistry registry(platform::registry::HKEY_CURRENT_USER);
    // An ASSERT in a void helper ends only this helper, not the calling test. OpenKey with true
    // creates the key when it is missing.
    ASSERT_TRUE(registry.OpenKey(key, true));
    registry.WriteString(name, value);
}

void ClearRegistry()
{
    TRegistry registry(platform::registry::HKEY_CURRENT_USER);
    // Removing all of \Software under the current user gives each case a registry with no roots
    // and no settings recorded.
    registry.DeleteKey("\\Software");
}

std::string Setting(const char* name)
{
    TRegistry registry(platform::registry::HKEY_CURRENT_USER);
    // The two markers tell a missing key apart from a missing value when an expectation fails.
    if (!registry.OpenKeyReadOnly(addins::word::kSettingsKey))
        return "(no key)";
    return registry.ValueExists(name) ? registry.ReadString(name) : "(missing)";
}

// The boxes a program shows are written to a log while the object lives.
class TBoxesLogged {
public:
    // The variable is overwritten if already set. The PexoLink process started while this object
    // lives inherits it, and main's ScriptedDialogs::FromEnvironment is given that environment.
    explicit TBoxesLogged(const fs::path& log) : log_(log) { ::setenv("KELVO_DIALOG_LOG", log.c_str(), 1); }
    ~TBoxesLogged() { ::unsetenv("KELVO_DIALOG_LOG"); }
    TBoxesLogged(const TBoxesLogged&) = delete;
    TBoxesLogged& operator=(const TBoxesLogged&) = delete;
    // Returns empty when no box was logged, which makes a missing box fail the comparison.
    std::string Shown() const { return fs::exists(log_) ? kelvo::test::ReadFile(log_) : std::string(); }

private:
    fs::path log_;
};

// Runs PexoLink (the built one unless given) in the working folder; its exit status.
int RunPexoLink(const std::string& workingFolder, const fs::path& program = kelvo::test::BinDir() / "PexoLink")
{
    const auto run = platform::shell::RunProgram(program.string(), {}, workingFolder);
    // A failure to start is recorded but not fatal, and exitCode is still returned.
    EXPECT_TRUE(run.started) << run.message;
    return run.exitCode;
}

}  // namespace

TEST(PexoLink, RecordsTheDesktopProgramsInstallRoot)
{
    // Each case records up to two roots. expected names the root the run must choose.
    const struct {
        const char* name;
        const char* makerRoot;    // "\Software\QUILLMAR Inc\Kelvo" INSTALLROOT, null: none
        const char* productRoot;  // the product key's InstallRoot, null: none
        const char* expected;     // "maker", "product" or "working"
    } cases[] = {
        {"nothing recorded", nullptr, nullptr, "working"},
        {"the desktop program's start folder", nullptr, "product", "product"},
        {"the maker's key first", "maker", "product", "maker"},
        {"a blank maker's key", "  ", "product", "product"},
        {"a relative product root", nullptr, "Kelvo Desktop", "working"},
    };
    for (const auto& c : cases) {
        kelvo::test::TempDir dir;
        ClearRegistry();
        // The working folder lies apart from both roots, so the test can tell which one was
        // chosen.
        const std::string working = (dir / "start/Programs").string();
        fs::create_directories(working);
        const std::string maker = (dir / "maker root").string();
        const std::string product = (dir / "product root").string();
        // "maker" and "product" map to the two temporary roots. Any other text, such as two blanks
        // or a relative name, is written to the registry as it stands.
        const auto root = [&](const char* which) {
            const std::string w = which;
            return w == "maker" ? maker : w == "product" ? product : w;
        };
        if (c.makerRoot)
            Write(kMakerKey, "INSTALLROOT", root(c.makerRoot));
        if (c.productRoot)
            Write(kProductKey, "InstallRoot", root(c.productRoot));

        EXPECT_EQ(RunPexoLink(working), 0) << c.name;

        const std::string expected = std::string(c.expected) == "working" ? working : root(c.expected);
        EXPECT_EQ(Setting(addins::word::kInstallDirValue), expected) << c.name;
        // Nothing existed before the run, so the drag-in folder carries the spelling used when
        // creating it.
        EXPECT_EQ(Setting(addins::word::kDragInDirValue), expected + "/Data/Files To Drag In") << c.name;
        EXPECT_TRUE(fs::is_directory(expected + "/Data/Files To Drag In")) << c.name;
        EXPECT_TRUE(fs::is_directory(expected + "/Data/Files in System")) << c.name;
        for (int n = 1; n <= addins::word::kButtonCount; ++n) {
            const std::string picture = expected + "/Programs/" + addins::word::ButtonPictureName(n);
            QImage image;
            // Loading as BMP and comparing in RGB32 with DrawButtonPicture checks both the file
            // format and every pixel.
            ASSERT_TRUE(image.load(QString::fromStdString(picture), "BMP")) << c.name << ": " << picture;
            EXPECT_EQ(image.convertToFormat(QImage::Format_RGB32), addins::word::DrawButtonPicture(n)) << c.name;
            EXPECT_EQ(image.width(), addins::word::kButtonSize) << c.name;
        }
        for (const auto& name : addins::visio::AddonPictureNames())
            EXPECT_TRUE(fs::is_regular_file(expected + "/Programs/" + name)) << c.name << ": " << name;
    }
}

TEST(PexoLink, KeepsWhatIsAlreadyInPlace)
{
    kelvo::test::TempDir dir;
    ClearRegistry();
    const std::string root = dir.str();
    // The folders use spellings different from the ones the program creates, to check that the
    // existing spellings win.
    fs::create_directories(root + "/Data/Files to Drag In");
    fs::create_directories(root + "/Data/Files In System");
    // A lower-case name stands for a picture that is already in place.
    kelvo::test::WriteFile(root + "/Programs/kelvoword2.BMP", "the user's own picture");

    EXPECT_EQ(RunPexoLink(root), 0);
    // A second run must succeed and leave everything as the first run did.
    EXPECT_EQ(RunPexoLink(root), 0);  // a second run changes nothing

    // The registry records the spelling found on disk, not the spelling used for creation.
    EXPECT_EQ(Setting(addins::word::kDragInDirValue), root + "/Data/Files to Drag In");
    size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(root + "/Data"))
        ++entries;
    // Two entries mean that no differently spelled twin folder was created.
    EXPECT_EQ(entries, 2u);  // no second spelling of either data folder
    EXPECT_EQ(kelvo::test::ReadFile(root + "/Programs/kelvoword2.BMP"), "the user's own picture");
    // A picture found without regard to case is not written again under its own spelling.
    EXPECT_FALSE(fs::exists(root + "/Programs/KelvoWord2.bmp"));
    EXPECT_TRUE(fs::exists(root + "/Programs/KelvoWord1.bmp"));
    EXPECT_TRUE(fs::exists(root + "/Programs/KelvoWord3.bmp"));
}

TEST(PexoLink, LinksThePexoLibraryBesideIt)
{
    const struct {
        const char* name;
        bool libraryBeside;  // a libPexo.so beside the program
        bool alreadyThere;   // the install root holds one already
        bool dangling;       // the install root holds a link to a library that is gone
    } cases[] = {
        {"library beside the program", true, false, false},
        {"no library beside the program", false, false, false},
        {"install root has its own", true, true, false},
        {"a link of an earlier install whose library is gone", true, false, true},
    };
    for (const auto& c : cases) {
        kelvo::test::TempDir dir;
        ClearRegistry();
        const fs::path bin = dir / "bin";
        fs::create_directories(bin);
        // Copying the executable into its own folder makes bin the folder where it looks for the
        // library. The library file is only text, because it is linked and never loaded.
        fs::copy_file(kelvo::test::BinDir() / "PexoLink", bin / "PexoLink");
        if (c.libraryBeside)
            kelvo::test::WriteFile(bin / "libPexo.so", "library");
        const std::string root = (dir / "root").string();
        fs::create_directories(root);
        if (c.alreadyThere)
            kelvo::test::WriteFile(root + "/libPexo.so", "installed before");
        if (c.dangling)
            fs::create_symlink(dir / "old-build" / "libPexo.so", root + "/libPexo.so");

        EXPECT_EQ(RunPexoLink(root, bin / "PexoLink"), 0) << c.name;

        const fs::path installed = root + "/libPexo.so";
        if (c.alreadyThere) {
            EXPECT_FALSE(fs::is_symlink(installed)) << c.name;
            EXPECT_EQ(kelvo::test::ReadFile(installed), "installed before") << c.name;
        } else if (c.libraryBeside) {
            ASSERT_TRUE(fs::is_symlink(installed)) << c.name;
            EXPECT_EQ(fs::read_symlink(installed), bin / "libPexo.so") << c.name;
        } else {
            // symlink_status also sees a dangling link, so this checks that nothing at all is at
            // the target.
            EXPECT_FALSE(fs::exists(fs::symlink_status(installed))) << c.name;
        }
    }
}

TEST(PexoLink, ARegistryItCannotWriteFailsTheRun)
{
    kelvo::test::TempDir dir;
    // A hive the registry layer does not understand is never replaced.
    const std::string hive = TRegistry::HiveFile(platform::registry::HKEY_CURRENT_USER);
    // Overwriting the hive file makes the registry unreadable for the child process. The test then
    // checks that the file survives unchanged and removes it so later tests start clean.
    kelvo::test::WriteFile(hive, "not a registry file\n");

    EXPECT_EQ(RunPexoLink(dir.str()), 1);

    EXPECT_EQ(kelvo::test::ReadFile(hive), "not a registry file\n");
    fs::remove(hive);
}

TEST(PexoLink, SaysInABoxWhatItPutInPlace)
{
    kelvo::test::TempDir dir;
    ClearRegistry();
    const std::string root = (dir / "root").string();
    fs::create_directories(root);
    const TBoxesLogged boxes(dir / "boxes.log");

    EXPECT_EQ(RunPexoLink(root), 0);

    // One box, its lines joined by "\r" in the log.
    const std::string shown = boxes.Shown();
    // The log holds a backslash and an r between lines, not a carriage return. The phrases follow
    // the order in which RunPexoLink adds them.
    EXPECT_EQ(shown, "The Kelvo Add-Ins are in place for " + root + ":"
                     "\\r- the data folders " + root + "/Data/Files To Drag In and " + root + "/Data/Files in System"
                     "\\r- the Word add-in's settings in the registry key " + addins::word::kSettingsKey +
                     "\\r- the add-ins' pictures in " + root + "/Programs"
                     "\\r- the library " + root + "/libPexo.so\n");
}

TEST(PexoLink, SaysInABoxWhyItFailed)
{
    kelvo::test::TempDir dir;
    const std::string hive = TRegistry::HiveFile(platform::registry::HKEY_CURRENT_USER);
    kelvo::test::WriteFile(hive, "not a registry file\n");
    const TBoxesLogged boxes(dir / "boxes.log");

    EXPECT_EQ(RunPexoLink(dir.str()), 1);

    const std::string shown = boxes.Shown();
    // The failure text starts with the registry's message, without its "PexoLink: " prefix, and
    // includes the registry's own reason naming the hive file.
    EXPECT_EQ(shown.rfind("The Kelvo Add-Ins could not all be put in place for " + dir.str() + ":\\rcannot open " +
                              addins::word::kSettingsKey + ": " + hive + ": ",
                          0),
              0u)
        << shown;
    // The folders still count as in place even though the registry step failed.
    EXPECT_NE(shown.find("\\rIn place:\\r- the data folders "), std::string::npos) << shown;
    // The settings phrase must be absent, because that step failed.
    EXPECT_EQ(shown.find("settings in the registry"), std::string::npos) << shown;
    fs::remove(hive);
}

