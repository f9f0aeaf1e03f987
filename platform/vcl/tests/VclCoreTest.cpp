/*
 * Checks small runtime helpers: rounding and integer division, BGR color packing, day-count date
 * values and their formatting, trimming and joining strings, and the dialog service. The dialog
 * tests put a test double behind the free functions MessageDlg, ShowMessage, InputBox and
 * Dialogs(), queue the answers it hands back and then read what was shown. RecordingDialogs takes
 * over the service while it lives and gives back the one it replaced. ScriptedDialogs is installed
 * and removed by hand with SetDialogs, and it writes what it shows to a log file.
 */
#include <gtest/gtest.h>

#include "platform/vcl/Colors.h"
#include "platform/vcl/DateTime.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Numbers.h"

using namespace platform::vcl;

TEST(Numbers, RoundTakesHalvesToEven)
{
    const struct {
        double in;
        // Expected result of Round for the input beside it.
        int out;
    } cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {-0.5, 0}, {-1.5, -2}, {2.4999, 2}, {2.5001, 3}, {7.0, 7}};
    for (const auto& c : cases)
        EXPECT_EQ(Round(c.in), c.out) << c.in;
    // Trunc drops the fraction toward zero, so -2.9 gives -2, not -3.
    EXPECT_EQ(Trunc(2.9), 2);
    EXPECT_EQ(Trunc(-2.9), -2);
    // IntDiv also truncates toward zero: -7 / 2 is -3.5, which gives -3 rather than -4.
    EXPECT_EQ(IntDiv(-7, 2), -3);
}

// A color keeps red in the low byte and blue in the third byte, so 0x00332211 holds r 0x11, g 0x22
// and b 0x33.
TEST(Colors, StoredAsBgr)
{
    const Rgb c = ColorToRgb(0x00332211);
    EXPECT_EQ(c.r, 0x11);
    EXPECT_EQ(c.g, 0x22);
    EXPECT_EQ(c.b, 0x33);
    EXPECT_EQ(RgbToColor(0x11, 0x22, 0x33), 0x00332211);
    // Full red and full blue with no green pack to the named constant clFuchsia.
    EXPECT_EQ(RgbToColor(255, 0, 255), clFuchsia);
}

// A date value counts whole days from the zero date, and the time of day is its fraction.
TEST(DateTime, DaysSince1899)
{
    EXPECT_DOUBLE_EQ(EncodeDateTime(1899, 12, 30), 0.0);
    EXPECT_DOUBLE_EQ(EncodeDateTime(1900, 1, 1), 2.0);
    EXPECT_DOUBLE_EQ(EncodeDateTime(1970, 1, 1), 25569.0);
    // Six hours is a quarter of a day, which gives the .25 fraction.
    EXPECT_DOUBLE_EQ(EncodeDateTime(2026, 12, 14, 6, 0, 0), 46370.25);
    // A leap day one step short of midnight, with milliseconds, must decode to exactly the same
    // parts.
    const auto p = DecodeDateTime(EncodeDateTime(2004, 2, 29, 23, 59, 58, 999));
    EXPECT_EQ(p.year, 2004);
    EXPECT_EQ(p.month, 2);
    EXPECT_EQ(p.day, 29);
    EXPECT_EQ(p.hour, 23);
    EXPECT_EQ(p.minute, 59);
    EXPECT_EQ(p.second, 58);
    EXPECT_EQ(p.millisecond, 999);
    EXPECT_EQ(FormatDateTime("yyyy-mm-dd hh:nn:ss", EncodeDateTime(2003, 4, 5, 6, 7, 8)), "2003-04-05 06:07:08");
    // Text outside the date letters, such as the brackets and the trailing blank, is copied as it
    // is.
    EXPECT_EQ(FormatDateTime("[hh:nn:ss] ", EncodeDateTime(2003, 4, 5, 16, 7, 8)), "[16:07:08] ");
    // yy gives the last two digits of the year, and zzz gives the milliseconds padded to three
    // digits.
    EXPECT_EQ(FormatDateTime("dd.mm.yy zzz", EncodeDateTime(2003, 4, 5, 16, 7, 8, 9)), "05.04.03 009");
    // A one-digit year is padded to four digits.
    EXPECT_EQ(FormatDateTime("yyyy-mm-dd", EncodeDateTime(1, 1, 1)), "0001-01-01");
    // Local time round trip through time_t.
    const TDateTime t = EncodeDateTime(2020, 6, 15, 12, 30, 0);
    // Converting to time_t and back must return the same value for a whole-second local time.
    EXPECT_DOUBLE_EQ(FromTimeT(ToTimeT(t)), t);
}

TEST(Dialogs, RecordingDoubleCapturesAndAnswers)
{
    RecordingDialogs dialogs;
    dialogs.QueueAnswer(Answer::No);
    EXPECT_EQ(MessageDlg("Copy the file?", Icon::Question, Buttons::YesNoCancel), Answer::No);
    // With no queued answer, the double answers with the first button of the set, which is Yes for
    // YesNoCancel.
    EXPECT_EQ(MessageDlg("again?", Icon::Question, Buttons::YesNoCancel), Answer::Yes);  // queue empty: first button
    ShowMessage("line one\rline two");
    EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{"Copy the file?", "again?", "line one\rline two"}));
    EXPECT_EQ(dialogs.last(), "line one\rline two");

    dialogs.QueueInput("New name");
    EXPECT_EQ(InputBox("Rename", "Name", "Old"), "New name");
    // With no queued input, InputBox reports a cancel by returning an empty optional.
    EXPECT_FALSE(InputBox("Rename", "Name", "Old").has_value());
    ASSERT_EQ(dialogs.inputs().size(), 2u);
    // Each request is recorded, and its value is the default text the caller offered.
    EXPECT_EQ(dialogs.inputs()[0].value, "Old");
}

// A message shown without waiting is recorded among the texts and the notices with Ok alone, and
// it leaves the queued answer for the next MessageDlg.
TEST(Dialogs, AMessageShownWithoutWaitingTakesNoAnswer)
{
    RecordingDialogs dialogs;
    dialogs.QueueAnswer(Answer::No);
    ShowMessageWithoutWaiting("File: a\rCould not put this Tile on the Bench");
    EXPECT_EQ(MessageDlg("Copy?", Icon::Question, Buttons::YesNoCancel), Answer::No);
    EXPECT_EQ(dialogs.texts(), (std::vector<std::string>{"File: a\rCould not put this Tile on the Bench", "Copy?"}));
    EXPECT_EQ(dialogs.notices(), std::vector<std::string>{"File: a\rCould not put this Tile on the Bench"});
    EXPECT_EQ(dialogs.messages()[0].buttons, Buttons::Ok);
    // clear() empties the notices as well.
    dialogs.clear();
    EXPECT_TRUE(dialogs.notices().empty());
}

// ChooseFiles hands back a queued list whole, a single queued file as a list of one, and nothing
// when the queue is empty, and it records every request.
TEST(Dialogs, SeveralFilesComeFromAQueuedListOrOneQueuedFile)
{
    RecordingDialogs dialogs;
    FileRequest request;
    request.caption = "Pick";
    dialogs.QueueFile("/a/one.txt");
    EXPECT_EQ(Dialogs().ChooseFiles(request), (std::vector<std::string>{"/a/one.txt"}));
    dialogs.QueueFiles(std::vector<std::string>{"/a/x", "/a/y"});
    EXPECT_EQ(Dialogs().ChooseFiles(request), (std::vector<std::string>{"/a/x", "/a/y"}));
    EXPECT_FALSE(Dialogs().ChooseFiles(request).has_value());  // nothing queued: cancelled
    EXPECT_EQ(dialogs.files().size(), 3u);
}

// Nested doubles restore in reverse order, so the outer one sees only what was shown after the
// inner one went away.
TEST(Dialogs, RecordingDoubleRestoresThePreviousService)
{
    DialogService* before = &Dialogs();
    {
        RecordingDialogs outer;
        {
            RecordingDialogs inner;
            ShowMessage("inner");
            EXPECT_EQ(inner.messages().size(), 1u);
        }
        ShowMessage("outer");
        EXPECT_EQ(outer.texts(), std::vector<std::string>{"outer"});
    }
    EXPECT_EQ(&Dialogs(), before);
}

#include "platform/vcl/ScriptedDialogs.h"
#include "tests/support/TestSupport.h"

TEST(ScriptedDialogs, LogsEachMessageOnOneLineAndAnswersInTurn)
{
    kelvo::test::TempDir dir;
    const auto log = dir / "dialogs.log";
    // ParseAnswers ignores case, and it drops any entry it cannot read, so " bogus" is skipped and
    // leaves No and Cancel.
    ScriptedDialogs dialogs(log.string(), ScriptedDialogs::ParseAnswers("No, bogus,cancel"));
    DialogService* previous = SetDialogs(&dialogs);
    EXPECT_EQ(MessageDlg("Copy?\rReally", Icon::Question, Buttons::YesNoCancel), Answer::No);
    EXPECT_EQ(MessageDlg("Again?", Icon::Question, Buttons::YesNoCancel), Answer::Cancel);  // " bogus" is skipped
    // Once the list is used up, the answer is the first button, which is Ok here.
    EXPECT_EQ(MessageDlg("Third", Icon::Question, Buttons::OkCancel), Answer::Ok);      // list used up
    EXPECT_FALSE(InputBox("Rename Tile", "Tile name", "x").has_value());
    SetDialogs(previous);
    // Each text goes on its own line, with a carriage return written as backslash and r, and an
    // input request is logged with its caption and prompt.
    EXPECT_EQ(kelvo::test::ReadFile(log), "Copy?\\rReally\nAgain?\nThird\ninput: Rename Tile: Tile name\n");

    // A message shown without waiting is logged and takes no answer.
    ScriptedDialogs later(log.string(), ScriptedDialogs::ParseAnswers("no"));
    previous = SetDialogs(&later);
    ShowMessageWithoutWaiting("Could not\rput");
    EXPECT_EQ(MessageDlg("Copy?", Icon::Question, Buttons::YesNoCancel), Answer::No);
    SetDialogs(previous);
    EXPECT_EQ(kelvo::test::ReadFile(log),
              "Copy?\\rReally\nAgain?\nThird\ninput: Rename Tile: Tile name\nCould not\\rput\nCopy?\n");
}

TEST(ScriptedDialogs, TheHeldMessageIsLoggedThenShownWhereTheProgramShowsIt)
{
    kelvo::test::TempDir dir;
    const auto log = dir / "dialogs.log";
    RecordingDialogs shown;  // where the program shows its messages
    shown.QueueAnswer(Answer::Cancel);
    ScriptedDialogs dialogs(log.string(), ScriptedDialogs::ParseAnswers("yes,yes"));
    dialogs.SetShownBy(&shown);
    // Held message 2, the second one shown, goes to the service given by SetShownBy and takes its
    // answer from there, so the list still has its second Yes left for Third.
    dialogs.HoldMessage(2);
    DialogService* previous = SetDialogs(&dialogs);
    EXPECT_EQ(MessageDlg("First", Icon::Question, Buttons::YesNoCancel), Answer::Yes);
    // Held: answered where it is shown, taking no answer from the list.
    EXPECT_EQ(MessageDlg("Second", Icon::Question, Buttons::YesNoCancel), Answer::Cancel);
    EXPECT_EQ(MessageDlg("Third", Icon::Question, Buttons::YesNoCancel), Answer::Yes);
    SetDialogs(previous);
    EXPECT_EQ(kelvo::test::ReadFile(log), "First\nSecond\nThird\n");
    // Only the held message reaches the service that shows it, and the log still holds all three.
    EXPECT_EQ(shown.texts(), std::vector<std::string>{"Second"});
}

#include "platform/vcl/StrUtils.h"

TEST(StrUtils, TrimAndJoin)
{
    // Blanks, tabs, carriage returns and line feeds are all trimmed.
    EXPECT_EQ(Trim(" \t a b \r\n"), "a b");
    EXPECT_EQ(TrimLeft("  a "), "a ");
    EXPECT_EQ(TrimRight("  a "), "  a");
    EXPECT_EQ(Trim(""), "");
    // Parts are joined with single blanks, and the blanks inside a part are kept.
    EXPECT_EQ(JoinWithBlanks({"|/a b", "c^12"}), "|/a b c^12");
    EXPECT_EQ(JoinWithBlanks({}), "");
}
