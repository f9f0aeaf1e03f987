// Files and folders dropped from the file manager on the running window:
// real text/uri-list drop events on the real widgets, real folders in a temp
// folder and a real store; the hint window and the copy-or-link question
// answered by clicking them, the other questions through the dialog service.
#include "desktop/ui/tests/DragDispatchFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>

#include <deque>
#include <functional>
#include <map>

#include "desktop/ui/ShellDrops.h"
#include "desktop/ui/frame/HintCenter.h"
#include "desktop/ui/wizards/DragnDropForm.h"
#include "platform/ini/IniFile.h"
#include "platform/shell/Shortcuts.h"

using frame::THintCenter;
using platform::vcl::Answer;

namespace {

// Answers the modal windows that come up, one action each, in order. A modal
// window that comes when no action is left is closed and counted, so that a
// test never hangs on a question it did not expect.
class ModalAnswers {
public:
    // Each modal window opened with exec() runs its own event loop, and this timer fires inside
    // that loop every 5 ms. That lets queued actions act on the window while the code under test
    // is still blocked waiting for it.
    ModalAnswers()
    {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            // A window that is not yet visible is skipped, so no action is spent on a window that
            // is still being built.
            if (!modal || !modal->isVisible())
                return;
            // With nothing left to do, the window is closed and counted; TearDown then fails the
            // test through Unexpected().
            if (actions_.empty()) {
                ++unexpected_;
                modal->close();
                return;
            }
            // The action is taken off the queue before it runs. If it opens a further modal
            // window, the timer fires inside that one and hands it the next action, not this one
            // again.
            const auto action = actions_.front();
            actions_.pop_front();
            action(modal);
            // If the action left the window up (for instance, because the button it looked for was
            // not found), the window is closed here so the test goes on.
            if (QApplication::activeModalWidget() == modal)
                modal->close();
        });
        timer_.start();
    }
    // Actions are used in the order they were queued, one for each modal window that shows.
    void Then(std::function<void(QWidget*)> action) { actions_.push_back(std::move(action)); }
    // TearDown requires this to be true, so every queued action must have met a window.
    bool AllUsed() const { return actions_.empty(); }
    int Unexpected() const { return unexpected_; }

private:
    QTimer timer_;
    std::deque<std::function<void(QWidget*)>> actions_;
    int unexpected_ = 0;
};

// Runs on the DragDispatch fixture's running window and store. Each test queues its answers in
// answers_ and its dialog-service answers in dialogs_ before the drop, then reads the results back
// from the item models, the store tables and the activity log.
class ShellDropsTest : public DragDispatch {
protected:
    // The base fixture must come first: the settings below belong to the desk it builds.
    void SetUp() override
    {
        DragDispatch::SetUp();
        // Setting 1 means move, so a test that wants shortcuts or copies sets its own value.
        Desk().SettingVars.CascadeDrop = false;
        Desk().SettingVars.ShowImages = false;
        Desk().SettingVars.CreateShortcuts = 1;
        // The hints were turned off; tests that look at them turn them on.
        for (THintCenter::Page page : {THintCenter::GenerateImage, THintCenter::TileCascade, THintCenter::CopyMove})
            THintCenter::NeverShowAgain(Ini(), page);
        // Files the store copies in end up under the temp folder; the copied-files test checks
        // their tile paths with IsInside against this folder.
        Desk().FilesInSystemFolder = (Folder() / "Data" / "Files in System").string() + "/";
    }

    void TearDown() override
    {
        // These checks run before the base teardown, while the window that raised any modal is
        // still alive.
        EXPECT_EQ(answers_.Unexpected(), 0) << "a window came up that the test did not expect";
        EXPECT_TRUE(answers_.AllUsed()) << "a window the test expected did not come up";
        DragDispatch::TearDown();
    }

    // The hint ini file is derived from the desk's start folder, so writing it here changes what
    // THintCenter reads.
    std::string Ini() { return THintCenter::IniFile(Desk().StartFolder); }
    fs::path Outside() { return Folder() / "outside"; }
    // The hint window belongs to ShellDrops; tests compare the active modal window with it to know
    // which question came up.
    THintCenter& Hints() { return *ShellDrops().HintCenter(); }

    // Files made in a folder of the file manager.
    QStringList Files(const fs::path& folder, std::initializer_list<const char*> names)
    {
        QStringList paths;
        for (const char* name : names) {
            // Each file's content is its own name, so "two.txt" contains "two.txt"; tests read
            // this back to check which source an item came from.
            WriteFile(folder / name, name);
            paths << QString::fromStdString((folder / name).string());
        }
        return paths;
    }

    // A drop of the paths from outside the program on the widget at a point,
    // as the window system delivers it; the drop is then handled. True when
    // the drop was taken.
    bool DropOn(QWidget* widget, const QStringList& paths, QPoint at)
    {
        // The paths are offered as file URLs, the text/uri-list form the window system uses for a
        // file-manager drop.
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& path : paths)
            urls << QUrl::fromLocalFile(path);
        data.setUrls(urls);
        // The enter event offers copy, move and link. If the widget refuses it, no move or drop is
        // sent and false comes back, as for the unpopulated configuration panel.
        QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &enter);
        if (!enter.isAccepted())
            return false;
        QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &move);
        QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &drop);
        // The drop is handled once its event is over.
        QCoreApplication::processEvents();
        // A second pass runs whatever the first pass posted, so the drop's work and any window it
        // raised are finished before the checks.
        QCoreApplication::processEvents();
        // This is whether the widget's drop handler accepted the event, not whether the files were
        // stored.
        return drop.isAccepted();
    }

    // An item drawn before it was stored logs "Draw Desk Id: " with no id.
    bool LoggedDrawWithoutId()
    {
        // A line that ends right after "Draw Desk Id: " had no id. "Draw Desk Id: 17" ends in "Id:
        // 17" and does not match.
        const std::string bare = "Draw Desk Id: ";
        const auto& log = Desk().ActivityLogLines;
        return std::any_of(log.begin(), log.end(), [&](const std::string& l) {
            return l.size() >= bare.size() && l.compare(l.size() - bare.size(), bare.size(), bare) == 0;
        });
    }

    // The locations come back in the model's item order, so tests can compare a whole list at
    // once.
    std::vector<std::string> Locations(const TDeskItemModel& items)
    {
        std::vector<std::string> found;
        for (const TDeskItem& item : items.Items())
            found.push_back(item.Location);
        return found;
    }
    // The table is refreshed first, so rows stored by the latest drop are seen. Each matching row
    // adds 1 from the bool.
    int StoredItemsOf(int pageId)
    {
        int n = 0;
        auto& t = Desk().Data().DeskItems;
        t.Refresh();
        for (t.First(); !t.Eof(); t.Next())
            n += t.FieldByName("Parent_Page").AsInteger() == pageId;
        return n;
    }

    // The live NEs below an NE, by name (children only).
    std::map<std::string, int> ChildNEs(int parent)
    {
        // The map keeps one id per name, so a second child of the same name would replace the
        // first; tests use count() to tell whether a name is there. The map is sorted by name, so
        // lists built from it come out in name order.
        std::map<std::string, int> found;
        auto& t = Desk().Data().NESearch;
        t.Refresh();
        for (t.First(); !t.Eof(); t.Next())
            if (t.FieldByName("Parent_Id").AsInteger() == parent)
                found[t.FieldByName("ne_long_name").AsString()] = t.FieldByName("ID").AsInteger();
        return found;
    }
    // A tile's full path is file_path followed by file_long_name. The list is sorted so
    // comparisons do not depend on the store's row order.
    std::vector<std::string> TileFiles(int ne)
    {
        std::vector<std::string> names;
        auto& t = Desk().Data().TileSearch;
        t.Refresh();
        for (t.First(); !t.Eof(); t.Next())
            if (t.FieldByName("Parent_id").AsInteger() == ne)
                names.push_back(t.FieldByName("file_path").AsString() + t.FieldByName("file_long_name").AsString());
        std::sort(names.begin(), names.end());
        return names;
    }

    // A folder tree: Proj (a.txt, docs (d.txt, deep (e.txt))).
    fs::path ProjectTree()
    {
        // With sub-folders imported, Proj gets one child NE, docs, and docs gets deep. a.txt is
        // Proj's only own file, and e.txt is deep's.
        const fs::path proj = Outside() / "Proj";
        WriteFile(proj / "a.txt", "a");
        WriteFile(proj / "docs" / "d.txt", "d");
        WriteFile(proj / "docs" / "deep" / "e.txt", "e");
        return proj;
    }

    // The cabinet tree with an NE selected.
    int SelectedTarget(const std::string& name)
    {
        // Each name gives its own NE, so a test case starts with a target that has no children.
        // Drops on the tree are then expected to land under this selected NE, whatever the drop
        // point.
        const int ne = ShownNE(name);
        TKelvoTreeView* tree = Cabinets().CabTree;
        tree->SetSelected(FindNENode(tree, ne));
        return ne;
    }
    // Drops go to the viewport, because Qt's scroll-area views receive drag events there rather
    // than on the view itself.
    QWidget* CabTreeSurface() { return Cabinets().CabTree->viewport(); }

    // Every modal window of a test is answered (or closed and counted) here.
    ModalAnswers answers_;

    // Clicks a button of the copy-or-link question.
    static std::function<void(QWidget*)> Click(const char* button)
    {
        // If the named button is missing, nothing is clicked; ModalAnswers then closes the
        // still-open window.
        return [button](QWidget* modal) {
            EXPECT_EQ(modal->objectName(), "DragnDropForm");
            if (auto* b = modal->findChild<QPushButton*>(button))
                QTest::mouseClick(b, Qt::LeftButton);
        };
    }
};

// Runs the three CreateShortcuts modes on the same page, one case after another, each with its own
// source folder.
TEST_F(ShellDropsTest, ThreeFilesDroppedOnThePageInEachMode)
{
    const struct {
        int setting;  // CreateShortcuts: 1 move, 2 shortcuts, 3 copy
        bool sourcesStay;
        bool links;
        const char* logLine;
    } cases[] = {
        {1, false, false, "Moving File: one.txt"},
        {2, true, true, "Shortcut to File: one.txt"},
        {3, true, false, "Copied File: one.txt"},
    };
    ShowView(ViewId::Desktop);
    QWidget* page = Page().PanelGrid;
    // The background is resized so the three items laid side by side fit inside it.
    Page().PanelGridBackground->resize(400, 400);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        // The grid is cleared so each case sees exactly its own three items. The store's rows from
        // earlier cases stay, which is why the stored count is checked as a difference.
        Page().GridData->Clear();
        // The mode chosen in the window's drop-mode list.
        DesktopView().CreateShortcuts->setCurrentIndex(c.setting);
        // Choosing an index in the view's list is what writes the setting; the index equals the
        // setting value.
        ASSERT_EQ(Desk().SettingVars.CreateShortcuts, c.setting);
        const fs::path from = Outside() / std::to_string(c.setting);
        const QStringList files = Files(from, {"one.txt", "two.txt", "three.txt"});
        const int storedBefore = StoredItemsOf(PageItems().PageId());
        ASSERT_TRUE(DropOn(page, files, {10, 20}));
        ASSERT_EQ(PageItems().Count(), 3);
        for (int row = 1; row <= 3; ++row) {
            const TDeskItem& item = PageItems().Item(row);
            // With cascading off, items line up 64 apart from the drop point. Dropped at (10,20),
            // they land at (10,20), (74,20) and (138,20), each 48 by 48.
            EXPECT_EQ(item.Bounds, QRect(10 + (row - 1) * 64, 20, 48, 48));
            EXPECT_TRUE(platform::paths::IsInside(Page().PageFolder, item.Location)) << item.Location;
            EXPECT_EQ(platform::shell::IsShortcut(item.Location), c.links);
            // Sources are gone only after a move; shortcut and copy leave them in place.
            EXPECT_EQ(fs::exists(files[row - 1].toStdString()), c.sourcesStay);
            EXPECT_NE(Page().ItemsView->Control(row), nullptr);
            // Stored before it was drawn: the drawing logs its desk id.
            EXPECT_NE(item.DeskId, 0);
            EXPECT_TRUE(Logged("Draw Desk Id: " + std::to_string(item.DeskId))) << item.DeskId;
        }
        EXPECT_FALSE(LoggedDrawWithoutId());
        EXPECT_EQ(PageItems().Item(1).Caption, "one.txt");
        EXPECT_EQ(ReadFile(PageItems().Item(2).Location), "two.txt");
        EXPECT_EQ(StoredItemsOf(PageItems().PageId()), storedBefore + 3);
        EXPECT_TRUE(Logged(c.logLine));
    }
    // No drop in any mode goes through the dialog service.
    EXPECT_TRUE(dialogs_.texts().empty());
}

// The page already holds a.txt, so the first drop becomes "(1)a.txt" and the second "(2)a.txt";
// the page's own file keeps its content.
TEST_F(ShellDropsTest, TheSameNameDroppedTwiceNeverReplacesAFile)
{
    ShowView(ViewId::Desktop);
    const QStringList first = Files(Outside() / "x", {"a.txt"});
    const QStringList second = Files(Outside() / "y", {"a.txt"});
    WriteFile(fs::path(Page().PageFolder) / "a.txt", "the page's own");
    ASSERT_TRUE(DropOn(Page().PanelGrid, first, {10, 10}));
    ASSERT_TRUE(DropOn(Page().PanelGrid, second, {100, 10}));
    EXPECT_EQ(Locations(PageItems()),
              (std::vector<std::string>{Page().PageFolder + "(1)a.txt", Page().PageFolder + "(2)a.txt"}));
    EXPECT_EQ(ReadFile(fs::path(Page().PageFolder) / "a.txt"), "the page's own");
    // Shortcuts of one name from two folders: each opens its own file.
    Desk().SettingVars.CreateShortcuts = 2;
    const QStringList third = Files(Outside() / "p", {"a.txt"}) + Files(Outside() / "q", {"a.txt"});
    // q's file is rewritten after Files wrote it, so reading "q's" through item 4 proves the
    // shortcut points at q's file and not p's.
    WriteFile((Outside() / "q" / "a.txt"), "q's");
    ASSERT_TRUE(DropOn(Page().PanelGrid, third, {10, 100}));
    ASSERT_EQ(PageItems().Count(), 4);
    EXPECT_NE(PageItems().Item(3).Location, PageItems().Item(4).Location);
    EXPECT_EQ(platform::shell::ResolveShortcut(PageItems().Item(3).Location), third[0].toStdString());
    EXPECT_EQ(platform::shell::ResolveShortcut(PageItems().Item(4).Location), third[1].toStdString());
    EXPECT_EQ(ReadFile(PageItems().Item(4).Location), "q's");
}

TEST_F(ShellDropsTest, FilesDroppedOnTheBenchBecomeBenchItemsWhereTheyWereDropped)
{
    Desk().SettingVars.CreateShortcuts = 3;
    // Items are still laid side by side: dropped at (30,5), the second lands at (94,5), 64 further
    // right.
    Desk().SettingVars.CascadeDrop = true;  // the bench never cascades
    const QStringList files = Files(Outside(), {"b1.txt", "b2.txt"});
    ASSERT_TRUE(DropOn(BenchMain(), files, {30, 5}));
    ASSERT_EQ(BenchItems().Count(), 2);
    EXPECT_EQ(BenchItems().Item(1).Bounds.topLeft(), QPoint(30, 5));
    EXPECT_EQ(BenchItems().Item(2).Bounds.topLeft(), QPoint(94, 5));
    EXPECT_TRUE(platform::paths::IsInside(Desk().BenchFolder, BenchItems().Item(1).Location));
    EXPECT_EQ(StoredItemsOf(BenchPageId), 2);
    EXPECT_NE(Bench().Control(2), nullptr);
    for (int row = 1; row <= 2; ++row) {
        EXPECT_NE(BenchItems().Item(row).DeskId, 0);
        EXPECT_TRUE(Logged("Draw Desk Id: " + std::to_string(BenchItems().Item(row).DeskId)));
    }
    EXPECT_FALSE(LoggedDrawWithoutId());
}

TEST_F(ShellDropsTest, TheCopyMoveHintAsksUntilItIsTurnedOff)
{
    ShowView(ViewId::Desktop);
    // One hint is turned back on in the ini file; the drop below expects it to be the CopyMove
    // page.
    platform::ini::TIniFile(Ini()).WriteString("Hint_2", "Show", "True");
    Desk().SettingVars.CreateShortcuts = 1;  // move
    int page = -1;
    bool dontShowOffered = false;
    // The hint's mode list is one below the setting: index 0 is move while the setting is 1, and
    // index 2 (copy) becomes setting 3.
    answers_.Then([&](QWidget* modal) {
        EXPECT_EQ(modal, &Hints());
        EXPECT_EQ(modal->windowTitle(), "Hint Center");
        page = Hints().Notebook->currentIndex();
        dontShowOffered = Hints().DontShow->isVisibleTo(modal);
        EXPECT_EQ(Hints().CreateShortcuts->currentIndex(), 0);
        Hints().CreateShortcuts->setCurrentIndex(2);  // copy
        Hints().DontShow->setChecked(true);
        // Closing the hint with this button lets the drop go on with the mode chosen in it.
        QTest::mouseClick(Hints().LMD3DEffectButton1, Qt::LeftButton);
    });
    const QStringList one = Files(Outside(), {"kept.txt"});
    ASSERT_TRUE(DropOn(Page().PanelGrid, one, {10, 10}));
    EXPECT_EQ(page, THintCenter::CopyMove);
    EXPECT_TRUE(dontShowOffered);
    EXPECT_TRUE(fs::exists(one[0].toStdString()));  // copied, not moved
    EXPECT_EQ(Desk().SettingVars.CreateShortcuts, 3);
    EXPECT_EQ(DesktopView().CreateShortcuts->currentIndex(), 3);
    EXPECT_FALSE(THintCenter::HintShows(Ini(), THintCenter::CopyMove));

    // Turned off: the next drop copies without asking.
    ASSERT_TRUE(DropOn(Page().PanelGrid, Files(Outside() / "again", {"kept.txt"}), {80, 10}));
    EXPECT_EQ(PageItems().Count(), 2);
    EXPECT_EQ(answers_.Unexpected(), 0);

    // "Always ask me" asks on every drop, cannot be turned off, and stays.
    Desk().SettingVars.CreateShortcuts = 0;
    answers_.Then([&](QWidget*) {
        dontShowOffered = Hints().DontShow->isVisibleTo(&Hints());
        Hints().CreateShortcuts->setCurrentIndex(0);  // move
        QTest::mouseClick(Hints().LMD3DEffectButton1, Qt::LeftButton);
    });
    const QStringList moved = Files(Outside() / "asked", {"moved.txt"});
    ASSERT_TRUE(DropOn(Page().PanelGrid, moved, {150, 10}));
    EXPECT_TRUE(answers_.AllUsed());
    EXPECT_FALSE(dontShowOffered);
    EXPECT_FALSE(fs::exists(moved[0].toStdString()));
    EXPECT_EQ(Desk().SettingVars.CreateShortcuts, 0);
    EXPECT_EQ(Desk().SettingVars.CreateShortcutsLast, 0);
    EXPECT_EQ(answers_.Unexpected(), 0);
}

// Two more hints are turned on; the drops below show which of them each kind of drop raises.
TEST_F(ShellDropsTest, TheTileAndPictureHintsComeWhenTheyMatter)
{
    ShowView(ViewId::Desktop);
    platform::ini::TIniFile ini(Ini());
    ini.WriteString("Hint_0", "Show", "True");
    ini.WriteString("Hint_1", "Show", "True");
    // One file, no picture: no hint at all; several on the bench: no tile hint.
    ASSERT_TRUE(DropOn(Page().PanelGrid, Files(Outside() / "single", {"one.txt"}), {10, 10}));
    ASSERT_TRUE(DropOn(BenchMain(), Files(Outside() / "bench", {"b1.txt", "b2.txt"}), {10, 5}));
    EXPECT_EQ(answers_.Unexpected(), 0);

    // A picture among several files on the page: the picture hint, then the tile hint.
    std::vector<int> pages;
    // The picture hint comes first; checking AutoImage there is what turns ShowImages on.
    answers_.Then([&](QWidget*) {
        pages.push_back(Hints().Notebook->currentIndex());
        EXPECT_FALSE(Hints().AutoImage->isChecked());
        Hints().AutoImage->setChecked(true);
        QTest::mouseClick(Hints().LMD3DEffectButton1, Qt::LeftButton);
    });
    answers_.Then([&](QWidget*) {
        pages.push_back(Hints().Notebook->currentIndex());
        EXPECT_TRUE(Hints().AutoTile->isChecked());  // cascade is off
        // Unchecking AutoTile is what turns CascadeDrop on, and DontShow turns only this hint off
        // while the picture hint stays on.
        Hints().AutoTile->setChecked(false);
        Hints().DontShow->setChecked(true);
        QTest::mouseClick(Hints().LMD3DEffectButton1, Qt::LeftButton);
    });
    // A real JPG is written so that the drop finds an actual picture; the file's extension is in
    // upper case.
    QImage photo(20, 10, QImage::Format_RGB32);
    photo.fill(Qt::green);
    const fs::path photoFile = Outside() / "many" / "photo.JPG";
    fs::create_directories(photoFile.parent_path());
    ASSERT_TRUE(photo.save(QString::fromStdString(photoFile.string()), "JPG"));
    QStringList many = Files(Outside() / "many", {"x.txt"});
    many << QString::fromStdString(photoFile.string());
    const int before = PageItems().Count();
    ASSERT_TRUE(DropOn(Page().PanelGrid, many, {10, 100}));
    EXPECT_EQ(pages, (std::vector<int>{THintCenter::GenerateImage, THintCenter::TileCascade}));
    EXPECT_TRUE(Desk().SettingVars.ShowImages);
    EXPECT_TRUE(Desk().SettingVars.CascadeDrop);
    EXPECT_TRUE(THintCenter::HintShows(Ini(), THintCenter::GenerateImage));
    EXPECT_FALSE(THintCenter::HintShows(Ini(), THintCenter::TileCascade));
    // Cascaded, and the picture shows itself.
    ASSERT_EQ(PageItems().Count(), before + 2);
    // Cascaded from the drop point (10,100), the second item sits 64 further right and down, at
    // (74,164).
    EXPECT_EQ(PageItems().Item(before + 2).Bounds.topLeft(), QPoint(74, 164));
    // With ShowImages on, the item's thumbnail is named from its desk id: "D" followed by the id
    // and ".bmp", in the thumbnails folder.
    EXPECT_TRUE(fs::exists(Desk().DeskThumbnailsFolder + "D" + std::to_string(PageItems().Item(before + 2).DeskId) + ".bmp"));
    EXPECT_EQ(answers_.Unexpected(), 0);
}

TEST_F(ShellDropsTest, TheDragInPanelSaysItIsNotYetImplemented)
{
    const QStringList files = Files(Outside(), {"one.txt"});
    // The drop is still accepted; the panel only shows the message through the dialog service.
    ASSERT_TRUE(DropOn(Find<frame::TBenchPanel>("PanelBench")->PanelFiletoTile, files, {5, 5}));
    // Nothing is added to the bench and the source file is not moved.
    EXPECT_EQ(dialogs_.last(), "Adding files and folders and converting them into Tiles and NEs\rNot yet implemented");
    EXPECT_EQ(BenchItems().Count(), 0);
    EXPECT_TRUE(fs::exists(files[0].toStdString()));
}

TEST_F(ShellDropsTest, AFolderDroppedOnTheCabinetTreeBecomesNEsAndTiles)
{
    const struct {
        const char* what;
        Answer subFolders;
        std::vector<std::string> nes;  // below the dropped folder's NE
        size_t projTiles;
    } cases[] = {
        {"Yes: the whole tree", Answer::Yes, {"docs"}, 1},
        {"No: the dropped folder and its own files", Answer::No, {}, 1},
    };
    const fs::path proj = ProjectTree();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Selecting by the case's text gives each case a fresh target with no children.
        const int target = SelectedTarget(c.what);
        answers_.Then(Click("ButtonLink"));
        dialogs_.clear();
        // The copy-or-link form is answered by clicking it; the sub-folder question goes through
        // the dialog service.
        dialogs_.QueueAnswer(c.subFolders);
        QSignalSpy finished(&ShellDrops(), &TShellDrops::TreeImportFinished);
        ASSERT_TRUE(DropOn(CabTreeSurface(), {QString::fromStdString(proj.string())}, {5, 5}));
        // The import can finish during DropOn itself, so a signal already counted is accepted
        // before waiting up to 20 seconds for one.
        ASSERT_TRUE(finished.count() == 1 || finished.wait(20000));
        EXPECT_EQ(dialogs_.texts(), std::vector<std::string>{"NEs created. Create NEs for sub-folders as well?"});
        const auto top = ChildNEs(target);
        ASSERT_EQ(top.count("Proj"), 1u);
        const int projNE = top.at("Proj");
        std::vector<std::string> below;
        for (const auto& [name, id] : ChildNEs(projNE))
            below.push_back(name);
        EXPECT_EQ(below, c.nes);
        // With link chosen, the tile keeps the source file's own path, and only a.txt is Proj's
        // own tile in both cases.
        EXPECT_EQ(TileFiles(projNE), std::vector<std::string>{(proj / "a.txt").string()});
        if (c.subFolders == Answer::Yes) {
            const int docs = ChildNEs(projNE).at("docs");
            EXPECT_EQ(TileFiles(ChildNEs(docs).at("deep")), std::vector<std::string>{(proj / "docs" / "deep" / "e.txt").string()});
        }
        // The tree shows the new NE below the target.
        EXPECT_NE(FindNENode(Cabinets().CabTree, projNE), nullptr);
        EXPECT_TRUE(Logged("creating tile: a.txt"));
        EXPECT_EQ(answers_.Unexpected(), 0);
    }
}

TEST_F(ShellDropsTest, CopiedFilesDroppedOnATreeAreTilesOfTheSelectedNEWithoutAQuestion)
{
    // Dropping files rather than a folder raises no sub-folder question, so nothing goes into
    // dialogs_.
    const int target = SelectedTarget("Target");
    const QStringList files = Files(Outside(), {"one.txt", "two.doc"});
    // Copy puts the tiles' files under FilesInSystemFolder while the sources stay in place.
    answers_.Then(Click("ButtonCopy"));
    QSignalSpy finished(&ShellDrops(), &TShellDrops::TreeImportFinished);
    ASSERT_TRUE(DropOn(CabTreeSurface(), files, {5, 5}));
    ASSERT_TRUE(finished.count() == 1 || finished.wait(20000));
    EXPECT_TRUE(dialogs_.texts().empty());
    const std::vector<std::string> tiles = TileFiles(target);
    ASSERT_EQ(tiles.size(), 2u);
    for (const std::string& tile : tiles)
        EXPECT_TRUE(platform::paths::IsInside(Desk().FilesInSystemFolder, tile)) << tile;
    EXPECT_TRUE(fs::exists(files[0].toStdString()));
    // The tile list shows the NE's new tiles.
    EXPECT_EQ(Cabinets().CabGridTiles->RowCount() - 1, 2);
}

TEST_F(ShellDropsTest, CancelOrALinkLoopLeavesTheStoreWhole)
{
    const int target = SelectedTarget("Target");
    const fs::path proj = ProjectTree();
    // docs/loop points back at Proj, so a walk that followed links would never end.
    fs::create_directory_symlink(proj, proj / "docs" / "loop");
    {
        // Cancel on the copy-or-link form stops the drop before anything is stored and before the
        // sub-folder question.
        answers_.Then(Click("ButtonCancel"));
        ASSERT_TRUE(DropOn(CabTreeSurface(), {QString::fromStdString(proj.string())}, {5, 5}));
        EXPECT_TRUE(answers_.AllUsed());
        EXPECT_TRUE(ChildNEs(target).empty());
        EXPECT_TRUE(dialogs_.texts().empty());
    }
    answers_.Then(Click("ButtonLink"));
    dialogs_.QueueAnswer(Answer::Yes);
    QSignalSpy finished(&ShellDrops(), &TShellDrops::TreeImportFinished);
    ASSERT_TRUE(DropOn(CabTreeSurface(), {QString::fromStdString(proj.string())}, {5, 5}));
    ASSERT_TRUE(finished.count() == 1 || finished.wait(20000));
    const int projNE = ChildNEs(target).at("Proj");
    const int docs = ChildNEs(projNE).at("docs");
    // The link is not made into an NE, while the real folder next to it is.
    EXPECT_EQ(ChildNEs(docs).count("loop"), 0u);
    EXPECT_EQ(ChildNEs(docs).count("deep"), 1u);
}

TEST_F(ShellDropsTest, AConfigurationPanelTakesDropsOnlyWhileItShowsAnNE)
{
    views::TCabinetPage& cabinets = Cabinets();
    TKelvoTreeView* panelTree = cabinets.CabConfigTree[0];
    ASSERT_NE(panelTree, nullptr);
    const QStringList files = Files(Outside(), {"one.txt"});
    // With no NE shown, the panel refuses the drop, and nothing asks a question.
    EXPECT_FALSE(DropOn(panelTree->viewport(), files, {5, 5}));
    EXPECT_EQ(answers_.Unexpected(), 0);
    EXPECT_TRUE(dialogs_.texts().empty());

    // Showing an NE, the panel takes files into its selected node's NE.
    const int ne = ShownNE("Shown");
    // Fills the first configuration tree with the NE, which makes the panel take drops into that
    // NE.
    FillNETree(Trees(), Desk().SettingVars.Cabinet_Last, kFirstConfigTree, ne, ne, false);
    answers_.Then(Click("ButtonLink"));
    QSignalSpy finished(&ShellDrops(), &TShellDrops::TreeImportFinished);
    ASSERT_TRUE(DropOn(panelTree->viewport(), files, {5, 5}));
    ASSERT_TRUE(finished.count() == 1 || finished.wait(20000));
    EXPECT_EQ(TileFiles(ne), std::vector<std::string>{files[0].toStdString()});
}

TEST_F(ShellDropsTest, ABenchFolderDroppedOnTheCabinetTreeIsImported)
{
    const int target = SelectedTarget("Target");
    const fs::path proj = ProjectTree();
    // Puts the folder on the bench as an item; the drag then goes from the item's control to the
    // target node's centre on the tree.
    const int row = Put(BenchItems(), dkFolder, proj.string(), QPoint(10, 5), "Proj");
    TKelvoTreeView* tree = Cabinets().CabTree;
    answers_.Then(Click("ButtonLink"));
    // No to sub-folders: Proj becomes one NE with a.txt as its only tile and no children.
    dialogs_.QueueAnswer(Answer::No);
    QSignalSpy finished(&ShellDrops(), &TShellDrops::TreeImportFinished);
    ASSERT_TRUE(Drag(Bench().Control(row), {{tree->viewport(), NodeCenter(tree, target)}}));
    ASSERT_TRUE(finished.count() == 1 || finished.wait(20000));
    const auto top = ChildNEs(target);
    ASSERT_EQ(top.count("Proj"), 1u);
    EXPECT_TRUE(ChildNEs(top.at("Proj")).empty());
    EXPECT_EQ(TileFiles(top.at("Proj")), std::vector<std::string>{(proj / "a.txt").string()});
    // The bench item stays.
    EXPECT_EQ(BenchItems().Count(), 1);
    EXPECT_EQ(answers_.Unexpected(), 0);
}

}  // namespace
