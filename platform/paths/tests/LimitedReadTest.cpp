/*
 * Tests ReadFileLimited and ReadFileStart against small real files and sparse files of gigabytes,
 * checking results, sizes, messages and what the oversize reporter is told. Each test holds a
 * TToldOversize, which installs a recording reporter for its lifetime and clears it on
 * destruction, so each test sees only its own refusals.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/paths/LimitedRead.h"
#include "tests/support/SparseFile.h"
#include "tests/support/TestSupport.h"

using namespace platform::paths;
using kelvo::test::TempDir;
using kelvo::test::WriteFile;
using kelvo::test::WriteSparseFile;

namespace {

// Collects what the reporter is told while the object lives.
class TToldOversize {
public:
    // The lambda captures this, so the object must outlive every read made while it is installed;
    // the destructor's empty reporter drops the capture before told is destroyed.
    TToldOversize()
    {
        SetOversizeReporter([this](const std::string& why) { told.push_back(why); });
    }
    ~TToldOversize() { SetOversizeReporter({}); }
    std::vector<std::string> told;
};

}  // namespace

TEST(LimitedRead, ReadsAFileWithinItsLimitWhole)
{
    TempDir dir;
    WriteFile(dir / "a.ini", "[S]\nk=v\n");
    TToldOversize reporter;
    // The file holds 8 bytes, so a limit of exactly 8 must still read it whole: the limit is
    // inclusive.
    for (const std::uint64_t limit : {std::uint64_t{8}, std::uint64_t{9}, kMaxTextFileBytes}) {
        SCOPED_TRACE(limit);
        const TLimitedRead read = ReadFileLimited((dir / "a.ini").string(), limit);
        EXPECT_TRUE(read.Ok());
        EXPECT_EQ(read.Bytes, "[S]\nk=v\n");
        EXPECT_EQ(read.Size, 8u);
    }
    EXPECT_TRUE(reporter.told.empty());
}

TEST(LimitedRead, RefusesALargeSparseFileWithoutReadingIt)
{
    TempDir dir;
    const std::string file = (dir / "huge.ini").string();
    // A 4 GiB sparse file takes little disk but would cost its whole size in memory, so the
    // refusal must come from the size alone and leave Bytes empty.
    WriteSparseFile(file, "[S]\nk=v\n", std::uint64_t{1} << 32);
    TToldOversize reporter;
    const TLimitedRead read = ReadFileLimited(file, kMaxTextFileBytes);
    EXPECT_EQ(read.Result, TLimitedRead::TResult::TooLarge);
    EXPECT_TRUE(read.Bytes.empty());
    EXPECT_EQ(read.Size, std::uint64_t{1} << 32);
    EXPECT_NE(read.Why.find(file), std::string::npos) << read.Why;
    // 1 << 32 is 4294967296, which the message must spell out in decimal.
    EXPECT_NE(read.Why.find("4294967296 bytes"), std::string::npos) << read.Why;
    EXPECT_NE(read.Why.find(std::to_string(kMaxTextFileBytes)), std::string::npos) << read.Why;
    ASSERT_EQ(reporter.told.size(), 1u);
    EXPECT_EQ(reporter.told[0], read.Why);
}

TEST(LimitedRead, OneByteOverTheLimitIsRefused)
{
    TempDir dir;
    WriteFile(dir / "b", std::string(101, 'x'));
    TToldOversize reporter;
    // 101 bytes against a limit of 100 is refused, and against 101 it is read, so the one refusal
    // gives exactly one report.
    EXPECT_EQ(ReadFileLimited((dir / "b").string(), 100).Result, TLimitedRead::TResult::TooLarge);
    EXPECT_TRUE(ReadFileLimited((dir / "b").string(), 101).Ok());
    EXPECT_EQ(reporter.told.size(), 1u);
}

TEST(LimitedRead, TellsAMissingFileFromOneThatCannotBeRead)
{
    TempDir dir;
    EXPECT_EQ(ReadFileLimited((dir / "none").string(), 100).Result, TLimitedRead::TResult::Missing);
    // The folder itself opens but is not a regular file, so it is CannotRead, not Missing.
    EXPECT_EQ(ReadFileLimited(dir.str(), 100).Result, TLimitedRead::TResult::CannotRead);
    EXPECT_EQ(ReadFileStart((dir / "none").string(), 4).Result, TLimitedRead::TResult::Missing);
}

TEST(LimitedRead, ReadsOnlyTheStartOfAFile)
{
    TempDir dir;
    const std::string file = (dir / "list").string();
    // Only four bytes of a 1 GiB file are read, yet Size reports the full length; a shorter file
    // gives what it has.
    WriteSparseFile(file, "HEADER", std::uint64_t{1} << 30);
    const TLimitedRead head = ReadFileStart(file, 4);
    ASSERT_TRUE(head.Ok());
    EXPECT_EQ(head.Bytes, "HEAD");
    EXPECT_EQ(head.Size, std::uint64_t{1} << 30);
    WriteFile(dir / "short", "ab");
    EXPECT_EQ(ReadFileStart((dir / "short").string(), 4).Bytes, "ab");
}
