// The picture-list file of a desktop page on a real store in a temp start
// folder: a save writes it again only when the page's pictures changed (a
// picture replaced, an item added, removed or moved to another row) or the
// file is not what the page last wrote or read, and after every save row r of
// the page shows picture r - 1 of the file.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QImage>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "desktop/store/DeskItemModel.h"
#include "desktop/store/DeskItems.h"
#include "desktop/store/DeskPageItems.h"
#include "desktop/store/DeskPages.h"
#include "desktop/store/Desktop.h"
#include "desktop/store/PageImageList.h"
#include "desktop/store/Thumbnails.h"
#include "desktop/store/tests/StoreFixture.h"
#include "platform/vcl/Colors.h"
#include "platform/vcl/Dialogs.h"
#include "tests/support/Pictures.h"

namespace fs = std::filesystem;
using desktop::components::TBitmapList;
using kelvo::test::Picture;

namespace {

// What tells a file written again from the same file left alone.
struct TFileState {
    ino_t Inode = 0;
    long long Seconds = 0;
    long long Nanoseconds = 0;
    bool operator==(const TFileState&) const = default;
};

TFileState StateOf(const std::string& file)
{
    struct stat info {};
    EXPECT_EQ(::stat(file.c_str(), &info), 0) << file;
    return {info.st_ino, static_cast<long long>(info.st_mtim.tv_sec), static_cast<long long>(info.st_mtim.tv_nsec)};
}

const QColor kColours[] = {Qt::red, Qt::green, Qt::blue, Qt::cyan};

class DeskPagesPictureFile : public testing::Test {
public:  // the table of changes below reaches the page and the store
    TDesktop& Desk() { return store_.Desk(); }
    std::string File() { return PageImageListFile(Desk(), "Work"); }

    void SetUp() override
    {
        fs::create_directories(MyPagesFolder(Desk()));
        ASSERT_TRUE(CreatePageFolder(Desk(), "Work"));
        SaveDesktopPage(Desk(), page_, "Work");
        for (int i = 0; i < 4; ++i)
            Add(kColours[i]);
        SaveDesktopPage(Desk(), page_, "Work");
        ASSERT_TRUE(fs::exists(File()));
    }

    void Add(QColor colour)
    {
        TDeskItem item;
        item.Kind = dkNE;
        item.Location = std::to_string(page_.Count() + 1);
        item.Bounds = QRect(60 * page_.Count(), 0, 48, 48);
        item.Caption = "item " + item.Location;
        const int row = page_.Append(item, Picture(colour));
        SaveDeskItem(Desk(), page_, row, true);
    }

    // The page as it loads from the store: its rows' Image_Ref numbered 0, 1,
    // ... and each row showing the picture of its own place in the file.
    std::vector<QColor> Reloaded()
    {
        TDeskItemModel loaded(0);
        EXPECT_TRUE(LoadDesktopPage(Desk(), loaded, "Work"));
        TBitmapList inFile;
        EXPECT_TRUE(LoadPageImageList(inFile, File()));
        EXPECT_EQ(inFile.Count(), loaded.Count());
        std::vector<QColor> shown;
        for (int r = 1; r <= loaded.Count(); ++r) {
            EXPECT_EQ(loaded.Item(r).ImageRef, r - 1);
            shown.push_back(loaded.Pictures().Bitmap(r - 1).pixelColor(24, 24));
        }
        return shown;
    }

    StoreFixture store_;
    platform::vcl::RecordingDialogs dialogs_;
    TDeskItemModel page_{0};
};

TEST_F(DeskPagesPictureFile, ASaveThatChangedNoPictureLeavesTheFileAlone)
{
    const TFileState before = StateOf(File());
    // Every item moved and one renamed: rows change, pictures do not.
    for (int r = 1; r <= page_.Count(); ++r)
        page_.SetBounds(r, page_.Item(r).Bounds.translated(12, 0));
    page_.SetCaption(2, "renamed");
    SaveDesktopPage(Desk(), page_, "Work");
    SaveDesktopPage(Desk(), page_, "Work");
    EXPECT_EQ(StateOf(File()), before);
    EXPECT_EQ(Reloaded(), std::vector<QColor>(std::begin(kColours), std::end(kColours)));

    // A page loaded from the store and saved unchanged leaves it alone too.
    TDeskItemModel loaded(0);
    ASSERT_TRUE(LoadDesktopPage(Desk(), loaded, "Work"));
    loaded.SetBounds(1, QRect(3, 4, 48, 48));
    SaveDesktopPage(Desk(), loaded, "Work");
    EXPECT_EQ(StateOf(File()), before);
    EXPECT_EQ(Reloaded(), std::vector<QColor>(std::begin(kColours), std::end(kColours)));
}

TEST_F(DeskPagesPictureFile, ASaveAfterAnyChangeOfThePicturesWritesTheFileAgain)
{
    struct Case {
        const char* name;
        std::function<void(DeskPagesPictureFile&)> change;
        std::vector<QColor> shown;
    };
    const std::vector<Case> cases = {
        {"a picture replaced", [](DeskPagesPictureFile& t) { t.page_.SetPicture(2, Picture(Qt::yellow)); },
         {Qt::red, Qt::yellow, Qt::blue, Qt::cyan}},
        {"an item added", [](DeskPagesPictureFile& t) { t.Add(Qt::darkGreen); },
         {Qt::red, Qt::green, Qt::blue, Qt::cyan, Qt::darkGreen}},
        {"an item removed", [](DeskPagesPictureFile& t) { DeleteDeskItem(t.Desk(), t.page_, 1, false); },
         {Qt::green, Qt::blue, Qt::cyan}},
        {"two pictures swapped", [](DeskPagesPictureFile& t) { t.page_.Pictures().Move(0, 1); },
         {Qt::green, Qt::red, Qt::blue, Qt::cyan}},
        {"a picture given another colour", [](DeskPagesPictureFile& t) {
             t.page_.Pictures().SetTransparentColor(3, platform::vcl::clNone);
         }, {Qt::red, Qt::green, Qt::blue, Qt::cyan}},
        {"the file deleted", [](DeskPagesPictureFile& t) { fs::remove(t.File()); },
         {Qt::red, Qt::green, Qt::blue, Qt::cyan}},
        {"the file replaced by another page model's save", [](DeskPagesPictureFile& t) {
             TDeskItemModel other(0);
             ASSERT_TRUE(LoadDesktopPage(t.Desk(), other, "Work"));
             other.SetPicture(4, Picture(Qt::black));
             SaveDesktopPage(t.Desk(), other, "Work");
         }, {Qt::red, Qt::green, Qt::blue, Qt::cyan}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SaveDesktopPage(Desk(), page_, "Work");
        const TFileState before = StateOf(File());
        c.change(*this);
        SaveDesktopPage(Desk(), page_, "Work");
        ASSERT_TRUE(fs::exists(File()));
        // A file made anew after its deletion may get the old one's inode back.
        if (std::string(c.name) != "the file deleted") {
            EXPECT_NE(StateOf(File()), before);
        }
        EXPECT_EQ(Reloaded(), c.shown);
        // Back to the four pictures for the next case.
        while (page_.Count() > 0)
            DeleteDeskItem(Desk(), page_, 1, false);
        for (int i = 0; i < 4; ++i)
            Add(kColours[i]);
    }
}

TEST_F(DeskPagesPictureFile, AFileThatHoldsMoreThanThePageShowsIsWrittenAgainAtTheNextSave)
{
    // A picture no row points at: the page shows its four, the file holds five.
    TBitmapList five;
    for (const QColor colour : {Qt::red, Qt::green, Qt::blue, Qt::cyan, Qt::black})
        five.Add(Picture(colour), kItemGround);
    ASSERT_TRUE(SavePageImageList(five, File()));
    TDeskItemModel loaded(0);
    ASSERT_TRUE(LoadDesktopPage(Desk(), loaded, "Work"));
    ASSERT_EQ(loaded.Pictures().Count(), 4);
    const TFileState before = StateOf(File());
    SaveDesktopPage(Desk(), loaded, "Work");
    EXPECT_NE(StateOf(File()), before);
    EXPECT_EQ(Reloaded(), std::vector<QColor>(std::begin(kColours), std::end(kColours)));
}

}  // namespace
