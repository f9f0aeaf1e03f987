#pragma once
// A host that plays Visio's part for the Visio add-on: it loads the add-on
// library by its full path, sends its entry VisioLibMain the messages Visio
// sends (enumerate, run, any other), keeps the add-ons it registers, runs
// them by ordinal, by name (as a formula's RUNADDON or a toolbar button does)
// and from the installed "Kelvo" toolbar, plays the drawing with the
// in-memory Visio and delivers the add-ons that moved shapes queue, after the
// add-on that is running, as Visio does. Every call is recorded in order in
// the in-memory Visio's log: the automation calls, "run <ordinal>" for each
// run and "message <caption>: <text>" for each message the add-on shows
// (answered from a RecordingDialogs through the host's KelvoHostDialogs
// export). One host at a time per process.

#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/office/MemoryVisio.h"
#include "platform/office/VisioAddonKit.h"
#include "platform/vcl/Dialogs.h"

namespace visio_test {

// An add-on as the add-on library registered it.
struct HostAddon {
    std::uint16_t ordinal = 0;
    std::uint16_t attributes = 0;
    std::uint32_t enableMask = 0;
    std::uint16_t invokeMask = 0;
    std::string name;
};

class VisioTestHost {
public:
    VisioTestHost();
    ~VisioTestHost();
    VisioTestHost(const VisioTestHost&) = delete;
    VisioTestHost& operator=(const VisioTestHost&) = delete;

    // Loads the add-on library (dlopen by full path); false with `error` set on failure.
    bool LoadAddon(const std::string& libraryPath, std::string* error);
    bool loaded() const { return library_ != nullptr; }
    // A symbol of the add-on library, null when it exports none of that name.
    void* Symbol(const char* name) const;

    // Sends VisioLibMain a message with a parameter block; its result.
    std::uint16_t Send(std::uint16_t message, std::uint16_t ordinal,
                       platform::office::visio_addon::VisioAddonParameters* parameters);
    // Asks the add-on for its add-ons; they land in `addons`.
    std::uint16_t Enumerate();
    // Runs the add-on of the ordinal with the application (or with none),
    // then delivers the add-ons its changes queued.
    std::uint16_t Run(std::uint16_t ordinal, bool withApplication = true);
    // Runs a registered add-on by name (without regard to case); false when none has it.
    bool RunByName(const std::string& name);
    // Presses the button at a position of the installed "Kelvo" toolbar;
    // false when there is no such button.
    bool PressButton(int position);
    // What a user does on the active drawing's page (the page's undoable
    // actions: GlueEnd, MoveEnd, MoveShape, UserAction), then the add-ons it queued.
    void UserAction(const std::function<void(platform::office::MemoryPage&)>& change);
    // The user drags a connector's end onto a node: the connector is selected
    // and its end glued to the node's centre.
    void GlueAsUser(platform::office::MemoryShape& connector, int part, platform::office::MemoryShape& node);
    // Runs the queued add-ons, and those they queue, until none is left.
    void DeliverQueuedAddons();

    // The active drawing's page (null without one).
    std::shared_ptr<platform::office::MemoryPage> Page() const;
    const std::vector<std::string>& calls() const { return visio->log().calls(); }

    std::shared_ptr<platform::office::MemoryVisio> visio = std::make_shared<platform::office::MemoryVisio>();
    std::vector<HostAddon> addons;
    platform::vcl::RecordingDialogs dialogs;
    // The local time the host gives the add-on's tile names; nothing: the
    // add-on takes the clock's.
    std::optional<std::tm> localTime;
    // The steady seconds the host gives the contribution check; nothing: the
    // add-on takes the clock's.
    std::optional<double> seconds;

    // Used by the exported entries.
    platform::vcl::DialogService& hostDialogs();
    std::uint16_t Register(const platform::office::visio_addon::VisioAddonRecord* record);

private:
    class LoggingDialogs;
    std::uint16_t RunOnce(std::uint16_t ordinal, bool withApplication);

    void* library_ = nullptr;
    platform::office::visio_addon::VisioLibMainFunction entry_ = nullptr;
    std::unique_ptr<LoggingDialogs> logging_;
};

}  // namespace visio_test
