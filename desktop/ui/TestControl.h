#pragma once
// TTestControl: a test's handle on a running program that the test started
// itself. It exists only when the environment variable KELVO_TEST_CONTROL
// names a topic: then the program offers a DDE conversation of that name
// under the service "KelvoTestControl" (the DDE layer serves only this user's
// clients). A test that runs several copies gives each its own topic.
//
// Execute requests (lines):
//   "activate"                  the application is activated (its activation handler runs)
//   "view", number              the window shows that view (SwitchView)
//   "menu", object name         the window's menu item of that name is chosen (once this request is answered)
//   "rename tile", id, name     the tile is renamed as the tile commands rename it
//   "delete ne", id             the NE and its descendants are deleted as the tree command deletes them
// Request items (the answer has one entry per line):
//   "bench", "page"             the captions shown under the bench's or the page's items
//   "spill line 1" .. "spill line 5"
//                               the line's title, then the names of its tiles
//   "tile list", "spill tiles"  the names in the cabinet's or the spill view's tile grid
//   "label " + object name      the text of the window's label of that name ("" while it is hidden)

#include <QObject>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/dde/DdeServer.h"
#include "platform/dde/DdeServerConv.h"

class TMainForm;

class TTestControl : public QObject {
    Q_OBJECT
public:
    static constexpr const char* kService = "KelvoTestControl";
    static constexpr const char* kEnvironmentVariable = "KELVO_TEST_CONTROL";

    // The control the environment asks for, offered at once; none without it.
    static std::unique_ptr<TTestControl> FromEnvironment(TMainForm& form);

    TTestControl(TMainForm& form, const std::string& topic);
    ~TTestControl() override;

    bool Start(std::string* error = nullptr);

    void Execute(const std::vector<std::string>& lines);
    std::optional<std::string> Answer(const std::string& item);

private:
    TMainForm& form_;
    // Declared first: the conversation unregisters from it when it goes.
    platform::dde::DdeServer server_;
    platform::dde::DdeServerConv conv_;
};
