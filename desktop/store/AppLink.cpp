#include "desktop/store/AppLink.h"

#include <utility>

#include "platform/shell/Programs.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/StrUtils.h"

namespace {

constexpr int kMaxFailedTries = 8;  // the ninth failure gives up

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

bool BreaksQuotes(std::string_view text)
{
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '[' || c == ']' || c < 0x20 || c == 0x7f)
            return true;
    }
    return false;
}

// The page stands unquoted between "," and ")".
bool BreaksArgumentList(std::string_view text)
{
    return BreaksQuotes(text) || text.find_first_of("(),") != std::string_view::npos;
}

}  // namespace

std::string AcrobatPage(const std::string& place)
{
    const auto dash = place.find('-');
    const std::size_t start = dash == std::string::npos ? 0 : dash + 1;
    return platform::vcl::Trim(std::string_view(place).substr(start, 5));
}

std::vector<std::string> OpenMacros(int kind, const std::string& document, const std::string& place)
{
    const bool goTo = place != "none";
    switch (kind) {
    case akWord: {
        std::vector<std::string> macros{"[AppRestore()]", "[AppShow()]", "[FileOpen(" + Quoted(document) + ")]"};
        if (goTo)
            macros.push_back("[EditBookmark(" + Quoted(place) + ",0,.Goto)]");
        return macros;
    }
    case akExcel: {
        std::vector<std::string> macros{"[App.Restore()]", "[AppShow()]", "[Open(" + Quoted(document) + ")]"};
        if (goTo)
            macros.push_back("[FORMULA.GOTO(" + Quoted(place) + ")]");
        return macros;
    }
    case akPowerPoint:
        return {"[AppRestore()]", "[AppShow()]", "[FileOpen(" + Quoted(document) + ")]"};
    case akAcrobat: {
        std::vector<std::string> macros{"[FileOpenEx(" + Quoted(document) + ")]"};
        if (goTo) {
            macros.push_back("[DocOpen(" + Quoted(document) + ")]");
            macros.push_back("[DocGoTo(" + Quoted(document) + "," + AcrobatPage(place) + ")]");
        }
        return macros;
    }
    default:
        return {""};
    }
}

std::optional<std::string> UnsafeMacroText(int kind, const std::string& document, const std::string& place)
{
    const bool goTo = place != "none";
    switch (kind) {
    case akWord:
    case akExcel:
        if (BreaksQuotes(document))
            return document;
        if (goTo && BreaksQuotes(place))
            return place;
        return std::nullopt;
    case akPowerPoint:
        if (BreaksQuotes(document))
            return document;
        return std::nullopt;
    case akAcrobat:
        if (BreaksQuotes(document))
            return document;
        if (goTo && BreaksArgumentList(AcrobatPage(place)))
            return place;
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

void ShowUnsafeTextRefused(const std::string& text)
{
    platform::vcl::ShowMessage("unable to open this File in its application\r"
                               "This path or linked place holds a character that cannot be passed on "
                               "(a double quote, a bracket or a control character):\r" +
                               text);
}

TAppLink::TAppLink(std::function<void(bool)> switchTimer) : switchTimer_(std::move(switchTimer)) {}

void TAppLink::SwitchTimer(bool on)
{
    timerEnabled_ = on;
    if (switchTimer_)
        switchTimer_(on);
}

bool TAppLink::Link(const std::string& service, const std::string& topic, bool startService)
{
    std::vector<std::string> serviceProgram;
    if (startService) {
        if (const auto found = platform::shell::FindProgram(service, ""))
            serviceProgram.push_back(found.path);
    }
    myDde_.SetServiceApplication(std::move(serviceProgram));
    return myDde_.Connect(service, topic);
}

void TAppLink::Record(TPendingOpen request)
{
    request.failedTries = 0;
    pending_ = std::move(request);
    SwitchTimer(true);
}

void TAppLink::AppTimerTimer()
{
    if (pending_.kind == akNone) {
        SwitchTimer(false);
        return;
    }
    // The opening made its one start of the application already; a tick only links.
    if (!Link(pending_.service, pending_.topic, false)) {
        if (++pending_.failedTries > kMaxFailedTries) {
            SwitchTimer(false);
            pending_ = {};
            platform::vcl::ShowMessage("unable to connect to the application");
        }
        return;
    }
    SwitchTimer(false);
    const TPendingOpen request = std::exchange(pending_, {});
    if (const auto unsafe = UnsafeMacroText(request.kind, request.document, request.place)) {
        ShowUnsafeTextRefused(*unsafe);
        return;
    }
    for (const std::string& macro : OpenMacros(request.kind, request.document, request.place))
        myDde_.ExecuteMacro(macro, false);
}
