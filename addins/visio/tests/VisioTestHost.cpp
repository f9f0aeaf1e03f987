/*
 * Holds a single live host in a function-local static, so that the extern "C" functions at the end
 * can reach it from inside the loaded add-on library. The add-on is opened with dlopen and its
 * entry is looked up. Every enumerate and run then goes through Send, and registrations return
 * through RegisterWithHost into addons. Run and UserAction both end by draining the add-on runs
 * the in-memory Visio queued, so add-ons fired by event cells run after the command that caused
 * them. Messages the add-on shows pass through LoggingDialogs, which writes them to the Visio log
 * before the recording dialogs answer.
 */
#include "addins/visio/tests/VisioTestHost.h"

#include <dlfcn.h>

#include <stdexcept>

#include "addins/visio/VisioAddon.h"
#include "platform/paths/Paths.h"

namespace visio_test {

namespace kit = platform::office::visio_addon;
using platform::office::MemoryPage;

namespace {

// The pointer is a function-local static, so the constructor, the destructor and the exports share
// one pointer that is initialised before any use.
VisioTestHost*& Current()
{
    static VisioTestHost* host = nullptr;
    return host;
}

// This is the callback the add-on calls for each add-on it registers. The handle is the host that
// Enumerate placed in registrationHandle.
std::uint16_t RegisterWithHost(void* handle, const kit::VisioAddonRecord* record)
{
    return static_cast<VisioTestHost*>(handle)->Register(record);
}

}  // namespace

// Logs every message in the host's order of events, then lets the recording
// service answer it.
class VisioTestHost::LoggingDialogs : public platform::vcl::DialogService {
public:
    explicit LoggingDialogs(VisioTestHost& host) : host_(host) {}
    platform::vcl::Answer Message(const platform::vcl::MessageRequest& request) override
    {
        // The message is logged before it is answered, so the log places it among the automation
        // calls in the order it happened.
        host_.visio->log().Add("message " + request.caption + ": " + request.text);
        return host_.dialogs.Message(request);
    }
    std::optional<std::string> Input(const platform::vcl::InputRequest& request) override
    {
        host_.visio->log().Add("input " + request.caption + ": " + request.prompt);
        return host_.dialogs.Input(request);
    }
    std::optional<std::string> ChooseFile(const platform::vcl::FileRequest& request) override
    {
        host_.visio->log().Add("file " + request.caption);
        return host_.dialogs.ChooseFile(request);
    }

private:
    VisioTestHost& host_;
};

VisioTestHost::VisioTestHost() : logging_(std::make_unique<LoggingDialogs>(*this))
{
    // Current holds only one pointer, so a second host would leave the exports answering for one
    // of the two. Creating it throws instead.
    if (Current())
        throw std::logic_error("one Visio test host at a time");
    Current() = this;
}

VisioTestHost::~VisioTestHost()
{
    if (library_)
        dlclose(library_);
    // Clearing the pointer lets the next test create a host, and makes the exports return 0 or
    // null afterwards.
    Current() = nullptr;
}

bool VisioTestHost::LoadAddon(const std::string& libraryPath, std::string* error)
{
    // RTLD_NOW resolves all of the library's symbols at load time, so an unresolved one fails here
    // instead of at a later call. RTLD_LOCAL keeps its symbols out of the global namespace.
    library_ = dlopen(libraryPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library_)
        entry_ = reinterpret_cast<kit::VisioLibMainFunction>(dlsym(library_, kit::kEntryExport));
    if ((!library_ || !entry_) && error) {
        // dlerror can return null, and then a generic message with the path is used. If the
        // library opened but the entry is missing, the text comes from the failed dlsym.
        const char* why = dlerror();
        *error = why ? why : "cannot load " + libraryPath;
    }
    return entry_ != nullptr;
}

void* VisioTestHost::Symbol(const char* name) const { return library_ ? dlsym(library_, name) : nullptr; }

std::uint16_t VisioTestHost::Send(std::uint16_t message, std::uint16_t ordinal, kit::VisioAddonParameters* parameters)
{
    // With no entry loaded, every message answers kNotHandled and nothing is called.
    return entry_ ? entry_(message, ordinal, parameters) : kit::kNotHandled;
}

std::uint16_t VisioTestHost::Enumerate()
{
    kit::VisioAddonParameters parameters;
    // The host passes itself as the handle, so RegisterWithHost can route each record back to
    // Register on this instance.
    parameters.registrationHandle = this;
    parameters.registerAddon = RegisterWithHost;
    return Send(kit::kEnumerate, 0, &parameters);
}

std::uint16_t VisioTestHost::Register(const kit::VisioAddonRecord* record)
{
    // A null name is stored as an empty string, so RunByName can compare it without a null check.
    addons.push_back({record->ordinal, record->attributes, record->enableMask, record->invokeMask,
                      record->name ? record->name : ""});
    return kit::kSuccess;
}

std::uint16_t VisioTestHost::RunOnce(std::uint16_t ordinal, bool withApplication)
{
    // The run is logged before the add-on is entered, so its own calls follow this line in the
    // log.
    visio->log().Add("run " + std::to_string(ordinal));
    kit::VisioAddonParameters parameters;
    parameters.application = withApplication ? visio.get() : nullptr;
    const std::uint16_t result = Send(kit::kRun, ordinal, &parameters);
    // What the add-on moved queues the add-ons of its shapes' event cells.
    visio->NoteChanges();
    return result;
}

std::uint16_t VisioTestHost::Run(std::uint16_t ordinal, bool withApplication)
{
    const std::uint16_t result = RunOnce(ordinal, withApplication);
    DeliverQueuedAddons();
    return result;
}

bool VisioTestHost::RunByName(const std::string& name)
{
    // The first registered add-on whose name matches without regard to case is run, and later
    // duplicates are ignored.
    for (const auto& addon : addons)
        if (platform::paths::EqualNoCase(addon.name, name)) {
            Run(addon.ordinal);
            return true;
        }
    return false;
}

bool VisioTestHost::PressButton(int position)
{
    const auto& toolbars = visio->customToolbars();
    const auto toolbar =
        toolbars ? toolbars->Find(platform::office::visio::visUIObjSetDrawing, addins::visio::kToolbarName) : nullptr;
    // A missing toolbar set, a missing "Kelvo" toolbar and a position outside its items all give
    // false without running anything.
    if (!toolbar || position < 0 || position >= static_cast<int>(toolbar->items.size()))
        return false;
    return RunByName(toolbar->items[position]->addOnName);
}

std::shared_ptr<MemoryPage> VisioTestHost::Page() const
{
    const auto window = visio->activeWindow();
    return window ? window->document()->page() : nullptr;
}

void VisioTestHost::UserAction(const std::function<void(MemoryPage&)>& change)
{
    const auto page = Page();
    if (!page)
        throw std::logic_error("no active drawing");
    change(*page);
    // The queued add-ons are delivered after the user's change, as they are after a run.
    DeliverQueuedAddons();
}

void VisioTestHost::GlueAsUser(platform::office::MemoryShape& connector, int part, platform::office::MemoryShape& node)
{
    const auto window = visio->activeWindow();
    // All other shapes are deselected, so the connector is the only selected shape when the glue
    // happens.
    window->DeselectAll();
    window->Select(connector, platform::office::visio::visSelect);
    UserAction([&](MemoryPage& page) { page.GlueEnd(connector, part, node); });
}

void VisioTestHost::DeliverQueuedAddons()
{
    // A run may queue further runs; a drawing that keeps queueing is a fault of the test.
    for (int round = 0; round < 100; ++round) {
        const auto queued = visio->TakePendingAddonRuns();
        if (queued.empty())
            return;
        for (const auto& name : queued)
            for (const auto& addon : addons)
                if (platform::paths::EqualNoCase(addon.name, name)) {
                    // RunOnce is used rather than Run, so this loop alone drains the queue instead
                    // of calling itself.
                    RunOnce(addon.ordinal, true);
                    break;
                }
    }
    throw std::logic_error("the add-ons keep queueing runs");
}

platform::vcl::DialogService& VisioTestHost::hostDialogs() { return *logging_; }

}  // namespace visio_test

// Default visibility keeps these extern "C" functions visible to symbol lookup by the loaded
// add-on.
#define HOST_EXPORT extern "C" __attribute__((visibility("default")))

HOST_EXPORT platform::vcl::DialogService* KelvoHostDialogs()
{
    visio_test::VisioTestHost* host = visio_test::Current();
    return host ? &host->hostDialogs() : nullptr;
}

HOST_EXPORT int KelvoHostSeconds(double* seconds)
{
    visio_test::VisioTestHost* host = visio_test::Current();
    // The function returns 0 when no host exists, no seconds were set, or the out pointer is null.
    // It writes only on 1, so without a value the add-on uses its own clock.
    if (!host || !host->seconds || !seconds)
        return 0;
    *seconds = *host->seconds;
    return 1;
}

HOST_EXPORT int KelvoHostLocalTime(std::tm* time)
{
    visio_test::VisioTestHost* host = visio_test::Current();
    // The local time follows the same rule as the seconds: 0 and nothing written unless a host has
    // a localTime and the pointer is not null.
    if (!host || !host->localTime || !time)
        return 0;
    *time = *host->localTime;
    return 1;
}
