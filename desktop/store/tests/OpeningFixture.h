#pragma once
// What the tests of opening tiles share: a real store in a temp folder, the
// recording dialog service and starter, the DDE link that completes openings
// in applications, fake Office applications offered on the real
// DDE layer by this process, Office program folders in the registry, and a
// PATH of the test's own.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "desktop/store/ActivityLog.h"
#include "desktop/store/AppLink.h"
#include "desktop/store/Desktop.h"
#include "desktop/store/OpenTiles.h"
#include "desktop/store/tests/StoreFixture.h"
#include "platform/dde/DdeServer.h"
#include "platform/dde/DdeServerConv.h"
#include "platform/dde/tests/PeerProcess.h"
#include "platform/paths/Paths.h"
#include "platform/registry/Registry.h"
#include "platform/shell/Starter.h"
#include "platform/vcl/Dialogs.h"
#include "tests/support/TestSupport.h"

namespace opening_test {

namespace fs = std::filesystem;

// What an opening returned for the program's own viewers, as text: "" for
// nothing, else the viewer and what it is to show.
inline std::string Described(const std::optional<TViewerRequest>& request)
{
    if (!request)
        return "";
    struct {
        std::string operator()(const TScrapSheetRequest& r) const { return "scrap sheet " + r.file; }
        std::string operator()(const TSpillSetRequest& r) const { return "spill set " + std::to_string(r.tileId); }
        std::string operator()(const TCabinetConfigurationRequest& r) const
        {
            return "cabinet configuration " + std::to_string(r.id) + (r.switchView ? " with its view" : "");
        }
        std::string operator()(const TMapRequest& r) const
        {
            return "map " + r.file + (r.fromList ? " from the list" : "");
        }
        std::string operator()(const TMediaClipRequest& r) const
        {
            return "clip " + r.file + " " + std::to_string(r.start) + " to " + std::to_string(r.end);
        }
    } describe;
    return std::visit(describe, *request);
}

// The status bar: the messages the activity log echoes there for a while,
// and the notes that stay there until the next status text.
class StatusBarRecorder {
public:
    explicit StatusBarRecorder(TDesktop& desk)
    {
        QObject::connect(&desk.Events(), &TStoreEvents::StatusMessage, &desk.Events(),
                         [this](const std::string& message) { messages.push_back(message); });
        QObject::connect(&desk.Events(), &TStoreEvents::StatusNote, &desk.Events(),
                         [this](const std::string& note) { notes.push_back(note); });
    }
    void clear()
    {
        messages.clear();
        notes.clear();
    }
    std::vector<std::string> messages;
    std::vector<std::string> notes;
};

// A running Office application as far as DDE goes: its service and topic,
// recording every execute text in the order received.
struct FakeApplication {
    platform::dde::DdeServer server;
    platform::dde::DdeServerConv conv;
    std::vector<std::string> macros;

    FakeApplication(const std::string& service, const std::string& topic) : server(service), conv(topic)
    {
        conv.OnExecuteMacro = [this](platform::dde::DdeServerConv&, const std::vector<std::string>&,
                                     const std::string& text) { macros.push_back(text); };
        std::string error;
        EXPECT_TRUE(server.Register(conv, &error)) << error;
    }

    // Runs the event loop until `count` macros have arrived.
    bool WaitForMacros(std::size_t count)
    {
        return kelvo::test::WaitUntil([&] { return macros.size() >= count; });
    }
};

class OpeningTest : public testing::Test {
protected:
    void SetUp() override
    {
        store.Desk().FilesInSystemFolder = store.Root() + "/Data/Files in System/";
        store.Desk().InstallRootFolder = store.Root();
        store.Desk().ProgramsFolder = store.Root() + "/Programs";
        fs::create_directories(store.Desk().FilesInSystemFolder);
        fs::create_directories(docs);
        fs::create_directories(bin);
        platform::registry::TRegistry(platform::registry::HKEY_CURRENT_USER).DeleteKey("SOFTWARE\\Microsoft\\Office");
        // Programs named as the services are looked up on PATH: only the test's own folder.
        const char* path = std::getenv("PATH");
        savedPath = path ? path : "";
        ::setenv("PATH", bin.c_str(), 1);
    }

    void TearDown() override
    {
        ::setenv("PATH", savedPath.c_str(), 1);
    }

    // Adds a live tile; `filePath` "" means the store folder.
    int AddTile(int code, const std::string& longName, const std::string& filePath = {},
                const std::string& settings = {})
    {
        auto& t = store.Data().TileSearch;
        t.Append();
        t.FieldByName("Parent_id").SetAsInteger(neId);
        t.FieldByName("file_long_name").SetAsString(longName);
        t.FieldByName("file_path").SetAsString(filePath);
        t.FieldByName("file_type").SetAsInteger(code);
        t.FieldByName("File_Settings").SetAsString(settings);
        t.FieldByName("Order").SetAsInteger(1);
        t.Post();
        return t.FieldByName("ID").AsInteger();
    }

    // A document in the test's documents folder; its path.
    std::string Document(const std::string& name)
    {
        kelvo::test::WriteFile(docs / name, "content");
        return (docs / name).string();
    }
    std::string DocsFolder() const { return docs.string() + "/"; }

    // An executable file that only exits (or runs `body`), standing in for a program.
    static std::string PlaceProgram(const fs::path& folder, const std::string& name, const std::string& body = {})
    {
        fs::create_directories(folder);
        kelvo::test::WriteFile(folder / name, "#!/bin/sh\n" + body + "\nexit 0\n");
        fs::permissions(folder / name, fs::perms::owner_all, fs::perm_options::add);
        return (folder / name).string();
    }

    // Office records `folder` as its program folder under that version.
    static void SetOfficeFolder(const std::string& version, const std::string& folder)
    {
        platform::registry::TRegistry registry(platform::registry::HKEY_CURRENT_USER);
        ASSERT_TRUE(registry.OpenKey("SOFTWARE\\Microsoft\\Office\\" + version + "\\Word\\Options", true));
        registry.WriteString("ProgramDir", folder);
    }

    // The programs started, each as its path and arguments joined by " | ".
    std::vector<std::string> Starts() const
    {
        std::vector<std::string> starts;
        for (const auto& start : starter.programs()) {
            std::string text = start.program;
            for (const auto& arg : start.args)
                text += " | " + arg;
            starts.push_back(text);
        }
        return starts;
    }

    StoreFixture store;
    kelvo::test::TempDir work;
    fs::path docs = work / "docs";
    fs::path bin = work / "bin";
    std::string savedPath;
    platform::vcl::RecordingDialogs dialogs;
    platform::shell::RecordingStarter starter;
    StatusBarRecorder statusBar{store.Desk()};
    // The link's timer ticks only once an hour: the tests tick it by hand.
    TAppLink link{std::chrono::hours(1)};
    int neId = store.AddNE("Projects", 1, 0);
};

}  // namespace opening_test
