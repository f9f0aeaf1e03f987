// The settings dialog, the status line's timer, the activity-log window, the
// plug-ins menu and the add-ins installer, driven through the running
// window's menus and controls.
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabWidget>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTest>
#include <QTextBrowser>

#include <fstream>

#include "desktop/store/ActivityLog.h"
#include "desktop/store/FileTypes.h"
#include "desktop/store/OpenTiles.h"
#include "desktop/ui/ActivityLogForm.h"
#include "desktop/ui/TestForm.h"
#include "desktop/ui/frame/FrameControls.h"
#include "desktop/ui/views/HelpPage.h"
#include "desktop/ui/views/TabStyle.h"
#include "desktop/ui/tests/FrameFixture.h"

namespace fs = std::filesystem;

namespace {

void WriteProgram(const fs::path& file, const std::string& script)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file) << script;
    fs::permissions(file, fs::perms::owner_all);
}

std::string ReadText(const fs::path& file)
{
    std::ifstream in(file);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

// The settings text as it stands in the store.
std::string StoredSettings(TDesktop& desk)
{
    auto& misc = desk.Data().DeskMisc;
    misc.First();
    return misc.FieldByName("Settings").AsString();
}

// A click on a radio button's or check box's indicator (its label may be narrower than the button).
void ClickRadio(QAbstractButton* button)
{
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

// A program that writes its working folder into "started" there.
constexpr const char* kWritesItsFolder = "#!/bin/sh\npwd > started\n";

// The program starter of the running program for one test: real programs are started.
class RealStarts {
public:
    RealStarts() : previous_(platform::shell::SetStarter(&real_)) {}
    ~RealStarts() { platform::shell::SetStarter(previous_); }

private:
    platform::shell::SystemStarter real_;
    platform::shell::Starter* previous_;
};

}  // namespace

TEST_F(FrameTest, SnapSizeChosenWithOkIsStoredAtOnce)
{
    Desk().SettingVars.SnapStep = 12;
    WhenModal([](QWidget* dialog) {
        auto* settings = qobject_cast<TSettingsForm*>(dialog);
        ASSERT_NE(settings, nullptr);
        EXPECT_EQ(settings->SnapSize->currentIndex(), 1);
        settings->SnapSize->setCurrentIndex(settings->SnapSize->findText("24 pixels (4x4 boxes)"));
        QTest::mouseClick(settings->findChild<QPushButton*>("OK"), Qt::LeftButton);
    });
    Find("ApplicationDefaults1")->trigger();
    EXPECT_EQ(Desk().SettingVars.SnapStep, 24);
    // In the store before the window closes.
    EXPECT_NE(StoredSettings(Desk()).find("SNAPTOGRID=24"), std::string::npos) << StoredSettings(Desk());
}

TEST_F(FrameTest, TabsAtTheSideAllowOnlyTabs)
{
    Desk().SettingVars.Desktop_Location = 0;
    Desk().SettingVars.Desktop_Style = 1;
    Desk().SettingVars.Cabinet_Location = 3;
    WhenModal([](QWidget* dialog) {
        auto* settings = qobject_cast<TSettingsForm*>(dialog);
        ASSERT_NE(settings, nullptr);
        // Opened with the cabinet tabs on the right: their style group is off.
        EXPECT_FALSE(settings->CabinetTabStyleBox->isEnabled());
        EXPECT_TRUE(settings->DesktopTabStyleBox->isEnabled());
        EXPECT_EQ(TSettingsForm::ItemIndex(settings->DesktopTabStyle), 1);

        ClickRadio(settings->DesktopTabLocation->button(1));  // "Left"
        EXPECT_EQ(settings->DesktopTabLocation->button(1)->text(), "Left");
        EXPECT_FALSE(settings->DesktopTabStyleBox->isEnabled());
        EXPECT_EQ(TSettingsForm::ItemIndex(settings->DesktopTabStyle), 0);  // "Tabs"

        ClickRadio(settings->DesktopTabLocation->button(0));  // "Top"
        EXPECT_EQ(TSettingsForm::ItemIndex(settings->DesktopTabLocation), 0);
        EXPECT_TRUE(settings->DesktopTabStyleBox->isEnabled());
        ClickRadio(settings->DesktopTabStyle->button(1));  // "Buttons" again
        ClickRadio(settings->DesktopTabLocation->button(2));  // "Bottom"
        EXPECT_FALSE(settings->DesktopTabStyleBox->isEnabled());
        QTest::mouseClick(settings->findChild<QPushButton*>("OK"), Qt::LeftButton);
    });
    Find("ApplicationDefaults1")->trigger();
    EXPECT_EQ(Desk().SettingVars.Desktop_Location, 2);
    EXPECT_EQ(Desk().SettingVars.Desktop_Style, 0);
    EXPECT_EQ(DesktopView().TabControlKelvo->shape(), QTabBar::RoundedSouth);
}

TEST_F(FrameTest, CancelKeepsEverySetting)
{
    Form().SaveSettings();
    const TSettingValues before = Desk().SettingVars;
    const std::string stored = StoredSettings(Desk());
    WhenModal([&before](QWidget* dialog) {
        auto* settings = qobject_cast<TSettingsForm*>(dialog);
        ASSERT_NE(settings, nullptr);
        ClickRadio(settings->OpenFolder);
        ClickRadio(settings->CascadeDragnDrop);
        ClickRadio(settings->ShowImages);
        ClickRadio(settings->DesktopTabLocation->button(3));
        ClickRadio(settings->CabinetTabLocation->button(1));
        settings->SnapSize->setCurrentIndex(4);
        settings->ConnPoints->setCurrentIndex(1);
        settings->VideoPreviewDepth->setCurrentIndex(5);
        // The clicks did change the controls.
        EXPECT_NE(settings->OpenFolder->isChecked(), before.HideFolder);
        EXPECT_NE(settings->ShowImages->isChecked(), before.ShowImages);
        EXPECT_EQ(TSettingsForm::ItemIndex(settings->CabinetTabLocation), 1);
        QTest::mouseClick(settings->findChild<QPushButton*>("Cancel"), Qt::LeftButton);
    });
    Find("ApplicationDefaults1")->trigger();
    const TSettingValues& after = Desk().SettingVars;
    EXPECT_EQ(after.HideFolder, before.HideFolder);
    EXPECT_EQ(after.CascadeDrop, before.CascadeDrop);
    EXPECT_EQ(after.ShowImages, before.ShowImages);
    EXPECT_EQ(after.Desktop_Location, before.Desktop_Location);
    EXPECT_EQ(after.Cabinet_Location, before.Cabinet_Location);
    EXPECT_EQ(after.SnapStep, before.SnapStep);
    EXPECT_EQ(after.ConnectionPoints, before.ConnectionPoints);
    EXPECT_EQ(after.SpillVideoDepth, before.SpillVideoDepth);
    EXPECT_EQ(StoredSettings(Desk()), stored);
}

TEST_F(FrameTest, DialogOpensOnThePageOfTheViewShown)
{
    // Desktop, cabinets and spill open their own page; another view keeps the page last shown.
    const struct {
        ViewId view;
        const char* page;
    } cases[] = {
        {ViewId::Cabinets, "Kelvo Cabinets"}, {ViewId::Maps, "Kelvo Cabinets"}, {ViewId::Spill, "Spill"},
        {ViewId::NEMap, "Spill"},             {ViewId::Desktop, "Desktop"},     {ViewId::Maps, "Desktop"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        Form().SwitchView(c.view);
        QString shown;
        WhenModal([&shown](QWidget* dialog) {
            auto* settings = qobject_cast<TSettingsForm*>(dialog);
            ASSERT_NE(settings, nullptr);
            shown = settings->SettingPages->tabText(settings->SettingPages->currentIndex());
            QTest::mouseClick(settings->findChild<QPushButton*>("Cancel"), Qt::LeftButton);
        });
        Find("ApplicationDefaults1")->trigger();
        EXPECT_EQ(shown, c.page);
    }
}

TEST_F(FrameTest, EveryControlWritesItsKey)
{
    Desk().SettingVars.HideFolder = false;
    Desk().SettingVars.CascadeDrop = true;
    Desk().SettingVars.ShowImages = false;
    Desk().SettingVars.ConnectionPoints = true;
    Desk().SettingVars.SpillVideoDepth = 1;
    WhenModal([](QWidget* dialog) {
        auto* settings = qobject_cast<TSettingsForm*>(dialog);
        ASSERT_NE(settings, nullptr);
        // The inverted options: a ticked box is the option on.
        EXPECT_FALSE(settings->OpenFolder->isChecked());
        EXPECT_TRUE(settings->CascadeDragnDrop->isChecked());
        EXPECT_FALSE(settings->ShowImages->isChecked());
        EXPECT_EQ(settings->ConnPoints->currentText(), "On");
        EXPECT_EQ(settings->VideoPreviewDepth->currentText(), "60 frames");
        EXPECT_EQ(settings->CabDepth->currentText(), "All");
        ClickRadio(settings->OpenFolder);
        ClickRadio(settings->CascadeDragnDrop);
        ClickRadio(settings->ShowImages);
        ClickRadio(settings->DesktopTabStyle->button(1));     // "Buttons", the tabs being at the top
        ClickRadio(settings->CabinetTabLocation->button(3));  // "Right"
        settings->SnapSize->setCurrentIndex(settings->SnapSize->findText("96 pixels (entire box)"));
        settings->ConnPoints->setCurrentIndex(settings->ConnPoints->findText("Off"));
        settings->VideoPreviewDepth->setCurrentIndex(settings->VideoPreviewDepth->findText("180 frames"));
        QTest::mouseClick(settings->findChild<QPushButton*>("OK"), Qt::LeftButton);
    });
    Find("ApplicationDefaults1")->trigger();
    const std::string stored = StoredSettings(Desk());
    for (const char* line : {"HIDEFOLDER=0", "CASCADEDROP=1", "SHOWIMAGES=0", "DESKTOP_LOCATION=0", "DESKTOP_STYLE=1",
                             "CABINET_LOCATION=3", "CABINET_STYLE=0", "SNAPTOGRID=96", "CONNECTIONPOINTS=Off",
                             "SPILLVIDEODEPTH=5"})
        EXPECT_NE(stored.find(line), std::string::npos) << line << " in\n" << stored;
    EXPECT_TRUE(Desk().SettingVars.HideFolder);
    EXPECT_FALSE(Desk().SettingVars.CascadeDrop);
    EXPECT_TRUE(Desk().SettingVars.ShowImages);
    EXPECT_FALSE(Desk().SettingVars.ConnectionPoints);
    // The tab styles are applied at once.
    EXPECT_EQ(views::TabStyle(*DesktopView().TabControlKelvo), 1);
    EXPECT_EQ(Cabinets().TabControlCabinets->shape(), QTabBar::RoundedEast);
}

TEST_F(FrameTest, SnapStepTheListDoesNotOfferKeepsItsLastChoice)
{
    // A first showing leaves the list on 48 pixels.
    Desk().SettingVars.SnapStep = 48;
    WhenModal([](QWidget* dialog) {
        QTest::mouseClick(dialog->findChild<QPushButton*>("Cancel"), Qt::LeftButton);
    });
    Find("ApplicationDefaults1")->trigger();
    // 30 is not offered: the list stays on 48, and OK writes 48.
    Desk().SettingVars.SnapStep = 30;
    int shown = -1;
    WhenModal([&shown](QWidget* dialog) {
        auto* settings = qobject_cast<TSettingsForm*>(dialog);
        ASSERT_NE(settings, nullptr);
        shown = settings->SnapSize->currentIndex();
        QTest::mouseClick(settings->findChild<QPushButton*>("OK"), Qt::LeftButton);
    });
    Find("ApplicationDefaults1")->trigger();
    EXPECT_EQ(shown, 3);
    EXPECT_EQ(Desk().SettingVars.SnapStep, 48);
    EXPECT_NE(StoredSettings(Desk()).find("SNAPTOGRID=48"), std::string::npos);
}

TEST_F(FrameTest, StatusLineIsEmptiedHalfASecondAfterTheFirstMessage)
{
    QLabel* line = Find<QLabel>("StatusBar1Message");
    QTimer* timer = Find<QTimer>("StatusTimer");
    WriteActivityLog(Desk(), "first message", true);
    EXPECT_EQ(line->text(), "first message");
    ASSERT_TRUE(timer->isActive());
    QTest::qWait(100);
    if (!timer->isActive())
        GTEST_SKIP() << "the machine was too slow for the timer to be still running";
    const int left = timer->remainingTime();
    // A second message while the timer runs does not start it again.
    WriteActivityLog(Desk(), "second message", true);
    EXPECT_EQ(line->text(), "second message");
    EXPECT_TRUE(timer->isActive());
    EXPECT_LE(timer->remainingTime(), left);
    EXPECT_LT(timer->remainingTime(), 450);
    // A message that is not echoed leaves the line alone.
    WriteActivityLog(Desk(), "log only");
    EXPECT_EQ(line->text(), "second message");
    ASSERT_TRUE(kelvo::test::WaitUntil([&] { return line->text().isEmpty(); }));
    EXPECT_FALSE(timer->isActive());
}

TEST_F(FrameTest, ANoteOfThisSystemStaysUntilTheNextStatusText)
{
    QLabel* line = Find<QLabel>("StatusBar1Message");
    QTimer* timer = Find<QTimer>("StatusTimer");
    // An Excel range opened with the user's own program (no Excel here) leaves a note.
    const fs::path book = Folder() / "book.xls";
    std::ofstream(book) << "xls";
    auto& tiles = Desk().Data().TileSearch;
    tiles.Append();
    tiles.FieldByName("Parent_id").SetAsInteger(0);
    tiles.FieldByName("Published").SetAsBoolean(true);
    tiles.FieldByName("SharedFields").SetAsBoolean(false);
    tiles.FieldByName("file_long_name").SetAsString("book.xls");
    tiles.FieldByName("file_path").SetAsString(Folder().string() + "/");
    tiles.FieldByName("file_type").SetAsInteger(ftExcelSelection);
    tiles.FieldByName("File_Settings").SetAsString("Sheet1!R1C1:R4C2");
    tiles.Post();
    const int tile = tiles.FieldByName("ID").AsInteger();
    const std::string note =
        "Opened book.xls with your own program for it: the cell Sheet1!R1C1:R4C2 can only be reached in Microsoft Excel";

    // A message of the status line's own starts its timer; the note stops it.
    WriteActivityLog(Desk(), "Tile Created for: book.xls", true);
    ASSERT_TRUE(timer->isActive());
    OpenTile(Desk(), Form().AppLink(), tile);
    ASSERT_EQ(starter_.documents(), std::vector<std::string>{book.string()});
    EXPECT_EQ(line->text().toStdString(), note);
    EXPECT_FALSE(timer->isActive());
    ASSERT_FALSE(Desk().ActivityLogLines.empty());
    EXPECT_TRUE(QString::fromStdString(Desk().ActivityLogLines.back()).endsWith(QString::fromStdString(note)));

    // Well past the timer's interval the note is still shown: the time
    // passing is what this checks, so it is waited out.
    QTest::qWait(2 * timer->interval());
    EXPECT_TRUE(line->isVisible());
    EXPECT_EQ(line->text().toStdString(), note);
    EXPECT_FALSE(timer->isActive());

    // The next message replaces it and is emptied half a second later.
    QElapsedTimer shown;
    shown.start();
    WriteActivityLog(Desk(), "Building Thumbnail: book.jpg", true);
    EXPECT_EQ(line->text(), "Building Thumbnail: book.jpg");
    ASSERT_TRUE(timer->isActive());
    ASSERT_TRUE(kelvo::test::WaitUntil([&] { return line->text().isEmpty(); }));
    EXPECT_GE(shown.elapsed(), timer->interval() - 50);
    EXPECT_FALSE(timer->isActive());
}

TEST_F(FrameTest, ActivityLogOpensInTheMainWindowsBottomRightCorner)
{
    TActivityLog log(&Form());
    Form().SetActivityLog(&log);
    const QRect available = Form().screen()->availableGeometry();
    Form().setGeometry(available.left(), available.top() + 30, Form().minimumWidth(), 500);
    WriteActivityLog(Desk(), "Created Tile: A");
    Find("ShowActivityLog1")->trigger();
    EXPECT_TRUE(log.isVisible());
    const QRect main = Form().frameGeometry();
    // In the corner, moved left only as far as its own frame would pass the screen's edge.
    EXPECT_EQ(log.y(), main.top() + main.height() - log.height());
    const int corner = main.left() + main.width() - log.width();
    EXPECT_LE(log.x(), corner);
    EXPECT_GE(log.x(), corner - (log.frameGeometry().width() - log.width()));
    EXPECT_TRUE(available.contains(log.frameGeometry()));
    EXPECT_TRUE(log.Info->toPlainText().endsWith("] Created Tile: A"));
    EXPECT_TRUE(log.Info->isReadOnly());
    log.close();
    // A main window whose corner lies past the screen's: the log stays on the screen.
    Form().setGeometry(available.left() + 40, available.top() + 30, available.width(), available.height());
    Find("ShowActivityLog1")->trigger();
    EXPECT_TRUE(available.contains(log.frameGeometry()));
    log.close();
    Form().SetActivityLog(nullptr);
}

// A plug-ins folder with one plug-in that holds its program and one that does not.
class PluginsTest : public FrameTest {
protected:
    void SetUp() override
    {
        WriteProgram(Folder() / "plugins" / "Alpha" / "Alpha", kWritesItsFolder);
        fs::create_directories(Folder() / "plugins" / "Empty");
        FrameTest::SetUp();
    }
};

TEST_F(PluginsTest, PluginsStartInTheirFolderAndSayWhenTheyCannot)
{
    std::vector<QAction*> items;
    for (QAction* item : Find<QMenu>("PopupPlugins")->actions())
        if (!item->isSeparator())
            items.push_back(item);
    ASSERT_EQ(items.size(), 1u);  // the folder without its program is not offered
    EXPECT_EQ(items[0]->text(), "Alpha");

    RealStarts real;
    const fs::path folder = Folder() / "plugins" / "Alpha";
    items[0]->trigger();
    ASSERT_TRUE(kelvo::test::WaitUntil([&] { return fs::exists(folder / "started"); }));
    ASSERT_TRUE(kelvo::test::WaitUntil([&] { return !ReadText(folder / "started").empty(); }));
    EXPECT_EQ(ReadText(folder / "started"), folder.string());
    EXPECT_TRUE(dialogs_.texts().empty());

    // Removed while the program runs: still offered, and it says it failed.
    fs::remove_all(folder);
    items[0]->trigger();
    EXPECT_EQ(dialogs_.texts(), std::vector<std::string>{"The plug-in Alpha could not be started"});
}

TEST_F(FrameTest, AddInsInstallerStartsInThePrograms)
{
    RealStarts real;
    QAction* item = Find("KelvoAddIns1");
    item->trigger();
    EXPECT_EQ(dialogs_.texts(), std::vector<std::string>{"Could not locate the installation file"});

    // There but not a program: the start fails, and says so.
    const fs::path programs = Folder() / "Programs";
    fs::create_directories(programs);
    std::ofstream(programs / "PexoLink") << kWritesItsFolder;
    fs::permissions(programs / "PexoLink", fs::perms::owner_read | fs::perms::owner_write);
    dialogs_.clear();
    item->trigger();
    EXPECT_EQ(dialogs_.texts(), std::vector<std::string>{"The installation file could not be started"});

    dialogs_.clear();
    fs::permissions(programs / "PexoLink", fs::perms::owner_all);
    item->trigger();
    ASSERT_TRUE(kelvo::test::WaitUntil([&] { return !ReadText(programs / "started").empty(); }));
    EXPECT_EQ(ReadText(programs / "started"), programs.string());
    EXPECT_TRUE(dialogs_.texts().empty());
}

TEST_F(FrameTest, AddInsControlShowsTheSubdocumentsTopic)
{
    Form().resize(900, 600);
    QTextBrowser* browser = Help().WebBrowser;
    for (const bool fromMenu : {false, true}) {
        SCOPED_TRACE(fromMenu ? "menu item" : "animated control");
        Form().SwitchView(1);
        browser->verticalScrollBar()->setValue(0);
        if (fromMenu)
            Find("Subdocuments1")->trigger();
        else
            QTest::mouseClick(Find<frame::TAnimation>("KelvoAddins"), Qt::LeftButton);
        EXPECT_EQ(Find<QStackedWidget>("_Notebook")->currentWidget()->objectName(), "HelpPage");
        // The topic is scrolled to the top of the page.
        ASSERT_GT(browser->verticalScrollBar()->value(), 0);
        // The heading, after the link to it at the top.
        const QTextCursor link = browser->document()->find("Subdocuments and the Add-Ins");
        const QTextCursor heading = browser->document()->find("Subdocuments and the Add-Ins", link);
        ASSERT_FALSE(heading.isNull());
        EXPECT_GE(browser->cursorRect(heading).top(), 0);
        EXPECT_LT(browser->cursorRect(heading).top(), browser->viewport()->height());
    }
}

TEST(TestFormTest, MadeHiddenAndItsButtonClosesIt)
{
    TTestForm form;
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(form.windowFlags() & Qt::FramelessWindowHint);
    form.show();
    ASSERT_TRUE(form.isVisible());
    QTest::mouseClick(form.Button1, Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
}
