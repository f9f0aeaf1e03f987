/*
 * Checks the update-check helpers as plain functions. It covers how the check page's address is
 * built from a configured server and two texts, and how dotted version texts are parsed into
 * numbers. It also checks that versions are compared numerically and that a server reply is judged
 * against the running version.
 */
#include <gtest/gtest.h>

#include "desktop/store/UpdateCheck.h"

namespace {

TEST(UpdateCheck, AddressOfTheCheckPage)
{
    // Scheme and host are kept and the fixed page path follows; the id joins the program's version
    // and the two texts with underscores, so empty texts leave "Desktop__".
    EXPECT_EQ(UpdateCheckAddress("https://www.example.com", "debian", "12"),
              "https://www.example.com/software/check_info.asp?id=2.0.38_Desktop_debian_12");
    // A port stays; a path or query of the setting gives way to the check page.
    EXPECT_EQ(UpdateCheckAddress(" http://127.0.0.1:8080/old?x=1 ", "", ""),
              "http://127.0.0.1:8080/software/check_info.asp?id=2.0.38_Desktop__");
    // Texts that could change the query are percent-encoded.
    EXPECT_EQ(UpdateCheckAddress("https://h", "a&b=c", "d e#"),
              "https://h/software/check_info.asp?id=2.0.38_Desktop_a%26b%3Dc_d%20e%23");
    // Anything that is not an http or https address with a host gives an empty address.
    for (const char* unusable : {"", "   ", "www.example.com", "ftp://h", "file:///etc/passwd", "https://"})
        EXPECT_EQ(UpdateCheckAddress(unusable, "", ""), "") << unusable;
}

TEST(UpdateCheck, VersionsAreComparedByNumber)
{
    EXPECT_EQ(VersionNumbers("2.0.38"), (std::vector<long>{2, 0, 38}));
    EXPECT_EQ(VersionNumbers("10.1"), (std::vector<long>{10, 1}));
    // Refused: a single number, five parts, an empty part, any other character (a prefix, a
    // trailing space, a sign, markup) and a part too long to be a number.
    for (const char* notVersion : {"", "2", "2.0.38.1.5", "2..38", ".2.0", "2.0.", "v2.0.38", "2.0.38 ", "-2.0.1",
                                   "2.0.1234567890", "<html>error"})
        EXPECT_TRUE(VersionNumbers(notVersion).empty()) << notVersion;
    EXPECT_EQ(CompareVersions({2, 0, 38}, {2, 0, 38}), 0);
    EXPECT_EQ(CompareVersions({2, 0, 100}, {2, 0, 38}), 1);  // not by text: "100" < "38"
    EXPECT_EQ(CompareVersions({2, 0, 9}, {2, 0, 38}), -1);
    // Missing parts count as zero, and the first differing part decides, as {3} against {2, 9, 9}
    // shows.
    EXPECT_EQ(CompareVersions({2, 0}, {2, 0, 0}), 0);
    EXPECT_EQ(CompareVersions({3}, {2, 9, 9}), 1);
}

TEST(UpdateCheck, RepliesAreJudged)
{
    const struct {
        int status;
        const char* body;
        TUpdateAnswer answer;
        const char* version;
    } cases[] = {
        {200, "  2.0.38\r\n", TUpdateAnswer::NoUpdate, "2.0.38"},
        {200, "2.0.39", TUpdateAnswer::Update, "2.0.39"},
        {200, "\t2.1.0\n", TUpdateAnswer::Update, "2.1.0"},
        {200, "2.0.100", TUpdateAnswer::Update, "2.0.100"},
        {200, "2.0.37", TUpdateAnswer::NoUpdate, "2.0.37"},  // older: nothing to offer
        {200, "<html>error", TUpdateAnswer::Failed, ""},
        {200, "", TUpdateAnswer::Failed, ""},
        {200, "2.0.39<script>", TUpdateAnswer::Failed, ""},
        {404, "2.0.39", TUpdateAnswer::Failed, ""},
        {500, "2.0.38", TUpdateAnswer::Failed, ""},
        {0, "", TUpdateAnswer::Failed, ""},
    };
    // Only status 200 with a body that is a version once surrounding whitespace is trimmed is
    // judged. A newer version gives Update and an equal or older one NoUpdate; every failure
    // leaves the version empty.
    for (const auto& c : cases) {
        const TUpdateJudgement judged = JudgeUpdateReply(c.status, c.body, "2.0.38");
        EXPECT_EQ(judged.answer, c.answer) << c.status << " " << c.body;
        EXPECT_EQ(judged.version, c.version) << c.status << " " << c.body;
    }
}

}  // namespace
