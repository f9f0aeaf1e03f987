/*
 * Tests TSettingsText, a memo-like list of KEY=value lines, together with the Get/Put helpers and
 * the whole-record read and write built on it. A lookup upper-cases and trims the key, takes the
 * first matching line and stops at the first empty line. A missing key or a malformed number gives
 * the caller's default. Put replaces the first matching line anywhere in the text, or appends a
 * new one. The value tests cover the defaults of an empty text, the corrections made on read and
 * the fixed key order written on save.
 */
#include <gtest/gtest.h>

#include "desktop/store/Settings.h"
#include "desktop/store/SettingsText.h"

TEST(SettingsText, LookupRules)
{
    TSettingsText s("LEFT=10\r\nleft=99\r\nNAME= spaced \r\nLEFT=20\r\n\r\nSNAPTOGRID=48\r\n");
    EXPECT_EQ(GetSettingInt(s, "left", 0), 10);        // the key is upper-cased; first match wins
    EXPECT_EQ(GetSettingInt(s, "  Left ", 0), 10);     // and trimmed
    EXPECT_EQ(GetSettingStr(s, "Name", "x"), " spaced ");  // the value is not trimmed
    EXPECT_EQ(GetSettingInt(s, "Snaptogrid", 12), 12);  // hidden behind the empty line
    EXPECT_EQ(GetSettingStr(s, "Missing", "dflt"), "dflt");
    EXPECT_EQ(GetSettingInt(TSettingsText(), "Width", 1024), 1024);
}

TEST(SettingsText, LowerCaseKeyLineIsNotFoundAndSavingAppends)
{
    TSettingsText s("left=10");
    // Stored keys are compared as written, so the lower-case line never matches the upper-cased
    // lookup key and the default 0 comes back.
    EXPECT_EQ(GetSettingInt(s, "Left", 0), 0);
    PutSettingInt(s, "Left", 30);
    // Put finds no match either, so it appends a new line. Both the old line and the new one end
    // in CR LF in the output.
    EXPECT_EQ(s.Text(), "left=10\r\nLEFT=30\r\n");
    EXPECT_EQ(GetSettingInt(s, "Left", 0), 30);
}

TEST(SettingsText, PutReplacesEvenAHiddenLine)
{
    TSettingsText s("WIDTH=800\r\n\r\nSNAPTOGRID=48");
    PutSettingInt(s, "Snaptogrid", 96);
    // Put searches past the empty line that Get stops at, so the hidden line is replaced in place
    // rather than a second one appended.
    EXPECT_EQ(s.Text(), "WIDTH=800\r\n\r\nSNAPTOGRID=96\r\n");
    EXPECT_EQ(GetSettingInt(s, "Snaptogrid", 12), 12);  // still behind the empty line
    PutSettingStr(s, "Width", "1000");
    EXPECT_EQ(s.Lines().front(), "WIDTH=1000");
    PutSettingStr(s, "New", "v");
    EXPECT_EQ(s.Lines().back(), "NEW=v");  // appended after the empty line: unreadable
    EXPECT_EQ(GetSettingStr(s, "New", "none"), "none");
}

TEST(SettingsText, MalformedNumbersFallBackToTheDefault)
{
    // Accepted forms are an optional sign, leading spaces and hexadecimal with a $ or 0x prefix
    // ($1F is 31, 0x10 is 16). Trailing letters, inner spaces, an empty value, a lone sign or a
    // value beyond int range all give the default 99.
    const struct {
        const char* value;
        int expected;
    } cases[] = {{"12", 12}, {" 12", 12}, {"-7", -7}, {"+5", 5}, {"$1F", 31}, {"0x10", 16},
                 {"abc", 99}, {"12x", 99}, {"", 99}, {"1 2", 99}, {"99999999999", 99}, {"-", 99}};
    for (const auto& c : cases) {
        TSettingsText s(std::string("SNAPTOGRID=") + c.value);
        EXPECT_EQ(GetSettingInt(s, "Snaptogrid", 99), c.expected) << c.value;
    }
}

TEST(SettingsText, SplitsLinesAsAMemo)
{
    // LF, CR and CR LF each end a line, and the final CR LF adds no empty fourth line.
    TSettingsText s("A=1\nB=2\rC=3\r\n");
    ASSERT_EQ(s.Lines().size(), 3u);
    EXPECT_EQ(s.Lines()[2], "C=3");
}

TEST(SettingValues, DefaultsOfAnEmptyText)
{
    // The desktop size passed in does not drive the window size: Width and Height default to 1024
    // and 768 either way.
    const TSettingValues v = ReadSettingValues(TSettingsText(), 1920, 1080);
    EXPECT_EQ(v.Width, 1024);
    EXPECT_EQ(v.Height, 768);
    EXPECT_TRUE(v.First_Use);
    EXPECT_EQ(v.Cabinet_Last, 2);  // first use restores cabinet tab 2
    EXPECT_FALSE(v.HideFolder);    // folders toolbar off
    EXPECT_TRUE(v.CascadeDrop);    // cascading on
    EXPECT_FALSE(v.ShowImages);    // icons
    EXPECT_EQ(v.SnapStep, 12);
    EXPECT_TRUE(v.ConnectionPoints);
    EXPECT_EQ(v.SpillVideoDepth, 1);
    EXPECT_EQ(v.Main_Height, 400);
    EXPECT_EQ(v.Map_Width, 300);
    EXPECT_EQ(v.Windows_Default, 0);
}

TEST(SettingValues, ReadRules)
{
    TSettingsText s("LEFT=5000\r\nTOP=100\r\nWIDTH=3000\r\nCONNECTIONPOINTS=on\r\nFIRST_USE=False\r\n"
                    "CABINET_LAST=4\r\nCREATESHORTCUTS=3\r\nCREATESHORTCUTSLAST=0\r\nHIDEFOLDER=0\r\n");
    const TSettingValues v = ReadSettingValues(s, 1280, 1024);
    // LEFT=5000 lies beyond the 1280 wide desktop, so Left is reset to 0. TOP=100 fits and is
    // kept.
    EXPECT_EQ(v.Left, 0);      // beyond the desktop
    EXPECT_EQ(v.Top, 100);
    EXPECT_EQ(v.Width, 3000);  // the width is not clamped
    EXPECT_FALSE(v.ConnectionPoints);  // only "On" counts
    EXPECT_FALSE(v.First_Use);
    EXPECT_EQ(v.Cabinet_Last, 4);
    EXPECT_EQ(v.CreateShortcutsLast, 2);  // drop mode 3 gives the hint choice 2
    // HIDEFOLDER=0 reads as true, the inverse of the stored number, which matches the save below
    // that stores the option off as 1.
    EXPECT_TRUE(v.HideFolder);
}

TEST(SettingValues, SaveWritesEveryKeyInOrder)
{
    TSettingsText s;
    TSettingValues v;
    v.ConnectionPoints = false;
    v.Windows_Default = 3;
    WriteSettingValues(s, v);
    const char* keys[] = {"LEFT", "TOP", "WIDTH", "HEIGHT", "LASTPAGE", "FIRST_USE", "HIDEFOLDER", "CASCADEDROP",
                          "SHOWIMAGES", "CREATESHORTCUTS", "CREATESHORTCUTSLAST", "DESKTOP_LOCATION",
                          "DESKTOP_STYLE", "DESKTOP_LINECHOICE", "SNAPTOGRID", "CONNECTIONPOINTS",
                          "CABINET_LOCATION", "CABINET_STYLE", "SPILLVIDEODEPTH", "CABINET_LAST", "MAIN_HEIGHT",
                          "CABINET_WIDTH", "SPILL_WIDTH", "MAP_WIDTH", "BENCH_HEIGHT", "WINDOWS_DEFAULT",
                          "LAST_SPILL", "LAST_CABCONFIG"};
    // There is exactly one line per key in this order, and nothing else is written, even into an
    // empty text.
    ASSERT_EQ(s.Lines().size(), std::size(keys));
    for (size_t i = 0; i < std::size(keys); ++i)
        EXPECT_EQ(s.Lines()[i].substr(0, s.Lines()[i].find('=')), keys[i]);
    // Booleans are saved as words, First_Use as False and ConnectionPoints as Off, rather than as
    // numbers.
    EXPECT_EQ(GetSettingStr(s, "First_Use", ""), "False");
    EXPECT_EQ(GetSettingStr(s, "ConnectionPoints", ""), "Off");
    EXPECT_EQ(GetSettingInt(s, "HideFolder", -1), 1);  // option off is stored as 1
    // After the first save the cabinet tab comes from Cabinet_Last.
    EXPECT_FALSE(ReadSettingValues(s, 1920, 1080).First_Use);
}
