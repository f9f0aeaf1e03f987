// The web recorder of the Internet Manager view with a browser of the test's
// own: recording rows as the browser's page changes, the buttons and menu
// items that drive it, saving, opening and deleting browse sessions in a temp
// start folder, editing titles and opening recorded addresses.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QTabWidget>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "desktop/store/tests/DesktopFixture.h"
#include "desktop/store/WebSessions.h"
#include "desktop/ui/tests/IOPageHost.h"
#include "desktop/ui/views/IOPage.h"
#include "desktop/ui/webrecorder/IO_form.h"
#include "desktop/ui/webrecorder/RecordGrid.h"
#include "platform/shell/Starter.h"
#include "platform/vcl/Dialogs.h"
#include "tests/support/FailingOpener.h"
#include "tests/support/TestSupport.h"
#include "tests/support/Wait.h"

namespace fs = std::filesystem;
using kelvo::test::ReadFile;
using kelvo::test::WriteFile;
using platform::vcl::Answer;

namespace {

// The message expected when recording is started, or stopped, with no browser available.
constexpr const char* kNoBrowser =
    "The Kelvo can not locate Windows Internet Explorer. This software is required for Internet Recording.";

// A browser whose page the test sets.
class TFakeBrowser : public TEmbeddedBrowser {
public:
    using TEmbeddedBrowser::TEmbeddedBrowser;
    // The recorder writes this number into each row's field column, which is why recorded rows
    // show "4242". The tests set it to 0 to make the browser count as gone.
    quint64 AddressField() const override { return field; }
    std::string WindowText() const override { return text; }
    // While failing is set, reading the address throws. One test uses this to show that the poll
    // timer survives a poll that throws.
    std::string Address() const override
    {
        if (failing)
            throw std::runtime_error("the browser went away");
        return address;
    }
    // Only stores the target, so Address reads it back afterwards.
    void Navigate(const QString& to) override { address = to.toStdString(); }
    // Shows a page with its title as the browser's window shows it.
    void Show(const std::string& title, const std::string& to)
    {
        // The suffix makes the window text look like a page title followed by a separator. The
        // recorder keeps the text before the first separator, so Show("A", ...) records the title
        // "A".
        text = title + " - Fake Browser";
        address = to;
    }

    // The defaults are a nonzero field, a window text without a separator, and an empty address.
    quint64 field = 4242;
    std::string text = "Fake Browser";
    std::string address;
    bool failing = false;
};

// Builds one row line the way a session file stores it: each of the kRecordColumns cells followed
// by "<ln>", with missing cells left empty. For example, Cells({}) is "<ln>" repeated
// kRecordColumns times, the line of the hidden row 0.
std::string Cells(const std::vector<std::string>& first)
{
    std::string line;
    for (int col = 0; col < kRecordColumns; ++col)
        line += (col < static_cast<int>(first.size()) ? first[col] : std::string()) + "<ln>";
    return line;
}

}  // namespace

class WebRecorder : public testing::Test {
protected:
    void SetUp() override
    {
        // The host is made wide enough for all three visible grid columns to fit without a
        // horizontal scroll bar. The pointer test checks this.
        host_.resize(1200, 500);
        // The factory is called while the page is built, and it keeps a pointer to the browser it
        // makes. The assertion proves that the factory actually ran.
        page_ = HostIOPage(host_, desk_.Desk(), folder_, [this](QWidget* parent) {
            browser_ = new TFakeBrowser(parent);
            return browser_;
        });
        ASSERT_NE(browser_, nullptr);
    }

    TIO_form& Form() { return page_->Recorder(); }
    TRecordGrid& Grid() { return *Form().RecordGrid; }
    std::string Cell(int col, int row) { return Grid().Cells(col, row).toStdString(); }
    // Every session is stored as <name>.htm in folder_.
    fs::path File(const std::string& name) { return fs::path(folder_) / (name + ".htm"); }

    void Click(QToolButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
    // Polls with the browser on a page (the poll timer's handler).
    void Visit(const std::string& title, const std::string& address)
    {
        browser_->Show(title, address);
        // Calls the timer's handler directly, so a poll happens at once instead of after the
        // timer's 1000 ms.
        Form().IO_record_TimerTimer();
    }
    void StartRecording()
    {
        Click(page_->btn_record_start);
        ASSERT_TRUE(Form().Recording());
    }
    // Records pages A and B and saves them as a session of that name.
    void RecordAndSave(const std::string& name)
    {
        StartRecording();
        Visit("A", "http://a.test/");
        Visit("B", "https://b.test/x?y=1");
        dialogs_.QueueInput(name);
        page_->Save1->trigger();
    }
    QPoint CellCentre(int col, int row) { return Grid().CellRect(col, row).center(); }
    // Reads each action's data rather than its text. The data is what holds the session name.
    std::vector<std::string> PopupNames()
    {
        std::vector<std::string> names;
        for (QAction* item : page_->IO2->actions())
            names.push_back(item->data().toString().toStdString());
        return names;
    }

    kelvo::test::TempDir dir_;
    // folder_ is derived from the temp dir. The name-check test makes sure no session file lands
    // in the temp dir itself.
    std::string folder_ = SessionFolder(dir_.str());
    // Collects the messages and input requests raised by the code under test. Queued inputs and
    // answers are handed out in the order they were queued, and an empty texts() means no message
    // was shown.
    platform::vcl::RecordingDialogs dialogs_;
    // Records every document handed to the shell for opening.
    platform::shell::RecordingStarter starter_;
    TDesktopFixture desk_;  // outlives the view it is handed to
    QWidget host_;
    views::TIOPage* page_ = nullptr;
    TFakeBrowser* browser_ = nullptr;
};

TEST_F(WebRecorder, StartAndStopSwitchTheButtonsTheMenuItemAndThePollTimer)
{
    EXPECT_EQ(Form().windowTitle(), "Web recorder 1.0");
    EXPECT_TRUE(page_->btn_record_start->isVisible());
    EXPECT_FALSE(page_->btn_record_stop->isVisible());
    Click(page_->btn_record_start);
    EXPECT_TRUE(Form().IO_record_Timer->isActive());
    // Recording polls the browser once every 1000 ms.
    EXPECT_EQ(Form().IO_record_Timer->interval(), 1000);
    EXPECT_EQ(Form()._notebook->currentWidget(), Form().Work);
    EXPECT_EQ(page_->Record1->text(), "Stop Recording");
    EXPECT_FALSE(page_->btn_record_start->isVisible());
    EXPECT_TRUE(page_->btn_record_stop->isVisible());
    // When a recording is running, the menu item Record1 stops it, the same as the stop button.
    page_->Record1->trigger();
    EXPECT_FALSE(Form().IO_record_Timer->isActive());
    EXPECT_EQ(page_->Record1->text(), "Start Recording");
    EXPECT_TRUE(page_->btn_record_start->isVisible());
    Click(page_->btn_record_start);
    Click(page_->btn_record_stop);
    EXPECT_FALSE(Form().Recording());
    // Clearing stops a recording and puts the commands back to their start.
    Click(page_->btn_record_start);
    Click(page_->btn_clear);
    EXPECT_FALSE(Form().IO_record_Timer->isActive());
    EXPECT_EQ(page_->Record1->text(), "Start Recording");
    EXPECT_TRUE(dialogs_.texts().empty());
}

// A poll adds a row only when both the title and the address differ from the last row. The first
// poll is compared with the hidden, empty row 0. So in "only the address changed", the second poll
// keeps the title "A" and adds nothing.
TEST_F(WebRecorder, ARowIsAddedWhenTheTitleAndTheAddressHaveBothChanged)
{
    using Page = std::pair<std::string, std::string>;  // window text, address
    const struct {
        const char* what;
        std::vector<Page> pages;
        std::vector<Page> rows;  // title, address
    } cases[] = {
        {"pages A, A, B",
         {{"A - Fake Browser", "http://a.test/"}, {"A - Fake Browser", "http://a.test/"},
          {"B - Fake Browser", "http://b.test/"}},
         {{"A", "http://a.test/"}, {"B", "http://b.test/"}}},
        {"only the address changed",
         {{"A - Fake Browser", "http://a.test/"}, {"A - Fake Browser", "http://a.test/2"}},
         {{"A", "http://a.test/"}}},
        {"only the title changed",
         {{"A - Fake Browser", "http://a.test/"}, {"A2 - Fake Browser", "http://a.test/"}},
         {{"A", "http://a.test/"}}},
        {"a title without the separator is empty",
         {{"A - Fake Browser", "http://a.test/"}, {"Untitled", "http://c.test/"}},
         {{"A", "http://a.test/"}, {"", "http://c.test/"}}},
        {"an empty title first is no change from the hidden row", {{"Untitled", "http://c.test/"}}, {}},
        {"the title ends at the first separator", {{"News - Site - Fake Browser", " http://n.test/ "}},
         {{"News", "http://n.test/"}}},
    };
    for (const auto& c : cases) {
        // Clearing before each case empties the rows, which also resets the last row the next poll
        // is compared with.
        Click(page_->btn_clear);
        Click(page_->btn_record_start);
        for (const auto& [text, address] : c.pages) {
            browser_->text = text;
            browser_->address = address;
            Form().IO_record_TimerTimer();
            EXPECT_TRUE(Form().IO_record_Timer->isActive()) << c.what;
        }
        ASSERT_EQ(Form().RecordedRowCount(), static_cast<int>(c.rows.size())) << c.what;
        for (int row = 1; row <= Form().RecordedRowCount(); ++row) {
            // Every row carries the browser's field number and an empty label, since no case
            // renames the session.
            EXPECT_EQ(Cell(rcField, row), "4242") << c.what;
            EXPECT_EQ(Cell(rcLabel, row), "") << c.what;
            EXPECT_EQ(Cell(rcTitle, row), c.rows[row - 1].first) << c.what;
            EXPECT_EQ(Cell(rcAddress, row), c.rows[row - 1].second) << c.what;
        }
    }
    // Row 0 is kept in the grid only for comparison and is drawn with zero height.
    EXPECT_EQ(Grid().RowHeights(0), 0);
}

TEST_F(WebRecorder, ThePollTimerRunsAgainWhateverHappensInAPoll)
{
    StartRecording();
    browser_->field = 0;  // the browser is gone
    Form().IO_record_TimerTimer();
    EXPECT_TRUE(Form().IO_record_Timer->isActive());
    browser_->field = 4242;
    browser_->failing = true;
    // The exception from Address leaves the handler, yet the timer is still active afterwards and
    // no row is recorded.
    EXPECT_THROW(Form().IO_record_TimerTimer(), std::runtime_error);
    EXPECT_TRUE(Form().IO_record_Timer->isActive());
    EXPECT_EQ(Form().RecordedRowCount(), 0);
    // A poll of a stopped recording leaves the timer stopped.
    browser_->failing = false;
    Click(page_->btn_record_stop);
    // A poll after stopping records nothing and does not start the timer again.
    Visit("A", "http://a.test/");
    EXPECT_FALSE(Form().IO_record_Timer->isActive());
}

TEST_F(WebRecorder, WithoutABrowserRecordingDoesNotStart)
{
    // A page built without a browser factory. Its command area and menus are built on the page
    // itself, and it is shown so that the visibility check means something.
    views::TIOPage bare(desk_.Desk());
    bare.BuildCommandArea(&bare);
    bare.BuildMenus(&bare);
    bare.show();
    QTest::mouseClick(bare.btn_record_start, Qt::LeftButton);
    EXPECT_EQ(dialogs_.texts(), std::vector<std::string>{kNoBrowser});
    EXPECT_FALSE(bare.Recorder().Recording());
    EXPECT_TRUE(bare.btn_record_start->isVisible());
    EXPECT_EQ(bare.Record1->text(), "Start Recording");

    // A recording whose browser has gone can still be stopped.
    StartRecording();
    browser_->field = 0;
    dialogs_.clear();
    page_->Record1->trigger();
    EXPECT_EQ(dialogs_.texts(), std::vector<std::string>{kNoBrowser});
    EXPECT_FALSE(Form().Recording());
}

TEST_F(WebRecorder, SavingWithoutRowsSaysSoAndWritesNothing)
{
    // The button and the menu item each show the same message. No name is asked for and no file is
    // written.
    Click(page_->btn_save);
    page_->Save1->trigger();
    EXPECT_EQ(dialogs_.texts(), (std::vector<std::string>{"No URLs visited. No information to save.",
                                                          "No URLs visited. No information to save."}));
    EXPECT_TRUE(dialogs_.inputs().empty());
    EXPECT_TRUE(fs::is_empty(folder_));
}

TEST_F(WebRecorder, SavingWritesTheSessionFileLineByLineAndListsIt)
{
    RecordAndSave("s1");
    ASSERT_EQ(dialogs_.inputs().size(), 1u);
    EXPECT_EQ(dialogs_.inputs()[0].caption, "Save Browse Session");
    EXPECT_EQ(dialogs_.inputs()[0].prompt, "Please enter a name for your Browse Session");
    // With no session opened, the name prompt starts empty. Compare the opening test, where the
    // opened name "s1" is offered.
    EXPECT_EQ(dialogs_.inputs()[0].value, "");
    const std::string text = ReadFile(File("s1"));
    // The expected file starts with the header lines, today's short date, and the Kelvoinfo line.
    // Then comes one line per row, beginning with the hidden empty row 0, followed by the HTML
    // part.
    const std::string head = "<!--//\nwebRec=True\nInKelvo=False\n" + TodayShortDate() + "\nKelvoinfo=None\n" +
                             Cells({}) + "\n" + Cells({"4242", "", "A", "http://a.test/"}) + "\n" +
                             Cells({"4242", "", "B", "https://b.test/x?y=1"}) +
                             "\n//-->\n<html><title></title>\n<body topmargin=0 leftmargin=0><center>\n";
    EXPECT_EQ(text.substr(0, head.size()), head);
    // The HTML part holds the label in button1's value, which is empty here because the session
    // was never renamed.
    EXPECT_NE(text.find("name=\"button1\" value=\"\"></td>\n"), std::string::npos);
    EXPECT_EQ(Form().ListBox->count(), 1);
    EXPECT_EQ(Form().ListBox->item(0)->text(), "s1");
    EXPECT_EQ(PopupNames(), std::vector<std::string>{"s1"});
    EXPECT_TRUE(dialogs_.texts().empty());
}

TEST_F(WebRecorder, ASavedSessionOpensAgainWithTheSameRows)
{
    RecordAndSave("s1");
    // The rows are kept so that both ways of opening can be compared with what was saved.
    const std::vector<TRecordRow> saved = Form().RecordedRows();
    Click(page_->btn_clear);
    EXPECT_EQ(Form().RecordedRowCount(), 0);

    // From the session list of the page "Open", by a double click.
    Click(page_->btn_open);
    ASSERT_EQ(Form()._notebook->currentWidget(), Form().Open);
    QListWidget* list = Form().ListBox;
    ASSERT_EQ(list->count(), 1);
    const QPoint at = list->visualItemRect(list->item(0)).center();
    // A single click selects the entry before the double click opens it.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(Form()._notebook->currentWidget(), Form().Work);
    EXPECT_EQ(Form().RecordedRows(), saved);
    EXPECT_EQ(Form().CurrentSessionName, "s1");
    EXPECT_FALSE(Form().Recording());

    // From the popup of saved sessions; the next save offers the name.
    bool switched = false;
    QObject::connect(page_, &views::TIOPage::SwitchViewRequested, page_,
            [&switched](ViewId view) { switched = view == ViewId::InternetManager; });
    Click(page_->btn_clear);
    // Moves away from the Work page so that the popup entry has to bring it back.
    Form().ShowPage(TIO_form::TPage::Default);
    ASSERT_EQ(page_->IO2->actions().size(), 1);
    page_->IO2->actions()[0]->trigger();
    EXPECT_TRUE(switched);
    EXPECT_EQ(Form()._notebook->currentWidget(), Form().Work);
    EXPECT_EQ(Form().RecordedRows(), saved);
    // Cancels the name prompt. All this checks is that the opened name "s1" is offered as the
    // default.
    dialogs_.QueueInput(std::nullopt);
    page_->Save1->trigger();
    EXPECT_EQ(dialogs_.inputs().back().value, "s1");
}

TEST_F(WebRecorder, TextsThatWouldBreakARowComeBackUnchanged)
{
    StartRecording();
    // The title holds the row separator and a backslash, and the address holds the separator, so
    // these cells would break a plain row line.
    Visit("a <ln> b \\l", "http://a.test/<ln>");
    Visit("B", "http://b.test/");
    // A newline is written straight into a title cell, because polling alone cannot record one.
    Grid().SetCells(rcTitle, 2, "two\nlines");
    dialogs_.QueueInput("odd");
    Click(page_->btn_save);
    const std::vector<TRecordRow> saved = Form().RecordedRows();
    // Cells like these make the save mark the file as escaped. Reading it back restores them
    // exactly.
    EXPECT_NE(ReadFile(File("odd")).find("\nKelvoinfo=Escaped\n"), std::string::npos);
    Click(page_->btn_clear);
    Form().OpenSession("odd");
    ASSERT_EQ(Form().RecordedRowCount(), 2);
    EXPECT_EQ(Cell(rcTitle, 1), "a <ln> b \\l");
    EXPECT_EQ(Cell(rcAddress, 1), "http://a.test/<ln>");
    EXPECT_EQ(Form().RecordedRows(), saved);
}

// Each case leaves the old s1.htm untouched and shows the given number of messages. The folder
// keeps s1.htm as its only entry, and nothing is written into the temp dir above it.
TEST_F(WebRecorder, ANameIsAskedForAndCheckedBeforeAnythingIsWritten)
{
    fs::create_directories(folder_);
    WriteFile(File("s1"), "old bytes\r\n");
    const struct {
        const char* what;
        std::optional<std::string> name;
        std::vector<Answer> answers;
        std::string s1;        // s1.htm afterwards
        std::size_t messages;  // messages shown
    } cases[] = {
        {"cancel", std::nullopt, {}, "old bytes\r\n", 0},
        {"empty", "  ", {}, "old bytes\r\n", 0},
        {"no to overwrite", "s1", {Answer::No}, "old bytes\r\n", 1},
        {"a path", "../s1", {}, "old bytes\r\n", 1},
        {"a folder", "a/b", {}, "old bytes\r\n", 1},
        {"dot dot", "..", {}, "old bytes\r\n", 1},
        {"a control character", "s\t1", {}, "old bytes\r\n", 1},
    };
    StartRecording();
    Visit("A", "http://a.test/");
    for (const auto& c : cases) {
        dialogs_.clear();
        dialogs_.QueueInput(c.name);
        for (Answer answer : c.answers)
            dialogs_.QueueAnswer(answer);
        Click(page_->btn_save);
        EXPECT_EQ(ReadFile(File("s1")), c.s1) << c.what;
        EXPECT_EQ(dialogs_.texts().size(), c.messages) << c.what;
        // Together with the next check, this proves the folder holds s1.htm and nothing else.
        EXPECT_EQ(fs::directory_iterator(folder_)->path().filename(), "s1.htm") << c.what;
        EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1) << c.what;
        EXPECT_FALSE(fs::exists(fs::path(dir_.str()) / "s1.htm")) << c.what;
    }
    dialogs_.clear();
    dialogs_.QueueInput("s1");
    // Answering Yes overwrites the file, so it then reads back as the recorded rows.
    dialogs_.QueueAnswer(Answer::Yes);
    Click(page_->btn_save);
    EXPECT_EQ(dialogs_.texts(), std::vector<std::string>{"Browser Session already exists, overwrite?"});
    EXPECT_EQ(dialogs_.messages()[0].buttons, platform::vcl::Buttons::YesNo);
    EXPECT_EQ(ReadSessionFile(File("s1").string()).Rows, Form().RecordedRows());
}

TEST_F(WebRecorder, OnlyRecordingFilesOpenAndOnlyLowerCaseHtmFilesAreListed)
{
    RecordAndSave("good");
    fs::create_directories(folder_);
    // A file marked webRec=False is still listed, because only the extension decides the listing,
    // but opening it is refused.
    WriteFile(File("page"), "<!--//\nwebRec=False\n");
    // This file holds a valid session but is not listed, because its extension is upper-case.
    WriteFile(fs::path(folder_) / "X.HTM", SessionFileText({}, "", "d"));
    page_->Open2->trigger();
    std::vector<std::string> listed;
    for (int i = 0; i < Form().ListBox->count(); ++i)
        listed.push_back(Form().ListBox->item(i)->text().toStdString());
    EXPECT_EQ(listed, (std::vector<std::string>{"good", "page"}));
    EXPECT_EQ(PopupNames(), (std::vector<std::string>{"page", "good"}));  // the popup lists them in reverse

    const std::vector<TRecordRow> before = Form().RecordedRows();
    Form().OpenSession("page");
    EXPECT_EQ(dialogs_.last(), "This is not a valid web Recording file. Please select another file.");
    EXPECT_EQ(Form().RecordedRows(), before);
    // A session with no file gives a message, and the rows stay as they were.
    Form().OpenSession("gone");
    EXPECT_NE(dialogs_.last().find("cannot be opened"), std::string::npos);
    EXPECT_EQ(Form().RecordedRows(), before);
}

TEST_F(WebRecorder, DeletingASessionRemovesItsFileAndItsEntries)
{
    RecordAndSave("one");
    dialogs_.QueueInput("two");
    Click(page_->btn_save);
    // Delete stays disabled until the Open page is shown.
    EXPECT_FALSE(page_->btn_delete->isEnabled());
    Click(page_->btn_open);
    EXPECT_TRUE(page_->btn_delete->isEnabled());
    EXPECT_TRUE(page_->DeleteSession1->isEnabled());
    // Nothing selected: nothing deleted.
    Form().ListBox->clearSelection();
    // With no entry selected, pressing delete removes nothing.
    Click(page_->btn_delete);
    EXPECT_TRUE(fs::exists(File("one")));
    QListWidget* list = Form().ListBox;
    // Selects the first entry, "one", which is then deleted.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    Click(page_->btn_delete);
    EXPECT_FALSE(fs::exists(File("one")));
    EXPECT_EQ(PopupNames(), std::vector<std::string>{"two"});
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    // The menu item deletes the selected entry just as the button does.
    page_->DeleteSession1->trigger();
    EXPECT_FALSE(fs::exists(File("two")));
    EXPECT_EQ(list->count(), 0);
    // Once the list is empty, both delete commands are disabled.
    EXPECT_FALSE(page_->btn_delete->isEnabled());
    EXPECT_FALSE(page_->DeleteSession1->isEnabled());
    Click(page_->btn_record_start);  // another page: delete stays off
    EXPECT_FALSE(page_->btn_delete->isEnabled());
    EXPECT_TRUE(dialogs_.texts().empty());
}

TEST_F(WebRecorder, RenamingTheSessionRelabelsItsRowsAndItsPage)
{
    StartRecording();
    Visit("A", "http://a.test/");
    // The action is not visible, but it can still be triggered.
    ASSERT_FALSE(page_->RenameSession->isVisible());
    dialogs_.QueueInput("Trip");
    page_->RenameSession->trigger();
    EXPECT_EQ(dialogs_.inputs()[0].caption, "Rename");
    // The prompt ends after "for " because the session has no name yet.
    EXPECT_EQ(dialogs_.inputs()[0].prompt, "Rename the browser session for ");
    EXPECT_EQ(Cell(rcLabel, 1), "Trip");
    Visit("B", "http://b.test/");
    // The label also goes onto rows recorded after the rename.
    EXPECT_EQ(Cell(rcLabel, 2), "Trip");
    dialogs_.QueueInput(std::nullopt);  // cancel keeps the label
    page_->RenameSession->trigger();
    EXPECT_EQ(Form().BrowseSessionLabel, "Trip");
    // Quotes and angle brackets are written as HTML entities in the saved file but stay raw in the
    // grid.
    dialogs_.QueueInput("x\"<y>");
    page_->RenameSession->trigger();
    dialogs_.QueueInput("r");
    Click(page_->btn_save);
    const std::string text = ReadFile(File("r"));
    EXPECT_NE(text.find("value=\"x&quot;&lt;y&gt;\"></td>"), std::string::npos);
    EXPECT_EQ(Cell(rcLabel, 1), "x\"<y>");
}

TEST_F(WebRecorder, APressOnATitleEditsItAndAnEmptyTitleKeepsTheOldOne)
{
    StartRecording();
    Visit("A", "http://a.test/");
    Visit("B", "http://b.test/");
    QTest::mouseClick(Grid().viewport(), Qt::LeftButton, {}, CellCentre(rcTitle, 1));
    ASSERT_TRUE(Grid().IsEditing());
    // Tag holds the row of the last press, here row 1.
    EXPECT_EQ(Grid().Tag(), 1);
    QLineEdit* editor = Grid().Editor();
    EXPECT_EQ(editor->text(), "A");
    editor->selectAll();
    QTest::keyClicks(editor, "Home page");
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_FALSE(Grid().IsEditing());
    EXPECT_EQ(Cell(rcTitle, 1), "Home page");

    const struct {
        const char* typed;
        Qt::Key end;
        const char* title;
    } cases[] = {{"   ", Qt::Key_Return, "B"}, {"New", Qt::Key_Escape, "B"}, {"Kept", Qt::Key_Return, "Kept"}};
    for (const auto& c : cases) {
        QTest::mouseClick(Grid().viewport(), Qt::LeftButton, {}, CellCentre(rcTitle, 2));
        ASSERT_TRUE(Grid().IsEditing());
        Grid().Editor()->selectAll();
        QTest::keyClicks(Grid().Editor(), c.typed);
        QTest::keyClick(Grid().Editor(), c.end);
        EXPECT_EQ(Cell(rcTitle, 2), c.title) << c.typed;
    }
    // A press elsewhere edits nothing and ends an edit under way, keeping it.
    QTest::mouseClick(Grid().viewport(), Qt::LeftButton, {}, CellCentre(rcTitle, 1));
    Grid().Editor()->setText("Left");
    QTest::mouseClick(Grid().viewport(), Qt::LeftButton, {}, CellCentre(rcAddress, 2));
    EXPECT_FALSE(Grid().IsEditing());
    EXPECT_EQ(Cell(rcTitle, 1), "Left");
    EXPECT_EQ(Grid().Tag(), 2);
}

TEST_F(WebRecorder, ADoubleClickOpensOnlyAWebPageAddressThroughTheShell)
{
    StartRecording();
    // Five addresses with different schemes, recorded as rows 1 to 5.
    const std::vector<std::string> addresses = {"https://a.test/p?q=1", "file:///etc/passwd",
                                                "javascript:alert(1)", "http://b.test:8080/x", "ftp://c.test/f"};
    int shown = 0;
    for (const std::string& address : addresses)
        Visit("Page " + std::to_string(++shown), address);
    ASSERT_EQ(Form().RecordedRowCount(), static_cast<int>(addresses.size()));
    for (int row = 1; row <= Form().RecordedRowCount(); ++row) {
        // The pointer is moved over the cell first, then the cell is double-clicked.
        QTest::mouseMove(Grid().viewport(), CellCentre(rcAddress, row));
        QTest::mouseDClick(Grid().viewport(), Qt::LeftButton, {}, CellCentre(rcAddress, row));
    }
    // The label column shows the hand too; the title column edits instead.
    QTest::mouseMove(Grid().viewport(), CellCentre(rcLabel, 1));
    QTest::mouseDClick(Grid().viewport(), Qt::LeftButton, {}, CellCentre(rcLabel, 1));
    QTest::mouseMove(Grid().viewport(), CellCentre(rcTitle, 4));
    QTest::mouseDClick(Grid().viewport(), Qt::LeftButton, {}, CellCentre(rcTitle, 4));
    // Only the http and https rows reach the shell. The third entry comes from the label cell of
    // row 1. The double click on row 4's title edits it and opens nothing.
    EXPECT_EQ(starter_.documents(),
              (std::vector<std::string>{"https://a.test/p?q=1", "http://b.test:8080/x", "https://a.test/p?q=1"}));
}

TEST_F(WebRecorder, AnAddressThatNothingOpensIsSaid)
{
    StartRecording();
    Visit("A", "https://a.test/p?q=1");
    // While this object is alive, opening fails, as the expected message shows.
    kelvo::test::FailingOpener opener;
    QTest::mouseMove(Grid().viewport(), CellCentre(rcAddress, 1));
    QTest::mouseDClick(Grid().viewport(), Qt::LeftButton, {}, CellCentre(rcAddress, 1));
    // The message arrives only after the failed opening has been reported, so the test waits for
    // it.
    ASSERT_TRUE(kelvo::test::WaitUntil([&] { return !dialogs_.texts().empty(); }));
    EXPECT_EQ(dialogs_.texts(), std::vector<std::string>{"The web page could not be opened:\rhttps://a.test/p?q=1"});
}

TEST_F(WebRecorder, ThePointerShowsWhatAPressOnAColumnDoes)
{
    const auto pointerOver = [this](int col, int row) {
        QTest::mouseMove(Grid().viewport(), CellCentre(col, row));
        return Grid().viewport()->cursor().shape();
    };
    Form().ShowPage(TIO_form::TPage::Work);
    // With no rows yet, the pointer stays an arrow.
    QTest::mouseMove(Grid().viewport(), QPoint(100, 5));
    EXPECT_EQ(Grid().viewport()->cursor().shape(), Qt::ArrowCursor);
    StartRecording();
    Visit("A", "http://a.test/");
    EXPECT_EQ(pointerOver(rcLabel, 1), Qt::PointingHandCursor);
    EXPECT_EQ(pointerOver(rcTitle, 1), Qt::IBeamCursor);
    EXPECT_EQ(pointerOver(rcAddress, 1), Qt::PointingHandCursor);
    // The label column gets 75 px and the title column 200 px, and the address column takes the
    // rest of the grid's width minus 301. For a grid 1000 px wide, the address column is 699 px.
    // The hidden column 0 and a column past the end both give 0.
    EXPECT_EQ(Grid().ColWidths(rcLabel), 75);
    EXPECT_EQ(Grid().ColWidths(rcTitle), 200);
    EXPECT_EQ(Grid().ColWidths(rcAddress), Grid().width() - 301);
    EXPECT_EQ(Grid().ColWidths(0), 0);
    EXPECT_EQ(Grid().ColWidths(50), 0);
    EXPECT_FALSE(Grid().horizontalScrollBar()->isVisible());
    host_.resize(900, 400);
    QApplication::processEvents();
    // After the host shrinks, the address column still follows the grid's width, so no scroll bar
    // appears.
    EXPECT_EQ(Grid().ColWidths(rcAddress), Grid().width() - 301);
    EXPECT_FALSE(Grid().horizontalScrollBar()->isVisible());
}
