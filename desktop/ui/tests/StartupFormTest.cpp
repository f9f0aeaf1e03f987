// The main window's start-up and close, in-process and offscreen: a close
// that comes while the start-up runs, a start-up that fails half-way, and
// the plug-ins menu the start-up builds.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QMenu>
#include <QProgressBar>
#include <QTabBar>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>

#include "desktop/store/ActivityLog.h"
#include "desktop/store/DataModule_Cabinets.h"
#include "desktop/store/Desktop.h"
#include "desktop/store/SettingsText.h"
#include "desktop/ui/MainForm.h"
#include "desktop/ui/SettingsForm.h"
#include "desktop/ui/SplashForm.h"
#include "desktop/ui/Startup.h"
#include "desktop/ui/tests/FrameFixture.h"
#include "desktop/ui/views/CabinetPage.h"
#include "desktop/ui/views/DesktopPage.h"
#include "desktop/ui/views/MapsPage.h"
#include "desktop/ui/views/ShellListView.h"
#include "desktop/ui/views/ShellPage.h"
#include "desktop/ui/views/SpillPage.h"
#include "platform/db/DatabaseError.h"
#include "platform/db/Session.h"
#include "platform/db/Table.h"
#include "platform/ini/IniFile.h"
#include "platform/registry/Registry.h"
#include "platform/shell/Starter.h"
#include "platform/vcl/Dialogs.h"
#include "tests/support/TestSupport.h"
#include "tests/support/Wait.h"

namespace fs = std::filesystem;
using kelvo::test::ReadFile;
using kelvo::test::WriteFile;

namespace {

// Notes, at each message, which of the given windows were visible behind it.
class WindowsBehindMessages : public platform::vcl::RecordingDialogs {
public:
    // Takes the windows to watch at construction; each message adds one entry to visibleBehind,
    // how many of them were visible when it came, and is then recorded by the base class as usual.
    explicit WindowsBehindMessages(std::vector<QWidget*> windows) : windows_(std::move(windows)) {}
    platform::vcl::Answer Message(const platform::vcl::MessageRequest& request) override
    {
        int shown = 0;
        for (QWidget* window : windows_)
            shown += window->isVisible();
        visibleBehind.push_back(shown);
        return RecordingDialogs::Message(request);
    }
    std::vector<int> visibleBehind;

private:
    std::vector<QWidget*> windows_;
};

// The main window and the forms it needs, made as the program makes them, in
// a temp start folder with FirstRun "false"; shown when the test says so.
class StartupForm : public ::testing::Test {
protected:
    // The working folder is switched to a temporary one so the settings file and the page folders
    // land there; it is restored in TearDown. The desktop uses the fixture's session, the main
    // window the desktop, and the settings form is made with the main window as its parent and
    // then handed to it.
    void SetUp() override
    {
        previousFolder_ = fs::current_path();
        fs::current_path(dir_.path());
        ASSERT_TRUE(FreshProductKeyAfterFirstRun());
        desk_ = std::make_unique<TDesktop>(session_);
        form_ = std::make_unique<TMainForm>(*desk_);
        form_->SetPluginsFolder((dir_.path() / "plugins").string());
        settings_ = std::make_unique<TSettingsForm>(form_.get());
        form_->SetSettingsForm(settings_.get());
    }

    void TearDown() override
    {
        // Teardown goes in the opposite order: the main window lets go of the settings form before
        // that form is destroyed, and the desktop goes after the main window that uses it; the
        // session outlives both because members are destroyed in reverse declaration order.
        form_->hide();
        form_->SetSettingsForm(nullptr);
        settings_.reset();
        form_.reset();
        desk_.reset();
        fs::current_path(previousFolder_);
    }

    // True only if the product's registry key can be opened for reading and holds this value.
    static bool ProductValueExists(const char* name)
    {
        platform::registry::TRegistry reg;
        return reg.OpenKeyReadOnly(startup::kProductKey) && reg.ValueExists(name);
    }

    TMainForm& Form() { return *form_; }
    views::TDesktopPage& DesktopView() { return form_->ViewSet().Desktop(); }
    views::TShellPage& ShellView() { return form_->ViewSet().Shell(); }
    views::TCabinetPage& Cabinets() { return form_->ViewSet().Cabinets(); }
    views::TSpillPage& Spill() { return form_->ViewSet().Spill(); }
    views::TMapsPage& Maps() { return form_->ViewSet().Maps(); }
    // A control of the frame by its object name.
    template <class T = QAction>
    T* Find(const char* name)
    {
        // A missing control fails the test with its name and gives null.
        T* found = form_->findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    TDesktop& Desk() { return *desk_; }
    TCab_Data& Data() { return desk_->Data(); }
    const fs::path& Folder() const { return dir_.path(); }

    platform::vcl::RecordingDialogs dialogs_;
    platform::shell::RecordingStarter starter_;

private:
    kelvo::test::TempDir dir_;
    fs::path previousFolder_;
    platform::db::TSession session_;
    std::unique_ptr<TDesktop> desk_;
    std::unique_ptr<TMainForm> form_;
    std::unique_ptr<TSettingsForm> settings_;
};

}  // namespace

TEST_F(StartupForm, ACloseDuringTheStartUpWaitsForItsEndAndThenSaves)
{
    const fs::path ini = Folder() / "KelvoSettings.ini";
    // Both spill lines are set in the settings file so the save at close can be compared with what
    // the start-up read.
    WriteFile(ini, "[Spills]\r\nLine_1=301\r\nLine_5=5757\r\n");
    Form().show();
    // The close comes straight after show, before the start-up has had a chance to run; it must
    // wait for the start-up to finish, then save and hide with no message.
    Form().close();  // before the start-up has run
    ASSERT_TRUE(kelvo::test::WaitUntil([&] { return !Desk().StartingUp && Form().isHidden(); }));
    EXPECT_TRUE(dialogs_.texts().empty());
    // What was saved is what the start-up loaded.
    platform::ini::TIniFile file(ini.string());
    EXPECT_EQ(file.ReadInteger("Spills", "Line_1", -1), 301);
    EXPECT_EQ(file.ReadInteger("Spills", "Line_5", -1), 5757);
    auto& misc = Data().DeskMisc;
    misc.First();
    // The close also writes First_Use as False into the desk settings and the window's position
    // into the product's registry key.
    EXPECT_EQ(GetSettingStr(TSettingsText(misc.FieldByName("Settings").AsString()), "First_Use", ""), "False");
    EXPECT_TRUE(ProductValueExists("DesktopLeft"));
}

TEST_F(StartupForm, AStartUpThatFailsHalfWayEndsWithoutSaving)
{
    const fs::path ini = Folder() / "KelvoSettings.ini";
    const std::string good = "[Spills]\r\nLine_1=301\r\n";
    WriteFile(ini, good);
    // The store opens, then the first desktop page cannot be written.
    Data().DeskPages.BeforePost = [](platform::db::TTable&) {
        throw platform::db::EDatabaseError("The disk is full");
    };
    TSplashForm splash;
    Form().SetSplashForm(&splash);
    splash.show();
    WindowsBehindMessages dialogs({&splash, &Form()});
    Form().show();
    ASSERT_TRUE(kelvo::test::WaitUntil([&] { return Form().StartupFailed(); }));
    Form().SetSplashForm(nullptr);
    // The error's text is followed by the line telling the user that the program ends, joined with
    // a carriage return, and it is the only message shown.
    EXPECT_EQ(dialogs.texts(), std::vector<std::string>{"The disk is full\rTerminating the Kelvo Desktop"});
    // Neither the splash nor the half-built main window stands behind the message.
    EXPECT_EQ(dialogs.visibleBehind, std::vector<int>{0});
    EXPECT_FALSE(splash.isVisible());
    Form().close();
    EXPECT_TRUE(Form().isHidden());
    // A failed start-up writes nothing back: the settings file keeps its bytes and the registry
    // gets no window position.
    EXPECT_EQ(ReadFile(ini), good);
    EXPECT_FALSE(ProductValueExists("DesktopLeft"));
}

TEST_F(StartupForm, ThePluginsMenuListsTheFoldersWithTheirOwnProgram)
{
    const fs::path plugins = Folder() / "plugins";
    for (const char* name : {"Beta", "Alpha"}) {
        // Each plug-in folder holds an executable named like the folder; Empty has only a text
        // file and so gets no item.
        WriteFile(plugins / name / name, "#!/bin/sh\n");
        fs::permissions(plugins / name / name, fs::perms::owner_all);
    }
    WriteFile(plugins / "Empty" / "readme.txt", "no program here");
    Form().show();
    ASSERT_TRUE(kelvo::test::WaitUntil([this] { return !Desk().StartingUp; }));

    // The designed separator, then one item per plug-in.
    const QList<QAction*> items = Find<QMenu>("PopupPlugins")->actions();
    ASSERT_EQ(items.size(), 3);
    EXPECT_TRUE(items[0]->isSeparator());
    const struct {
        const char* caption;
        const char* name;
        int tag;
    } expected[] = {{"Alpha", "plugin0", 1}, {"Beta", "plugin1", 2}};
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(items[i + 1]->text(), expected[i].caption);
        EXPECT_EQ(items[i + 1]->objectName(), expected[i].name);
        EXPECT_EQ(items[i + 1]->data().toInt(), expected[i].tag);
    }
    // Triggering Beta's item starts its program with its own folder as the working folder.
    items[2]->trigger();
    ASSERT_EQ(starter_.programs().size(), 1u);
    EXPECT_EQ(starter_.programs()[0].program, (plugins / "Beta" / "Beta").string());
    EXPECT_EQ(starter_.programs()[0].workingFolder, (plugins / "Beta").string());
}

TEST_F(StartupForm, TheErrorReportHasFiveLinesAndLeavesTheShellViewAlone)
{
    // An exception from TShellListView shows no message at all, while another source gets the
    // five-line report joined with carriage returns.
    Form().AppException("TShellListView", "cannot read the folder");
    EXPECT_TRUE(dialogs_.texts().empty());
    Form().AppException("QTabBar", "List index out of bounds (3)");
    EXPECT_EQ(dialogs_.texts(), std::vector<std::string>{"QTabBar\rList index out of bounds (3)\rCritical Error\r"
                                                         "Please restart the Kelvo Desktop\rIf the error persists, "
                                                         "please report it to www.quillmar.com"});
}

TEST_F(StartupForm, TheSettingsReachTheWindowAndComeBackFromIt)
{
    {
        // The store as an earlier run left it: two pages besides the bench's row, and its settings.
        platform::db::TSession session;
        session.SetInstallRoot(Folder().string());
        session.SetPrivateDir((Folder() / "writer-private").string());
        // The whole store, as the program makes it: a file missing beside the others is damage.
        for (const char* alias : {"KelvoCabinets", "KelvoFields", "KelvoMisc", "KelvoDesktop"})
            session.OpenDatabase(alias);
        platform::db::TTable pages(session);
        pages.SetDatabaseName("KelvoDesktop");
        pages.SetTableName("DeskPages");
        pages.Open();
        const struct {
            int id;
            const char* name;
            int order;
        } rows[] = {{-1, "Bench", 0}, {7, "Beta", 2}, {5, "Alpha", 1}};
        for (const auto& row : rows) {
            pages.Append();
            pages.FieldByName("Id").SetAsInteger(row.id);
            pages.FieldByName("Page_Name").SetAsString(row.name);
            pages.FieldByName("Order").SetAsInteger(row.order);
            pages.Post();
        }
        platform::db::TTable misc(session);
        misc.SetDatabaseName("KelvoDesktop");
        misc.SetTableName("DeskMisc");
        misc.Open();
        misc.First();
        misc.Edit();
        // The keys are written in capitals here, while the saved settings are read back below with
        // mixed-case names.
        misc.FieldByName("Settings").SetAsString(
            "LEFT=5000\r\nTOP=20\r\nWIDTH=760\r\nHEIGHT=700\r\nLASTPAGE=1\r\nFIRST_USE=True\r\n"
            "CREATESHORTCUTS=2\r\nDESKTOP_LINECHOICE=3\r\nMAIN_HEIGHT=350\r\nCABINET_WIDTH=200\r\n"
            "SPILL_WIDTH=210\r\nMAP_WIDTH=220\r\nWINDOWS_DEFAULT=3\r\n");
        misc.Post();
    }
    Form().show();
    ASSERT_TRUE(kelvo::test::WaitUntil([this] { return !Desk().StartingUp; }));

    // Left beyond the desktop comes back to 0; a width under the smallest the window allows becomes that.
    EXPECT_EQ(Form().geometry(), QRect(0, 20, 800, 700));
    ASSERT_EQ(DesktopView().TabControlKelvo->count(), 2);
    EXPECT_EQ(DesktopView().TabControlKelvo->tabText(0), "Alpha");
    // LASTPAGE 1 selects the second tab, Beta.
    EXPECT_EQ(DesktopView().TabControlKelvo->currentIndex(), 1);
    EXPECT_EQ(DesktopView().CreateShortcuts->currentIndex(), 2);
    EXPECT_EQ(DesktopView().ButtonLineSelector->currentIndex(), 3);
    EXPECT_EQ(Form().MainHeight(), 350);
    EXPECT_EQ(Cabinets().CabTileBackPanel->width(), 200);
    EXPECT_EQ(Spill().SpillTileBackPanel->width(), 210);
    EXPECT_EQ(Maps().BackgroundMapFileList->width(), 220);
    // WINDOWS_DEFAULT 3 checks Win4, and after Win2 is triggered the close saves 1, so Win n
    // matches setting n − 1.
    EXPECT_TRUE(Find("Win4")->isChecked());
    EXPECT_EQ(ShellView().DesktopView->ViewStyle(), TShellListView::vsReport);
    // The start-up makes a folder under My Pages for each page and logs each one, and it makes My
    // Bench as well.
    for (const char* page : {"Alpha", "Beta"}) {
        const fs::path folder = Folder() / "My Pages" / page;
        EXPECT_TRUE(fs::is_directory(folder)) << page;
        const auto& log = Desk().ActivityLogLines;
        EXPECT_TRUE(std::any_of(log.begin(), log.end(), [&](const std::string& line) {
            return line.ends_with("] Created Directory: " + folder.string());
        })) << page;
    }
    EXPECT_TRUE(fs::is_directory(Folder() / "My Bench"));

    // The user changes a few things; the close saves what the window shows.
    DesktopView().TabControlKelvo->setCurrentIndex(0);
    DesktopView().CreateShortcuts->setCurrentIndex(1);
    Form().SetMainHeight(360);
    Find("Win2")->trigger();
    Form().close();
    auto& misc = Data().DeskMisc;
    misc.First();
    const TSettingsText saved(misc.FieldByName("Settings").AsString());
    const struct {
        const char* key;
        const char* value;
    } expected[] = {{"Left", "0"},          {"Top", "20"},          {"Width", "800"},       {"Height", "700"},
                    {"LastPage", "0"},      {"First_Use", "False"}, {"CreateShortcuts", "1"},
                    {"CreateShortcutsLast", "1"}, {"Desktop_LineChoice", "3"}, {"Main_Height", "360"},
                    {"Cabinet_Width", "200"}, {"Spill_Width", "210"}, {"Map_Width", "220"},
                    {"Windows_Default", "1"}};
    for (const auto& e : expected)
        EXPECT_EQ(GetSettingStr(saved, e.key, "<missing>"), e.value) << e.key;
}

TEST(SplashForm, ThePictureStaysWholeWhileTheProgressBarMoves)
{
    TSplashForm splash;
    splash.show();
    QApplication::processEvents();
    // The picture is captured before the progress bar moves so each pixel can be compared with the
    // capture after the repaint.
    const QImage before = splash.grab().toImage();
    // The tile on top of the cabinet, the sky beside it, and the name.
    EXPECT_EQ(before.pixelColor(435, 53), QColor(0xf0, 0xa8, 0x30));
    EXPECT_NEAR(before.pixelColor(10, 10).blue(), 0x6e, 4);  // the top of the sky's gradient
    splash.PBar->setValue(60);
    splash.repaint(splash.PBar->geometry());
    const QImage after = splash.grab().toImage();
    // Every pixel outside the bar is as it was; the bar shows its progress.
    const QRect bar = splash.PBar->geometry();
    // Any pixel outside the bar's rectangle that differs between the two captures counts, and none
    // may differ, while the bar itself must change.
    int changedOutside = 0;
    for (int y = 0; y < after.height(); ++y)
        for (int x = 0; x < after.width(); ++x)
            if (!bar.contains(x, y) && after.pixel(x, y) != before.pixel(x, y))
                ++changedOutside;
    EXPECT_EQ(changedOutside, 0);
    EXPECT_NE(after.copy(bar), before.copy(bar));
    // The bar is flat, in the picture's colours: filled to 60%, dark after.
    const int y = bar.center().y();
    // At value 60 the pixels at 59% and 61% of the bar's width lie on either side of the fill's
    // end: the first takes the fill colour, the second the dark colour, which the bar showed at
    // its left before it moved.
    EXPECT_EQ(after.pixelColor(bar.left() + bar.width() * 59 / 100, y), QColor(0x4a, 0x9b, 0xd9));
    EXPECT_EQ(after.pixelColor(bar.left() + bar.width() * 61 / 100, y), QColor(0x0b, 0x1a, 0x33));
    EXPECT_EQ(before.pixelColor(bar.left() + 2, y), QColor(0x0b, 0x1a, 0x33));
    // The name is written in white over the sky.
    const QRect name = splash.findChild<QWidget*>("Label1")->geometry();
    // More than 100 white pixels inside the Label1 rectangle count as the name being drawn in
    // white.
    int white = 0;
    for (int x = name.left(); x <= name.right(); ++x)
        for (int yy = name.top(); yy <= name.bottom(); ++yy)
            white += after.pixelColor(x, yy) == QColor(Qt::white) ? 1 : 0;
    EXPECT_GT(white, 100);
}
