// The main road of the system, end to end: the real desktop program runs in
// its own folders, a link file is written and announced through the real
// libPexo.so (loaded with dlopen, as an add-in loads it), and the program
// takes it in as a tile of "My Bench" with its item on the bench. A second
// running copy that shares the tables is told of the change. The program's
// DDE server holds out against clients that misbehave: requests for files
// that never come, many connections, a flood behind a blocked request, and
// accepting without file handles left.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QImage>
#include <QThread>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>

#include <signal.h>
#include <sys/resource.h>

#include "desktop/components/BitmapList.h"
#include "desktop/store/PageImageList.h"
#include "desktop/store/tests/StoreFixture.h"
#include "desktop/ui/Startup.h"
#include "desktop/ui/tests/KelvoProcess.h"
#include "pexolib/tests/PexoLibrary.h"
#include "platform/db/Session.h"
#include "platform/db/Table.h"
#include "platform/dde/DdeClientConv.h"
#include "platform/dde/DdeProtocol.h"
#include "platform/dde/LocalSocket.h"
#include "tests/support/TestSupport.h"
#include "tests/support/Wait.h"

namespace fs = std::filesystem;
using kelvo::test::TempDir;
using kelvo::test::WriteFile;

namespace {

bool Has(const std::vector<std::string>& lines, const std::string& text)
{
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

std::size_t Count(const std::vector<std::string>& lines, const std::string& text)
{
    return static_cast<std::size_t>(
        std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; }));
}

// The file handles a process has open: how many, and the lowest number free.
struct OpenFiles {
    int count = 0;
    int lowestFree = 0;
};
OpenFiles OpenFilesOf(qint64 pid)
{
    std::set<int> numbers;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator("/proc/" + std::to_string(pid) + "/fd", ec))
        numbers.insert(std::stoi(entry.path().filename().string()));
    OpenFiles files;
    files.count = static_cast<int>(numbers.size());
    while (numbers.count(files.lowestFree))
        ++files.lowestFree;
    return files;
}

// The processor time a process has used, in clock ticks (fields 14 and 15 of its stat).
long CpuTicksOf(qint64 pid)
{
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));  // after the command name
    std::string field;
    long utime = 0, stime = 0;
    for (int i = 3; fields >> field; ++i) {
        if (i == 14)
            utime = std::stol(field);
        if (i == 15) {
            stime = std::stol(field);
            break;
        }
    }
    return utime + stime;
}

// Connections to the program's DDE socket that say nothing, not even hello.
std::vector<platform::dde::Fd> SilentConnections(int count)
{
    using namespace platform::dde;
    std::vector<Fd> connections;
    const auto folder = SocketFolder();
    const auto sockets = FindServerSockets(*folder, "Kelvo", "KelvoServer");
    for (int i = 0; i < count && !sockets.empty(); ++i) {
        ConnectOutcome outcome = ConnectTo(*folder, sockets.front(), false);
        if (outcome.status == ConnectStatus::Connected)
            connections.push_back(std::move(outcome.fd));
    }
    return connections;
}

// Writes a Word link file for a document through the library and asks the program to take it in.
void HandOver(kelvo::test::PexoLibrary& pexo, const fs::path& dragIn, const fs::path& document, const char* tileName)
{
    ASSERT_EQ(pexo.CreateTheDotPexo((document.parent_path().string() + "/").c_str(), dragIn.c_str(), document.c_str(),
                                    tileName, 1, 0, 0),
              1);
    ASSERT_EQ(pexo.CallThePexo(tileName), 1);
}

// A store under the start folder with the cabinet "My Knowledge Elements" and
// its "My Bench", as an earlier run leaves it; returns the id of "My Bench".
int PrepareStore(const fs::path& startFolder)
{
    StoreFixture store(startFolder.string());
    const int cabinet = store.AddNE("My Knowledge Elements", 0, 0, true);
    return store.AddNE("My Bench", 1, cabinet, true);
}


void StartWithoutFirstRun(KelvoProcess& kelvo)
{
    WriteUserRegistryString(kelvo.ConfigHome(), startup::kProductKey, "FirstRun", "false");
    ASSERT_TRUE(kelvo.Start()) << kelvo.Output();
}

}  // namespace

TEST(IntakeProgram, ALinkFileHandedOverThroughTheLibraryBecomesATileOnTheBench)
{
    TempDir dir;
    KelvoProcess kelvo(dir.path());
    const int myBench = PrepareStore(kelvo.StartFolder());
    StartWithoutFirstRun(kelvo);
    if (HasFatalFailure())
        return;

    // The Word add-in's road: the link file of a bookmarked selection, then the request.
    const fs::path docs = dir.path() / "docs";
    WriteFile(docs / "Plan.doc", "plan");
    // The drag-in folder is made by the intake that runs shortly after the window shows.
    const fs::path dragIn = kelvo.StartFolder() / "Data" / "Files To Drag In";
    ASSERT_TRUE(kelvo::test::WaitUntil([&] { return fs::is_directory(dragIn); }));
    kelvo::test::PexoLibrary pexo;
    ASSERT_TRUE(pexo.Loaded());
    ASSERT_EQ(pexo.CreateTheDotPexo((docs.string() + "/").c_str(), dragIn.c_str(), (docs / "Plan.doc").c_str(),
                                    "Pexo_0412", 1, 0, 0),
              1);
    ASSERT_EQ(pexo.CallThePexo("Pexo_0412"), 1);

    ASSERT_TRUE(kelvo::test::WaitUntil([&] { return Has(kelvo.ActivityLog(), "Draw Desk Id: "); })) << kelvo.Output();
    EXPECT_FALSE(fs::exists(dragIn / "Pexo_0412.PEXO"));
    StoreTable tiles(kelvo.StartFolder(), "KelvoCabinets", "Address_File_Association");
    ASSERT_TRUE(tiles->Locate("Parent_id", myBench));
    const int tile = tiles->FieldByName("ID").AsInteger();
    EXPECT_EQ(tiles->FieldByName("file_type").AsInteger(), 8);
    EXPECT_EQ(tiles->FieldByName("Alias").AsString(), "Plan.doc");
    EXPECT_EQ(tiles->FieldByName("File_Settings").AsString(), "Pexo_0412");
    EXPECT_EQ(tiles->FieldByName("file_path").AsString() + tiles->FieldByName("file_long_name").AsString(),
              (docs / "Plan.doc").string());

    // Requests that name nothing to take in: a first line that is no number is
    // answered, another command and an argument with a path in it do nothing.
    for (const char* macro : {"x\rPexo_0412", "2\r17", "1\r../Pexo_0412"}) {
        platform::dde::DdeClientConv conv;
        ASSERT_TRUE(conv.Connect("Kelvo", "KelvoServer")) << conv.LastError();
        EXPECT_TRUE(conv.ExecuteMacro(macro, true)) << conv.LastError();
    }
    ASSERT_TRUE(kelvo::test::WaitUntil([&] { return !kelvo.Dialogs().empty(); }));

    EXPECT_EQ(kelvo.Terminate(), 0) << kelvo.Output();
    EXPECT_EQ(kelvo.Dialogs(),
              std::vector<std::string>{"unable to execute the macro.\\rThe Kelvo requires line one to be a number"});
    // The bench item is stored where its slide-in put it, with its picture.
    StoreTable items(kelvo.StartFolder(), "KelvoDesktop", "DeskItems");
    ASSERT_TRUE(items->Locate("Parent_Page", -1));
    EXPECT_EQ(items->FieldByName("Obj_Type").AsInteger(), 3);
    EXPECT_EQ(items->FieldByName("Location").AsString(), std::to_string(tile));
    EXPECT_EQ(items->FieldByName("Left").AsInteger(), 0);
    EXPECT_EQ(items->FieldByName("Top").AsInteger(), 8);
    EXPECT_EQ(items->FieldByName("Width").AsInteger(), 48);
    EXPECT_EQ(items->FieldByName("Alias").AsString(), "Plan.doc");
    EXPECT_EQ(items->RecordCount(), 1);
    desktop::components::TBitmapList pictures;
    EXPECT_TRUE(LoadPageImageList(pictures, (kelvo.StartFolder() / "Bench.deskimages1028").string()));
    EXPECT_EQ(pictures.Count(), 1);
}

TEST(IntakeProgram, ALinkFileWaitingAtStartIsTakenInAndASecondCopyIsToldOfTheChange)
{
    TempDir dir;
    KelvoProcess first(dir.path(), "config");
    KelvoProcess second(dir.path(), "second");
    const int myBench = PrepareStore(first.StartFolder());
    // The second copy shares every table but the desk tables, which it keeps elsewhere.
    const fs::path secondDesk = dir.path() / "second-desk";
    fs::create_directories(secondDesk);
    WriteFile(second.ConfigHome() / "Quillmar Inc" / "aliases.ini", "[KelvoDesktop]\nPath=" + secondDesk.string() + "\n");
    StartWithoutFirstRun(second);
    if (HasFatalFailure())
        return;

    const fs::path docs = dir.path() / "docs";
    WriteFile(docs / "Report.doc", "report");
    // The shared drag-in folder is made by the second copy's intake, shortly after its window shows.
    const fs::path dragIn = first.StartFolder() / "Data" / "Files To Drag In";
    ASSERT_TRUE(kelvo::test::WaitUntil([&] { return fs::is_directory(dragIn); }));
    kelvo::test::PexoLibrary pexo;
    ASSERT_TRUE(pexo.Loaded());
    ASSERT_EQ(pexo.CreateTheDotPexo((docs.string() + "/").c_str(), dragIn.c_str(), (docs / "Report.doc").c_str(),
                                    "Pexo_0413", 0, 1, 0),
              1);

    // The intake runs once the window is shown, shortly after the start-up.
    StartWithoutFirstRun(first);
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(kelvo::test::WaitUntil([&] { return Has(first.ActivityLog(), "Draw Desk Id: "); })) << first.Output();
    EXPECT_FALSE(fs::exists(dragIn / "Pexo_0413.PEXO"));
    StoreTable tiles(first.StartFolder(), "KelvoCabinets", "Address_File_Association");
    ASSERT_TRUE(tiles->Locate("Parent_id", myBench));
    EXPECT_EQ(tiles->FieldByName("file_long_name").AsString(), "Report.doc");
    EXPECT_EQ(tiles->FieldByName("file_type").AsInteger(), 7);

    EXPECT_TRUE(kelvo::test::WaitUntil([&] { return Has(second.ActivityLog(), "Change to a Tile"); }));
    EXPECT_FALSE(Has(first.ActivityLog(), "Change to a Tile"));  // its own notes are dropped

    EXPECT_EQ(first.Terminate(), 0);
    EXPECT_EQ(second.Terminate(), 0);
    EXPECT_TRUE(first.Dialogs().empty());
    EXPECT_TRUE(second.Dialogs().empty());
    StoreTable firstItems(first.StartFolder(), "KelvoDesktop", "DeskItems");
    EXPECT_TRUE(firstItems->Locate("Parent_Page", -1));
    EXPECT_TRUE(fs::exists(secondDesk / "KelvoDesktop.db"));
}

// A running program in its own folders with "My Bench" in its store, for
// requests from outside.
class ProgramServer : public testing::Test {
protected:
    // Starts the program; false (with the test failed) when it did not start.
    bool Start()
    {
        myBench_ = PrepareStore(kelvo_.StartFolder());
        StartWithoutFirstRun(kelvo_);
        WriteFile(dir_ / "docs" / "Plan.doc", "plan");
        // The drag-in folder is there once the intake after the window's showing has run.
        EXPECT_TRUE(kelvo::test::WaitUntil([&] { return fs::is_directory(DragIn()); }));
        return !HasFatalFailure() && !HasFailure();
    }
    fs::path DragIn() const { return kelvo_.StartFolder() / "Data" / "Files To Drag In"; }
    // Hands a link file over through the library, as the Word add-in does.
    void HandOver(const char* tileName) { ::HandOver(pexo_, DragIn(), dir_ / "docs" / "Plan.doc", tileName); }
    // The program still serves: a link file handed over lands on the bench.
    void ExpectServed(const char* tileName)
    {
        const std::size_t before = Count(kelvo_.ActivityLog(), "Draw Desk Id: ");
        HandOver(tileName);
        ASSERT_TRUE(kelvo::test::WaitUntil([&] { return Count(kelvo_.ActivityLog(), "Draw Desk Id: ") > before; })) << kelvo_.Output();
    }

    TempDir dir_;
    KelvoProcess kelvo_{dir_.path()};
    kelvo::test::PexoLibrary pexo_;
    int myBench_ = 0;
};

TEST_F(ProgramServer, RequestsForLinkFilesNotThereYetHoldUpNoOther)
{
    ASSERT_TRUE(pexo_.Loaded());
    if (!Start())
        return;
    // Three requests whose link files are not written yet, each waited for
    // ten seconds at most, then one whose file is there: it is served at
    // once, while the others are still waited for.
    for (const char* name : {"Pexo_w1", "Pexo_w2", "Pexo_w3"})
        ASSERT_EQ(pexo_.CallThePexo(name), 1);
    ExpectServed("Pexo_ok");
    EXPECT_EQ(kelvo_.Dialogs(), std::vector<std::string>{});  // none of the three has been given up

    // The first one's file comes: it is taken in as well.
    ASSERT_EQ(pexo_.CreateTheDotPexo((dir_ / "docs").c_str(), DragIn().c_str(), (dir_ / "docs" / "Plan.doc").c_str(),
                                     "Pexo_w1", 1, 0, 0),
              1);
    ASSERT_TRUE(kelvo::test::WaitUntil([&] { return Count(kelvo_.ActivityLog(), "Draw Desk Id: ") == 2; })) << kelvo_.Output();

    EXPECT_EQ(kelvo_.Terminate(), 0) << kelvo_.Output();
    StoreTable tiles(kelvo_.StartFolder(), "KelvoCabinets", "Address_File_Association");
    std::vector<std::string> places;
    for (tiles->First(); !tiles->Eof(); tiles->Next()) {
        if (tiles->FieldByName("Parent_id").AsInteger() == myBench_)
            places.push_back(tiles->FieldByName("File_Settings").AsString());
    }
    std::sort(places.begin(), places.end());
    EXPECT_EQ(places, (std::vector<std::string>{"Pexo_ok", "Pexo_w1"}));
}

TEST_F(ProgramServer, ATerminationSignalDuringATilesCreationEndsTheProgramAsExitDoes)
{
    ASSERT_TRUE(pexo_.Loaded());
    if (!Start())
        return;
    // Acknowledged, the request is handled at once: its tile's creation,
    // with its pauses of a second each that let events run, is under way
    // when the signal comes.
    HandOver("Pexo_term");
    ::kill(static_cast<pid_t>(kelvo_.Pid()), SIGTERM);
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(kelvo_.WaitForExit(10000), 0) << kelvo_.Output();
    EXPECT_LT(timer.elapsed(), 10000);
    EXPECT_TRUE(kelvo_.Dialogs().empty()) << kelvo_.Dialogs().front();
    // The store is whole: a tile made has its form record.
    StoreTable tiles(kelvo_.StartFolder(), "KelvoCabinets", "Address_File_Association");
    StoreTable forms(kelvo_.StartFolder(), "KelvoFields", "Fields");
    for (tiles->First(); !tiles->Eof(); tiles->Next())
        EXPECT_TRUE(forms->Locate("Parent_Id", tiles->FieldByName("ID").AsInteger()));
}

TEST_F(ProgramServer, ManyConnectionsAtOnceTakeOnlySoManyFileHandles)
{
    ASSERT_TRUE(pexo_.Loaded());
    if (!Start())
        return;
    const qint64 pid = kelvo_.Pid();
    const int before = OpenFilesOf(pid).count;

    // Connections that say nothing, far more than the program serves at once.
    auto connections = SilentConnections(200);
    ASSERT_GE(connections.size(), 100u);
    ASSERT_TRUE(kelvo::test::WaitUntil([&] { return OpenFilesOf(pid).count >= before + 64; }, std::chrono::seconds(30)));
    // The count must stay down while the program keeps serving, which only
    // looking again over a while can show.
    int most = 0;
    for (int look = 0; look < 10; ++look) {
        most = std::max(most, OpenFilesOf(pid).count);
        QThread::msleep(50);
    }
    EXPECT_LE(most, before + 64 + 4);

    // As they close, the program is free for a real request again.
    connections.clear();
    ASSERT_TRUE(kelvo::test::WaitUntil([&] { return OpenFilesOf(pid).count <= before + 4; }, std::chrono::seconds(30)));
    ExpectServed("Pexo_after");
    EXPECT_EQ(kelvo_.Terminate(), 0) << kelvo_.Output();
    EXPECT_TRUE(kelvo_.Dialogs().empty());
}

TEST_F(ProgramServer, WithoutFileHandlesLeftTheServerPausesInsteadOfSpinning)
{
    ASSERT_TRUE(pexo_.Loaded());
    if (!Start())
        return;
    const qint64 pid = kelvo_.Pid();

    // A limit at the program's lowest free handle number leaves it no handle
    // to open: the connections cannot be accepted.
    const OpenFiles open = OpenFilesOf(pid);
    rlimit saved{};
    ASSERT_EQ(::prlimit(static_cast<pid_t>(pid), RLIMIT_NOFILE, nullptr, &saved), 0);
    rlimit lowered = saved;
    lowered.rlim_cur = static_cast<rlim_t>(open.lowestFree);
    ASSERT_EQ(::prlimit(static_cast<pid_t>(pid), RLIMIT_NOFILE, &lowered, nullptr), 0);
    auto connections = SilentConnections(10);
    ASSERT_EQ(connections.size(), 10u);

    const long ticksBefore = CpuTicksOf(pid);
    QElapsedTimer wall;
    wall.start();
    // How much processor time the program takes over a stretch of time is
    // what this checks, so a second is waited out: enough clock ticks to tell
    // a pausing server (a few tries, 100 ms apart and then longer) from one
    // that tries again at once.
    QThread::msleep(1000);
    const double cpuSeconds = double(CpuTicksOf(pid) - ticksBefore) / double(::sysconf(_SC_CLK_TCK));
    const double wallSeconds = double(wall.elapsed()) / 1000.0;
    ASSERT_EQ(::prlimit(static_cast<pid_t>(pid), RLIMIT_NOFILE, &saved, nullptr), 0);
    // A server that tried again at once would have kept a processor busy.
    EXPECT_LT(cpuSeconds * 4, wallSeconds) << cpuSeconds << " s of processor time";

    // With handles again, the waiting connections are accepted and the program serves.
    ASSERT_TRUE(kelvo::test::WaitUntil([&] { return OpenFilesOf(pid).count >= open.count + 10; }, std::chrono::seconds(30)));
    connections.clear();
    ExpectServed("Pexo_after");
    EXPECT_EQ(kelvo_.Terminate(), 0) << kelvo_.Output();
}

TEST_F(ProgramServer, RequestsBeyondAFullQueueAreRefused)
{
    // The messages of bad requests are shown and nobody answers them. While
    // a message is open the requests behind it are served, so each bad one
    // opens its message inside the one before, up to the bound of such
    // messages (eight): inside the last, nothing is served and what comes waits.
    kelvo_.ShowMessageBoxes();
    if (!Start())
        return;
    platform::dde::DdeClientConv conv;
    ASSERT_TRUE(conv.Connect("Kelvo", "KelvoServer")) << conv.LastError();
    for (int i = 0; i < 8; ++i)
        ASSERT_TRUE(conv.ExecuteMacro("x\rPexo_1", true)) << conv.LastError();
    // Answered only once handled: the eighth message is open, and served in.
    EXPECT_EQ(conv.Request("Kelvo"), std::optional<std::string>(""));
    ASSERT_TRUE(conv.ExecuteMacro("x\rPexo_1", true)) << conv.LastError();

    // Requests of the largest size, more than the queue takes.
    const std::string large = "2\r" + std::string(platform::dde::kMaxExecuteText - 2, 'k');
    std::size_t taken = 0;
    for (int i = 0; i < 300; ++i) {
        if (conv.ExecuteMacro(large, true))
            ++taken;
        ASSERT_TRUE(conv.Connected()) << conv.LastError();
    }
    // 256 wait, behind the blocked one (which may itself still have been waiting).
    EXPECT_LE(taken, 256u);
    EXPECT_GE(taken, 255u);

    // The program goes on answering.
    platform::dde::DdeClientConv other;
    EXPECT_TRUE(other.Connect("Kelvo", "KelvoServer")) << other.LastError();
    EXPECT_FALSE(other.ExecuteMacro("2\r17", true));  // still full
    EXPECT_TRUE(kelvo_.Running());
}

TEST_F(ProgramServer, ALinkFileIsTakenInWhileABadRequestsMessageWaitsForAnAnswer)
{
    ASSERT_TRUE(pexo_.Loaded());
    // The message stays open, as a user away from the screen leaves it.
    kelvo_.Environment().insert("KELVO_DIALOG_HOLD", "1");
    if (!Start())
        return;
    platform::dde::DdeClientConv conv;
    ASSERT_TRUE(conv.Connect("Kelvo", "KelvoServer")) << conv.LastError();
    ASSERT_TRUE(conv.ExecuteMacro("x\nnothing", true)) << conv.LastError();
    ASSERT_TRUE(kelvo::test::WaitUntil([&] { return !kelvo_.Dialogs().empty(); })) << kelvo_.Output();

    QElapsedTimer timer;
    timer.start();
    HandOver("Pexo_box");
    ASSERT_TRUE(kelvo::test::WaitUntil([&] { return Count(kelvo_.ActivityLog(), "Draw Desk Id: ") == 1; },
                                       std::chrono::seconds(10)))
        << kelvo_.Output();
    EXPECT_LT(timer.elapsed(), 2500);
    EXPECT_FALSE(fs::exists(DragIn() / "Pexo_box.PEXO"));
    // The message is still the only one, and still open.
    EXPECT_EQ(kelvo_.Dialogs(),
              std::vector<std::string>{"unable to execute the macro.\\rThe Kelvo requires line one to be a number"});
    ASSERT_TRUE(kelvo_.Running());

    EXPECT_EQ(kelvo_.Terminate(10000), 0) << kelvo_.Output();
    StoreTable tiles(kelvo_.StartFolder(), "KelvoCabinets", "Address_File_Association");
    ASSERT_TRUE(tiles->Locate("Parent_id", myBench_));
    EXPECT_EQ(tiles->FieldByName("File_Settings").AsString(), "Pexo_box");
    StoreTable items(kelvo_.StartFolder(), "KelvoDesktop", "DeskItems");
    ASSERT_TRUE(items->Locate("Parent_Page", -1));
    EXPECT_EQ(items->FieldByName("Location").AsString(), std::to_string(tiles->FieldByName("ID").AsInteger()));
}

TEST_F(ProgramServer, WhileAnImportAsksItsLinkFileNamedAgainIsNotTakenInTwice)
{
    ASSERT_TRUE(pexo_.Loaded());
    // The question whether to overwrite the store's copy of a snapshot's document stays open.
    kelvo_.Environment().insert("KELVO_DIALOG_HOLD", "1");
    if (!Start())
        return;
    const fs::path store = kelvo_.StartFolder() / "Data" / "Files in System";
    WriteFile(store / "Plan.doc", "an older plan");
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(QString::fromStdString((store / "Pexo_snap.bmp").string()), "BMP"));
    const fs::path docs = dir_ / "docs";
    ASSERT_EQ(pexo_.CreateTheDotPexo(docs.c_str(), DragIn().c_str(), (docs / "Plan.doc").c_str(), "Pexo_snap", 0, 2, 1), 1);
    ASSERT_EQ(pexo_.CallThePexo("Pexo_snap"), 1);
    ASSERT_TRUE(kelvo::test::WaitUntil([&] { return !kelvo_.Dialogs().empty(); })) << kelvo_.Output();
    EXPECT_EQ(kelvo_.Dialogs().front().rfind("A copy of this file already exists in the Kelvo as a Tile [Plan.doc]", 0), 0u)
        << kelvo_.Dialogs().front();

    // Named again (a writer that tries twice), then another link file: the
    // second is served while the question waits, the first is the question's.
    ASSERT_EQ(pexo_.CallThePexo("Pexo_snap"), 1);
    QElapsedTimer timer;
    timer.start();
    HandOver("Pexo_other");
    ASSERT_TRUE(kelvo::test::WaitUntil([&] { return Count(kelvo_.ActivityLog(), "Draw Desk Id: ") == 1; },
                                       std::chrono::seconds(10)))
        << kelvo_.Output();
    EXPECT_LT(timer.elapsed(), 2500);
    EXPECT_EQ(kelvo_.Dialogs().size(), 1u);
    EXPECT_TRUE(fs::exists(DragIn() / "Pexo_snap.PEXO"));

    EXPECT_EQ(kelvo_.Terminate(10000), 0) << kelvo_.Output();
    // The question went unanswered: its link file stays for the next start, and only the other became a tile.
    EXPECT_TRUE(fs::exists(DragIn() / "Pexo_snap.PEXO"));
    StoreTable tiles(kelvo_.StartFolder(), "KelvoCabinets", "Address_File_Association");
    std::vector<std::string> places;
    for (tiles->First(); !tiles->Eof(); tiles->Next()) {
        if (tiles->FieldByName("Parent_id").AsInteger() == myBench_)
            places.push_back(tiles->FieldByName("File_Settings").AsString());
    }
    EXPECT_EQ(places, std::vector<std::string>{"Pexo_other"});
}

TEST(IntakeProgram, RequestsWaitWhileAStartUpQuestionIsOpenBeforeTheStoreIsOpen)
{
    // The recorded install root is gone: the start-up asks whether to start
    // on a new store, and nobody answers yet. The request server is offered
    // already; what comes must not be served before the store is open.
    TempDir dir;
    KelvoProcess kelvo(dir.path());
    WriteUserRegistryString(kelvo.ConfigHome(), startup::kProductKey, "FirstRun", "false");
    WriteUserRegistryString(kelvo.ConfigHome(), startup::kProductKey, "InstallRoot", (dir.path() / "gone").string());
    kelvo.Environment().insert("KELVO_DIALOG_HOLD", "1");
    EXPECT_FALSE(kelvo.Start(3000));
    ASSERT_TRUE(kelvo::test::WaitUntil([&] { return !kelvo.Dialogs().empty(); })) << kelvo.Output();

    platform::dde::DdeClientConv conv;
    conv.SetTimeout(std::chrono::milliseconds(1500));
    ASSERT_TRUE(conv.Connect("Kelvo", "KelvoServer")) << conv.LastError();
    EXPECT_TRUE(conv.ExecuteMacro("1\rPexo_early", true)) << conv.LastError();
    // Answered only once handled: it is not, while the question is open.
    EXPECT_EQ(conv.Request("Kelvo"), std::nullopt);
    ASSERT_TRUE(kelvo.Running());
    EXPECT_EQ(kelvo.Dialogs().size(), 1u);

    EXPECT_EQ(kelvo.Terminate(10000), 1) << kelvo.Output();
}

TEST_F(ProgramServer, APlainLinkLogsNoCutAndARefusedLinkFileGivesOneMessage)
{
    ASSERT_TRUE(pexo_.Loaded());
    if (!Start())
        return;
    // A Word link of the whole document: its link file has no Selection line.
    ASSERT_EQ(pexo_.CreateTheDotPexo((dir_ / "docs").c_str(), DragIn().c_str(), (dir_ / "docs" / "Plan.doc").c_str(),
                                     "Pexo_plain", 0, 1, 0),
              1);
    ASSERT_EQ(pexo_.CallThePexo("Pexo_plain"), 1);
    ASSERT_TRUE(kelvo::test::WaitUntil([&] { return Count(kelvo_.ActivityLog(), "Draw Desk Id: ") == 1; }))
        << kelvo_.Output();

    // A link file cut short before its first key is refused and deleted.
    const fs::path bad = DragIn() / "Pexo_bad.PEXO";
    WriteFile(bad, "[General]\r\nTy");
    ASSERT_EQ(pexo_.CallThePexo("Pexo_bad"), 1);
    ASSERT_TRUE(kelvo::test::WaitUntil([&] { return !fs::exists(bad); })) << kelvo_.Output();

    EXPECT_EQ(kelvo_.Terminate(), 0) << kelvo_.Output();
    EXPECT_EQ(Count(kelvo_.ActivityLog(), "Selection cut"), 0u);
    EXPECT_EQ(kelvo_.Dialogs(), std::vector<std::string>{"Unable to process file \\r" + bad.string() +
                                                         "\\r the file will be deleted. Error Code ()"});
}
