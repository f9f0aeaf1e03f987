#include <gtest/gtest.h>

#include "desktop/store/FileTypes.h"
#include "tests/support/TestSupport.h"

TEST(FileTypes, CodesByExtensionAndName)
{
    kelvo::test::TempDir dir;
    const std::string page = (dir / "page.htm").string();
    kelvo::test::WriteFile(page, "<html/>");
    const struct {
        std::string name;
        int code;
    } cases[] = {
        {"/docs/Report.DOC", 7},
        {"/docs/noextension", 2},  // a lone "." is found in the first list
        {"https://www.example.com/docs/", 13},
        {"http://localhost/", 2},  // no dot after the scheme's colon: no extension
        {"http://h:8080/x", 2},
        {"https://example.com/photo.jpg", 2},  // an address ending in a picture is a picture
        {page, 48},
        {(dir / "missing.htm").string(), 13},
        {"/maps/plan.kelvopmap", 47},
        {"/x/a.unknownext", 1},
        {"/x/clip.WMV", 5},
        {"/x/song.mp3", 6},
        {"/x/book.xls", 10},
        {"/x/notes.txt", 14},
        {"/x/mail.eml", 15},
        {"/x/deck.pps", 16},
        {"/x/plan.mpp", 18},
        {"/x/shapes.vsd", 19},
        {"/x/data.mdb", 22},
        {"/x/scrap.bml", 27},
        {"/x/paper.pdf", 36},
        {"/x/names.nsf", 39},
        {"/x.dir/file", 2},  // the dot lies in a folder name
        // "//" inside a path is a folder separator, not an address.
        {"/home/u//notes.txt", 14},
        {"//srv/share.d/file", 2},
        {"/a/b:c//d.txt", 14},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileTypeCode(FileExtension(c.name), c.name), c.code) << c.name;
}

TEST(FileTypes, TypeSets)
{
    for (int code = 0; code <= 48; ++code) {
        EXPECT_EQ(IsLinkType(code), code == 7 || code == 10 || code == 16 || code == 19 || code == 36) << code;
        EXPECT_EQ(IsSelectionType(code), code == 8 || code == 11 || code == 20 || code == 35 || code == 37) << code;
        EXPECT_EQ(IsSnapshotType(code), code == 9 || code == 12 || code == 17 || code == 21 || code == 38) << code;
        EXPECT_EQ(IsMediaClipType(code), code == 28 || code == 29) << code;
        EXPECT_EQ(IsVideoType(code), code == 3 || code == 5 || code == 28 || code == 31) << code;
    }
}
