// Picture files are written whole or not at all: every saver of the store
// (JPEG and bitmap thumbnails, page picture lists, copied pictures) replaces
// the old file on success, and on a failed write reports it, keeps the old
// file and leaves nothing else behind.
#include <gtest/gtest.h>

#include <QIODevice>
#include <QImage>

#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "desktop/store/JpegFile.h"
#include "desktop/store/PictureListFile.h"
#include "desktop/store/PreviewPictures.h"
#include "desktop/store/Thumbnails.h"
#include "desktop/store/WholeFiles.h"
#include "tests/support/Pictures.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

using kelvo::test::FilesIn;
using kelvo::test::ReadFile;
using kelvo::test::Solid;
using kelvo::test::TempDir;
using kelvo::test::WriteFile;

const std::string kOld = "old content";

// While it lives, files of this process cannot grow beyond a few bytes: a
// write past that fails (EFBIG) as on a full disk, also for root.
class SmallFileLimit {
public:
    SmallFileLimit()
    {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        previousSignal_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = old_;
        small.rlim_cur = kOld.size() + 1;
        ok_ = ::setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    ~SmallFileLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, previousSignal_);
    }
    SmallFileLimit(const SmallFileLimit&) = delete;
    SmallFileLimit& operator=(const SmallFileLimit&) = delete;
    bool ok() const { return ok_; }

private:
    rlimit old_{};
    void (*previousSignal_)(int) = SIG_DFL;
    bool ok_ = false;
};

// One saver of the store: writes new content to the target (a copy comes
// from the folder's "source.bin"), and tells new content from the old.
struct Saver {
    const char* name;
    std::function<bool(const TempDir& dir, const std::string& target)> save;
    std::function<bool(const std::string& target)> holdsNew;
};

std::vector<Saver> Savers()
{
    return {
        {"JPEG thumbnail", [](const TempDir&, const std::string& target) { return SaveJpegFile(Solid(64, 48, Qt::red), target); },
         [](const std::string& target) { return JpegFileSize(target) == QSize(64, 48); }},
        {"bitmap", [](const TempDir&, const std::string& target) { return SaveBitmapFile(Solid(40, 30, Qt::blue), target); },
         [](const std::string& target) { return QImage(QString::fromStdString(target)).size() == QSize(40, 30); }},
        {"picture list", [](const TempDir&, const std::string& target) {
             return picturelist::WriteFileAtomically(target, std::string(4096, 'p'));
         },
         [](const std::string& target) { return ReadFile(target) == std::string(4096, 'p'); }},
        {"copied picture", [](const TempDir& dir, const std::string& target) {
             return ReplacePictureFile((dir / "source.bin").string(), target);
         },
         [](const std::string& target) { return ReadFile(target) == std::string(100000, 'c'); }},
    };
}

// The old target and the source of the copy.
void Prepare(const TempDir& dir, const std::string& target)
{
    WriteFile(target, kOld);
    WriteFile(dir / "source.bin", std::string(100000, 'c'));
}

TEST(WholeFiles, AGoodSaveReplacesTheOldFileAndLeavesNothingElse)
{
    for (const Saver& saver : Savers()) {
        TempDir dir;
        const std::string target = (dir / "7.pic").string();
        Prepare(dir, target);
        EXPECT_TRUE(saver.save(dir, target)) << saver.name;
        EXPECT_TRUE(saver.holdsNew(target)) << saver.name;
        EXPECT_EQ(FilesIn(dir.path()), (std::vector<std::string>{"7.pic", "source.bin"})) << saver.name;
    }
}

TEST(WholeFiles, AFailedWriteReportsItKeepsTheOldFileAndLeavesNothingElse)
{
    enum class Failure { WriteCutShort, FolderReadOnly };
    for (const Failure failure : {Failure::WriteCutShort, Failure::FolderReadOnly}) {
        // Root writes into read-only folders; the cut-short write fails for root too.
        if (failure == Failure::FolderReadOnly && ::geteuid() == 0)
            continue;
        for (const Saver& saver : Savers()) {
            SCOPED_TRACE(std::string(saver.name) + (failure == Failure::WriteCutShort ? ", cut short" : ", read-only"));
            TempDir dir;
            const std::string target = (dir / "7.pic").string();
            Prepare(dir, target);
            bool saved = true;
            if (failure == Failure::WriteCutShort) {
                SmallFileLimit limit;
                ASSERT_TRUE(limit.ok());
                saved = saver.save(dir, target);
            } else {
                fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
                saved = saver.save(dir, target);
                fs::permissions(dir.path(), fs::perms::owner_all);
            }
            EXPECT_FALSE(saved);
            EXPECT_EQ(ReadFile(target), kOld);
            EXPECT_EQ(FilesIn(dir.path()), (std::vector<std::string>{"7.pic", "source.bin"}));
        }
    }
}

TEST(WholeFiles, AWriterThatGivesUpLeavesTheOldFile)
{
    TempDir dir;
    const std::string target = (dir / "list.bin").string();
    WriteFile(target, kOld);
    EXPECT_FALSE(SaveWholeFile(target, [](QIODevice& out) {
        out.write("half", 4);
        return false;
    }));
    EXPECT_EQ(ReadFile(target), kOld);
    EXPECT_EQ(FilesIn(dir.path()), std::vector<std::string>{"list.bin"});

    // A folder in the file's place cannot be replaced; a missing folder cannot take the file.
    fs::create_directory(dir / "taken");
    EXPECT_FALSE(SaveWholeFile((dir / "taken").string(), std::string_view("new")));
    EXPECT_TRUE(fs::is_directory(dir / "taken"));
    EXPECT_FALSE(SaveWholeFile((dir / "missing" / "list.bin").string(), std::string_view("new")));
    EXPECT_FALSE(fs::exists(dir / "missing"));

    EXPECT_TRUE(SaveWholeFile(target, std::string_view("new")));
    EXPECT_EQ(ReadFile(target), "new");
}

}  // namespace

// A picture file (written without waiting for the disk) gets the permissions
// any new file of the user gets, and leaves nothing behind where it cannot go.
TEST(WholeFiles, APictureFileTakesTheUsualPermissionsAndLeavesNothingWhereItCannotGo)
{
    TempDir dir;
    const mode_t mask = ::umask(022);
    const std::string target = (dir / "1.jpg").string();
    EXPECT_TRUE(SavePictureFile(target, std::string_view("picture")));
    ::umask(mask);
    EXPECT_EQ(ReadFile(target), "picture");
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);

    fs::create_directory(dir / "taken");
    EXPECT_FALSE(SavePictureFile((dir / "taken").string(), std::string_view("new")));
    EXPECT_TRUE(fs::is_directory(dir / "taken"));
    EXPECT_FALSE(SavePictureFile((dir / "missing" / "2.jpg").string(), std::string_view("new")));
    EXPECT_EQ(FilesIn(dir.path()), (std::vector<std::string>{"1.jpg", "taken"}));
}
