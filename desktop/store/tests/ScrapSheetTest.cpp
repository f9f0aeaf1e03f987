// Scrap-sheet files: written and read back, and every kind of damage refused whole.
#include <gtest/gtest.h>

#include <QImage>

#include <fstream>
#include <functional>
#include <optional>
#include <iterator>

#include "desktop/store/ScrapSheet.h"
#include "platform/paths/LimitedRead.h"
#include "tests/support/SparseFile.h"
#include "tests/support/TestSupport.h"

namespace {

// Fills the whole picture with one colour, so comparing one read-back pixel checks the colour that
// was written.
QImage Picture(int width, int height, QRgb colour)
{
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(colour);
    return picture;
}

// Reads the file as raw bytes. For a missing file the stream iterators stop at once and give an
// empty string.
std::string Bytes(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Opens in binary mode and truncates, so the file holds exactly these bytes and the offsets the
// damage cases rely on stay put.
void Write(const std::string& file, const std::string& bytes) { std::ofstream(file, std::ios::binary) << bytes; }

// Writes value lowest byte first over the four bytes at 'at'; for example, 3 becomes 03 00 00 00.
// 'at' must lie inside the string, or replace throws std::out_of_range.
void Put32At(std::string& bytes, std::size_t at, std::uint32_t value)
{
    std::string four;
    for (int i = 0; i < 4; ++i)
        four.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    bytes.replace(at, 4, four);
}

TEST(ScrapSheetTest, WrittenSheetReadsBackWithItsDescriptions)
{
    kelvo::test::TempDir temp;
    // The third description holds non-ASCII text, so the round trip of descriptions is checked
    // beyond ASCII.
    const std::string file = (temp / "sheet.bml").string();
    const std::vector<TScrapPicture> written{{Picture(40, 30, 0xFF0000), "101"},
                                             {Picture(20, 60, 0x00FF00), "102"},
                                             {Picture(5, 5, 0x0000FF), "Tile ünïcode"}};
    ASSERT_TRUE(SaveScrapSheet(written, file));
    // A written sheet starts with its eight-byte header.
    EXPECT_EQ(Bytes(file).substr(0, 8), "LMDBML30");
    const auto read = LoadScrapSheet(file);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ((*read)[i].description, written[i].description);
        EXPECT_EQ((*read)[i].picture.size(), written[i].picture.size());
        // Pixel (1, 1) lies inside even the 5×5 picture, so each picture is checked at the same
        // spot.
        EXPECT_EQ((*read)[i].picture.pixel(1, 1), written[i].picture.pixel(1, 1));
    }
    // A sheet of no pictures is still a valid file, and it loads as an empty list rather than as a
    // failure.
    ASSERT_TRUE(SaveScrapSheet({}, file));
    ASSERT_TRUE(LoadScrapSheet(file));
    EXPECT_TRUE(LoadScrapSheet(file)->empty());
}

TEST(ScrapSheetTest, DamagedSheetsAreRefusedWhole)
{
    kelvo::test::TempDir temp;
    const std::string good = (temp / "good.bml").string();
    ASSERT_TRUE(SaveScrapSheet({{Picture(40, 30, 0xFF0000), "101"}, {Picture(20, 60, 0x00FF00), "102"}}, good));
    // The bytes of a valid two-picture sheet; each case damages its own copy.
    const std::string bytes = Bytes(good);
    // Offsets: header 0..7, version 8, count 12, first picture's width 16,
    // height 20, colour 24, PNG length 28, PNG data from 32.
    struct Case {
        const char* name;
        // Takes the bytes by value, so one case's damage never reaches the next case.
        std::function<std::string(std::string)> damage;
    } cases[] = {
        {"other header", [](std::string b) { b.at(3) = 'X'; return b; }},
        {"bitmap list of the page files", [](std::string) { return std::string("KelvoPageImages") + '\0' + "rest"; }},
        {"other version", [](std::string b) { Put32At(b, 8, 2); return b; }},
        {"count too large", [](std::string b) { Put32At(b, 12, 3); return b; }},
        {"count absurd", [](std::string b) { Put32At(b, 12, 0xFFFFFFFF); return b; }},
        {"count too small", [](std::string b) { Put32At(b, 12, 1); return b; }},
        {"width wrong", [](std::string b) { Put32At(b, 16, 41); return b; }},
        {"height absurd", [](std::string b) { Put32At(b, 20, 1u << 30); return b; }},
        {"PNG length past the end", [](std::string b) { Put32At(b, 28, 1u << 30); return b; }},
        {"PNG data spoilt", [](std::string b) {
             // Flips bits at two offsets inside the first picture's PNG data, which starts at 32,
             // while its length field stays unchanged.
             for (std::size_t at : {34u, 40u})
                 b.replace(at, 1, 1, static_cast<char>(b.at(at) ^ 0x55));
             return b;
         }},
        {"cut short", [](std::string b) { return b.substr(0, b.size() - 2); }},
        {"cut in the header", [](std::string b) { return b.substr(0, 10); }},
        {"empty", [](std::string) { return std::string(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case reuses one path; Write truncates it first, so no bytes are left over from the
        // case before.
        const std::string file = (temp / "damaged.bml").string();
        Write(file, c.damage(bytes));
        EXPECT_FALSE(LoadScrapSheet(file));
    }
    // A file that does not exist is refused like a damaged one.
    EXPECT_FALSE(LoadScrapSheet((temp / "missing.bml").string()));
}

TEST(ScrapSheetTest, OnlyNumbersNameTiles)
{
    const struct {
        const char* text;
        std::optional<int> id;
    } cases[] = {{"102", 102}, {" 7 ", 7}, {"", std::nullopt}, {"abc", std::nullopt}, {"12a", std::nullopt},
                 {"-5", std::nullopt}, {"0", std::nullopt}, {"99999999999", std::nullopt}, {"1.5", std::nullopt}};
    // Only whole positive numbers in int range name a tile, and surrounding spaces are allowed.
    // Zero, signs, fractions, trailing letters and 99999999999 give no id.
    for (const auto& c : cases)
        EXPECT_EQ(ScrapPictureTileId(c.text), c.id) << c.text;
}

}  // namespace

TEST(ScrapSheetTest, ASheetLargerThanItsCountAllowsIsRefusedUnread)
{
    kelvo::test::TempDir temp;
    const std::string file = (temp / "sheet.bml").string();
    ASSERT_TRUE(SaveScrapSheet({{Picture(40, 30, 0xFF0000), "101"}}, file));
    const std::string one = Bytes(file);
    std::vector<std::string> told;
    // Collects every oversize message, so the test can count them and look inside them.
    platform::paths::SetOversizeReporter([&told](const std::string& why) { told.push_back(why); });
    // A sheet of no pictures followed by a gigabyte of holes, and a sheet of
    // zeros: refused after their headers are read.
    std::string empty = one.substr(0, 12) + std::string(4, '\0');
    // The file's size is 1 << 30 = 1073741824 bytes, the number the report is expected to contain.
    kelvo::test::WriteSparseFile(file, empty, std::uint64_t{1} << 30);
    EXPECT_FALSE(LoadScrapSheet(file));
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find(file), std::string::npos) << told[0];
    EXPECT_NE(told[0].find("1073741824 bytes"), std::string::npos) << told[0];
    // An all-zero file fails the header check, so it is refused without an oversize report.
    kelvo::test::WriteSparseFile(file, "", std::uint64_t{1} << 30);
    EXPECT_FALSE(LoadScrapSheet(file));
    platform::paths::SetOversizeReporter({});
    EXPECT_EQ(told.size(), 1u);  // a damaged header is no oversize
    // A good one-picture file at the same path still loads after the refusals.
    kelvo::test::WriteFile(file, one);
    ASSERT_TRUE(LoadScrapSheet(file));
}

