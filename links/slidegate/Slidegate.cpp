/*
 * Runs the link program from start to finish. RunSlidegate starts automation and calls
 * OpenAtSlide, which parses the joined arguments into a path and a slide id and gets the
 * application from the connector. SelectSlide then reuses the presentation in front when its full
 * name matches and otherwise opens the path, then selects the slide. Each failure ends in one
 * warning box captioned "Slidegate", and the exit code is 0 on every path. Automation is ended
 * only after OpenAtSlide has returned, and only if it started.
 */
#include "links/slidegate/Slidegate.h"

#include <cstdint>
#include <limits>

#include "platform/vcl/Dialogs.h"
#include "platform/vcl/StrUtils.h"

namespace links {
namespace {

namespace office = platform::office;
namespace vcl = platform::vcl;

// kCouldNotLink is shown only when automation cannot start. kCouldNotCreate covers an unparsable
// line and a connector that yields no application.
constexpr const char* kCouldNotLink = "Could not link to PowerPoint";
constexpr const char* kCouldNotCreate = "Could not create Powerpoint Kelvo Link.";

void Report(const std::string& text)
{
    // The tests look up every message by this "Slidegate" caption.
    vcl::MessageBox(text, "Slidegate", vcl::Buttons::Ok, vcl::Icon::Warning);
}

void SelectSlide(office::powerpoint::Application& application, const SlidegateCommandLine& commandLine)
{
    // The application is made visible before anything else that can throw, so it stays shown even
    // when opening or selecting fails.
    application.SetVisible(true);
    const auto presentations = application.Presentations();
    std::shared_ptr<office::powerpoint::Presentation> presentation;
    // The active presentation is asked for only when something is open. With nothing open the code
    // goes straight to Open, with no ActivePresentation call.
    if (presentations->Count() > 0) {
        std::shared_ptr<office::powerpoint::Presentation> active;
        try {
            active = application.ActivePresentation();
        } catch (const office::AutomationError&) {
            // Presentations open without a window leave none in front: open the path as when none is open.
        }
        // Exactly the same path, case included: another spelling is another file here.
        if (active && active->FullName() == commandLine.presentationPath)
            presentation = std::move(active);
    }
    if (!presentation)
        presentation = presentations->Open(commandLine.presentationPath, false, false, true);
    // An unknown slide id raises AutomationError here, and OpenAtSlide turns it into a warning
    // carrying the error's text.
    presentation->Slides()->FindBySlideID(commandLine.slideId)->Select();
}

void OpenAtSlide(const std::vector<std::string>& args, office::PowerPointConnector& connector)
{
    // Parsing comes before CreateApplication, so a malformed line never starts the application.
    const auto commandLine = SlidegateCommandLine::Parse(args);
    if (!commandLine) {
        // Without both markers there is nothing sensible to open.
        Report(kCouldNotCreate);
        return;
    }
    const auto application = connector.CreateApplication("Powerpoint.Application");
    if (!application) {
        Report(kCouldNotCreate);
        return;
    }
    // Only errors from SelectSlide are caught here. An error whose text is empty ends the program
    // with no box.
    try {
        SelectSlide(*application, *commandLine);
    } catch (const office::AutomationError& error) {
        // A missing presentation or slide: say what PowerPoint reported rather than end silently.
        if (*error.what())
            Report(error.what());
    }
}

}  // namespace

std::optional<int> SlideIdValue(std::string_view text)
{
    // The value is held in 64 bits so the multiply cannot overflow. It is at most INT_MAX before
    // each step, so the next value is below about 2.2e10.
    std::int64_t value = 0;
    for (const char c : text) {
        // "0" and any non-digit add nothing but still shift the value one place. For example,
        // "1a2" gives 1, then 10, then 102.
        value = value * 10 + (c >= '1' && c <= '9' ? c - '0' : 0);
        if (value > std::numeric_limits<int>::max())
            return std::nullopt;
    }
    return static_cast<int>(value);
}

std::optional<SlidegateCommandLine> SlidegateCommandLine::Parse(const std::vector<std::string>& args)
{
    // Arguments split by a shell are rejoined with blanks. For example, {"|/d/My", "Deck.ppt^7"}
    // becomes "|/d/My Deck.ppt^7".
    const std::string line = platform::vcl::JoinWithBlanks(args);
    const auto bar = line.find('|');
    const auto caret = line.rfind('^');
    // The first "|" and the last "^" must appear in that order. For "^256|/d/Plan.ppt", caret 0 is
    // less than bar 4, so the line is refused.
    if (bar == std::string::npos || caret == std::string::npos || caret < bar)
        return std::nullopt;
    const auto slideId = SlideIdValue(std::string_view(line).substr(caret + 1));
    if (!slideId)
        return std::nullopt;
    // The length caret-bar-1 drops both markers. For "|/d/Plan.ppt^256", bar is 0 and caret is 12,
    // which gives the 11 characters "/d/Plan.ppt".
    return SlidegateCommandLine{line.substr(bar + 1, caret - bar - 1), *slideId};
}

int RunSlidegate(const std::vector<std::string>& args, office::PowerPointConnector& connector)
{
    // On this path UninitializeAutomation is never called, because initialization did not succeed.
    if (!connector.InitializeAutomation()) {
        Report(kCouldNotLink);
        return 0;
    }
    OpenAtSlide(args, connector);  // releases every automation object before automation ends
    connector.UninitializeAutomation();
    return 0;
}

}  // namespace links
