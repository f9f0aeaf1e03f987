#include "links/stencilgate/Stencilgate.h"

#include <memory>

#include "platform/vcl/Dialogs.h"
#include "platform/vcl/StrUtils.h"

namespace links {
namespace {

namespace visio = platform::office::visio;
using platform::office::AutomationError;

// The event codes Stencilgate advises while it runs.
constexpr int kAdvisedEventCodes[] = {2, 0x8040};

// The handler of the advised events, which takes no action.
class IgnoredEvents final : public visio::EventSink {
public:
    void VisEventProc(int, int) override {}
};

std::vector<std::shared_ptr<visio::Event>> AdviseEvents(visio::Application& application)
{
    std::vector<std::shared_ptr<visio::Event>> events;
    try {
        const auto list = application.EventList();
        for (const int code : kAdvisedEventCodes) {
            try {
                events.push_back(list->AddAdvise(code, std::make_shared<IgnoredEvents>()));
            } catch (const AutomationError&) {
                // A refused advise is skipped.
            }
        }
    } catch (const AutomationError&) {
    }
    return events;
}

// Takes the advises back, so that Visio keeps no handler of a program that has ended.
void RemoveEvents(const std::vector<std::shared_ptr<visio::Event>>& events)
{
    for (const auto& event : events) {
        try {
            event->Delete();
        } catch (const AutomationError&) {
        }
    }
}

// Clears the window's selection and selects the named shape; a name the page
// does not hold leaves nothing selected, without a message.
void SelectShape(visio::Page& page, visio::Window& window, const std::string& name)
{
    try {
        window.DeselectAll();
        const auto shape = page.Shapes()->Item(name);
        window.Select(*shape, visio::visSelect);
    } catch (const AutomationError&) {
    }
}

// Opens the drawing and selects the shape; false when the drawing, its page
// or its window could not be had.
bool OpenAtShape(visio::Application& application, const StencilgateCommandLine& commandLine)
{
    std::shared_ptr<visio::Page> page;
    std::shared_ptr<visio::Window> window;
    try {
        if (!application.Documents()->Open(commandLine.path))
            return false;
        page = application.ActivePage();
        window = application.ActiveWindow();
    } catch (const AutomationError&) {
        return false;
    }
    if (!page || !window)
        return false;
    if (commandLine.SelectsShape())
        SelectShape(*page, *window, commandLine.shapeName);
    return true;
}

void Run(const std::vector<std::string>& args, platform::office::VisioConnector& connector)
{
    bool reached = false;
    std::vector<std::shared_ptr<visio::Event>> events;
    // Without a "|" there is no drawing to open: Visio is not asked at all.
    if (const auto commandLine = StencilgateCommandLine::Parse(args)) {
        if (const auto application = connector.GetApplication()) {
            events = AdviseEvents(*application);
            reached = OpenAtShape(*application, *commandLine);
        }
    }
    if (!reached)
        platform::vcl::MessageBox("Premature termination of Stencilgate from the Pexo.", "ERROR!",
                                  platform::vcl::Buttons::Ok);
    RemoveEvents(events);
}

}  // namespace

std::optional<StencilgateCommandLine> StencilgateCommandLine::Parse(const std::vector<std::string>& args)
{
    const std::string line = platform::vcl::JoinWithBlanks(args);
    const auto bar = line.find('|');
    if (bar == std::string::npos)
        return std::nullopt;
    return StencilgateCommandLine{line.substr(0, bar), line.substr(bar + 1)};
}

int RunStencilgate(const std::vector<std::string>& args, platform::office::VisioConnector& connector)
{
    if (!connector.InitializeAutomation())
        return 0;
    Run(args, connector);  // releases every automation object before automation ends
    connector.UninitializeAutomation();
    return 1;
}

}  // namespace links
