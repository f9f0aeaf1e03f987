/*
 * Builds a throwaway installation for the add-on tests. It makes the drag-in, pictures and chart
 * folders under the test root, places the add-on's pictures and a link to the Boardshot program in
 * Programs, writes and saves the drawing Flow.vsd, and sets or clears the install root in the
 * machine registry. Helpers then drive the host: they run an ordinal and take the last shape it
 * drew, move and glue shapes as user actions, replace the selection, and read back the link files
 * and messages left behind. DesktopRequests starts a separate desktop test process and collects
 * its standard output line by line.
 */
#include "addins/visio/tests/VisioAddonScene.h"

#include <QElapsedTimer>

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "addins/visio/AddonPictures.h"
#include "addins/visio/AddonRoutines.h"
#include "platform/registry/Registry.h"

namespace fs = std::filesystem;

namespace visio_test {

namespace {

platform::registry::TRegistry MachineKey(const std::string& key)
{
    platform::registry::TRegistry registry(platform::registry::HKEY_LOCAL_MACHINE);
    // The true argument lets the key be created when it is absent; a failure throws with the
    // registry's last error.
    if (!registry.OpenKey("\\" + key, true))
        throw std::runtime_error("cannot open " + key + ": " + registry.LastError());
    return registry;
}

// Splits on the terminator and keeps any text after the last one, marked, so a test can see a
// missing final terminator. For example, "a\r\nb" gives "a" and "(unterminated) b", and empty text
// gives no lines.
std::vector<std::string> Lines(const std::string& text, const std::string& end)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t at; (at = text.find(end, start)) != std::string::npos; start = at + end.size())
        lines.push_back(text.substr(start, at - start));
    if (start != text.size())
        lines.push_back("(unterminated) " + text.substr(start));
    return lines;
}

}  // namespace

std::string AddonLibrary() { return (kelvo::test::BinDir() / "libAUTOPEXO.so").string(); }

VisioAddonScene::VisioAddonScene(bool loadAddon, bool installRoot)
{
    install = (root / "Kelvo Desktop").string();
    dragIn = install + "/Data/Files To Drag In";
    pictures = install + "/Data/Files in System";
    programs = install + "/Programs";
    charts = (root / "Charts").string();
    for (const auto& folder : {dragIn, pictures, charts})
        fs::create_directories(folder);
    std::string error;
    if (!addins::visio::PlaceAddonPictures(programs, &error))
        throw std::runtime_error(error);
    // The add-on starts the snapshot program from the programs folder, so the built binary is
    // linked there.
    fs::create_symlink(kelvo::test::BinDir() / "Boardshot", programs + "/Boardshot");
    if (installRoot)
        SetInstallRoot(install);
    else
        RemoveInstallRoot();
    // No element of an earlier test is current.
    platform::registry::TRegistry registry(platform::registry::HKEY_LOCAL_MACHINE);
    registry.DeleteKey(std::string("\\") + addins::visio::kDdeKey);

    // The drawing is written and marked saved, so ActiveDrawing finds a readable absolute path
    // without any command having to save.
    drawing = host.visio->AddDocument(charts + "/Flow.vsd");
    drawing->WriteFile();
    drawing->MarkSaved();
    if (loadAddon)
        LoadAddon();
}

void VisioAddonScene::LoadAddon()
{
    std::string error;
    if (!host.LoadAddon(AddonLibrary(), &error))
        throw std::runtime_error(error);
    // Enumerate runs after the load, once the library is in place.
    host.Enumerate();
}

void VisioAddonScene::SetInstallRoot(const std::string& folder)
{
    MachineKey(addins::visio::kKelvoKey).WriteString("InstallRoot", folder);
}

void VisioAddonScene::RemoveInstallRoot()
{
    platform::registry::TRegistry registry(platform::registry::HKEY_LOCAL_MACHINE);
    // The false argument creates no key just to remove a value; when the key is absent there is
    // nothing to delete.
    if (registry.OpenKey(std::string("\\") + addins::visio::kKelvoKey, false))
        registry.DeleteValue("InstallRoot");
}

void VisioAddonScene::SetDdeValue(const std::string& name, const std::string& value)
{
    MachineKey(addins::visio::kDdeKey).WriteString(name, value);
}

std::shared_ptr<platform::office::MemoryShape> VisioAddonScene::Shape(const std::string& name) const
{
    auto shape = Page()->Find(name);
    if (!shape)
        throw std::runtime_error("no shape " + name);
    return shape;
}

std::shared_ptr<platform::office::MemoryShape> VisioAddonScene::Draw(int ordinal)
{
    host.Run(ordinal);
    // Relies on the ordinal's add-on appending its shape last on the page.
    return Page()->shapes().back();
}

std::shared_ptr<platform::office::MemoryShape> VisioAddonScene::PlaceNode(int ordinal, double x, double y)
{
    const auto node = Draw(ordinal);
    // The move runs as a user action, so the add-on sees it as the user's move rather than its
    // own.
    host.UserAction([&](platform::office::MemoryPage& page) { page.MoveShape(*node, x, y); });
    return node;
}

std::shared_ptr<platform::office::MemoryShape> VisioAddonScene::Connect(
    const std::shared_ptr<platform::office::MemoryShape>& from,
    const std::shared_ptr<platform::office::MemoryShape>& to)
{
    // Ordinal 8 draws a contribution line, and both of its ends are then glued as a user would
    // glue them.
    const auto line = Draw(8);
    host.GlueAsUser(*line, platform::office::visio::visBegin, *from);
    host.GlueAsUser(*line, platform::office::visio::visEnd, *to);
    return line;
}

void VisioAddonScene::SelectOnly(const std::vector<std::shared_ptr<platform::office::MemoryShape>>& shapes)
{
    std::vector<int> ids;
    for (const auto& shape : shapes)
        ids.push_back(shape->id());
    // Replaces the whole selection with exactly these shapes' ids.
    host.visio->activeWindow()->SetSelection(ids);
}

std::vector<std::string> VisioAddonScene::LinkFiles() const
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dragIn))
        names.push_back(entry.path().filename().string());
    // Sorted because directory order is unspecified, so the tests get a stable list.
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> VisioAddonScene::LinkFileLines(const std::string& tileName) const
{
    const fs::path file = fs::path(dragIn) / (tileName + ".PEXO");
    // A missing link file gives an empty list rather than an error.
    if (!fs::exists(file))
        return {};
    // Link files end their lines with CRLF.
    return Lines(kelvo::test::ReadFile(file), "\r\n");
}

std::vector<std::string> VisioAddonScene::Messages() const
{
    std::vector<std::string> texts;
    for (const auto& message : host.dialogs.messages())
        texts.push_back(message.caption + ": " + message.text);
    return texts;
}

DesktopRequests::DesktopRequests()
{
    process_.start(KELVO_VISIO_TEST_DESKTOP, {});
    // Waits up to 60 s for the process to start and for a first line "ready". lines_ is then
    // cleared, so later calls to Wait count only the lines that follow.
    ready_ = process_.waitForStarted(60000) && Wait(1) == std::vector<std::string>{"ready"};
    lines_.clear();
}

DesktopRequests::~DesktopRequests()
{
    process_.closeWriteChannel();
    // Closing standard input gives the process 30 s to finish before it is killed.
    if (!process_.waitForFinished(30000))
        process_.kill();
}

std::vector<std::string> DesktopRequests::Wait(std::size_t count)
{
    QElapsedTimer waited;
    waited.start();
    while (lines_.size() < count && waited.elapsed() < 60000) {
        // Blocks in slices of at most 500 ms so the 60 s total is kept, and stops early once the
        // process has ended with nothing left to read.
        if (!process_.canReadLine() && !process_.waitForReadyRead(int(std::min<qint64>(500, 60000 - waited.elapsed()))))
            if (process_.state() != QProcess::Running)
                break;
        pending_ += process_.readAllStandardOutput();
        // Each complete line is moved into lines_; a partial line stays in pending_ until its
        // newline arrives.
        for (qsizetype end; (end = pending_.indexOf('\n')) >= 0; pending_.remove(0, end + 1))
            lines_.push_back(pending_.left(end).toStdString());
    }
    return lines_;
}

}  // namespace visio_test
