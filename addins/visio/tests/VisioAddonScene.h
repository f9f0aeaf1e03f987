#pragma once
// One set-up of the Visio add-on's world for a test: an install root named by
// the machine hive, with its data folders, the add-on's pictures and
// Boardshot in "Programs" and no current knowledge element; a saved drawing
// "Flow.vsd" open in the in-memory Visio; and the Visio test host with the
// real add-on library loaded.

#include <QProcess>

#include <ctime>
#include <string>
#include <vector>

#include "addins/visio/tests/VisioTestHost.h"
#include "tests/support/TestSupport.h"

namespace visio_test {

// The built add-on library.
std::string AddonLibrary();

using kelvo::test::LocalTime;

class VisioAddonScene {
public:
    // `installRoot`: whether the machine hive names the install root when the add-on is loaded.
    explicit VisioAddonScene(bool loadAddon = true, bool installRoot = true);

    // The machine hive's "InstallRoot" of "SOFTWARE\Quillmar Inc\Kelvo".
    static void SetInstallRoot(const std::string& folder);
    static void RemoveInstallRoot();
    // A value under "SOFTWARE\Quillmar Inc\Kelvo\Settings\DDE".
    static void SetDdeValue(const std::string& name, const std::string& value);

    void LoadAddon();
    // The drawing's page.
    std::shared_ptr<platform::office::MemoryPage> Page() const { return drawing->page(); }
    std::shared_ptr<platform::office::MemoryShape> Shape(const std::string& name) const;

    // Runs an add-on that draws a shape; the new shape.
    std::shared_ptr<platform::office::MemoryShape> Draw(int ordinal);
    // A node drawn by its add-on and moved to (x, y), as a user does.
    std::shared_ptr<platform::office::MemoryShape> PlaceNode(int ordinal, double x, double y);
    // A Contribution drawn by its add-on and glued by the user, begin then end.
    std::shared_ptr<platform::office::MemoryShape> Connect(const std::shared_ptr<platform::office::MemoryShape>& from,
                                                           const std::shared_ptr<platform::office::MemoryShape>& to);
    // Exactly these shapes selected in the drawing's window, in this order.
    void SelectOnly(const std::vector<std::shared_ptr<platform::office::MemoryShape>>& shapes);

    // Names of the files in the drag-in folder, sorted.
    std::vector<std::string> LinkFiles() const;
    // The lines of a link file (CR LF line ends required), empty when absent.
    std::vector<std::string> LinkFileLines(const std::string& tileName) const;
    // The messages shown, as "<caption>: <text>".
    std::vector<std::string> Messages() const;

    kelvo::test::TempDir root;
    std::string install;   // the install root
    std::string dragIn;    // its drag-in folder, as the desktop program spells it
    std::string pictures;  // its "Files in System"
    std::string programs;
    std::string charts;    // the folder of the drawing
    VisioTestHost host;
    std::shared_ptr<platform::office::MemoryDocument> drawing;
};

// The desktop program's DDE side in a process of its own: every execute
// request it receives, one line each (a CR shown as "\r").
class DesktopRequests {
public:
    DesktopRequests();
    ~DesktopRequests();
    bool ready() const { return ready_; }
    // Waits until `count` requests have come (or a generous time has passed); all so far.
    std::vector<std::string> Wait(std::size_t count);

private:
    QProcess process_;
    QByteArray pending_;
    std::vector<std::string> lines_;
    bool ready_ = false;
};

}  // namespace visio_test
