/*
 * Builds the DDE macro texts that open a document in Word, Excel, PowerPoint or Acrobat and move
 * to a place in it, and checks the texts for characters the macros cannot carry: ones that would
 * end a quoted argument, or, for the unquoted Acrobat page, the argument list. Record stores a
 * request and starts the timer. Each tick tries Link without starting the program. Once the link
 * stands, the tick takes the request out, refuses it with a message when UnsafeMacroText finds a
 * text, and otherwise sends its macros in order.
 */
#include "desktop/store/AppLink.h"

#include <utility>

#include "platform/shell/Programs.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/StrUtils.h"

namespace {

// The counter goes up before the comparison: failures 1 to 8 keep waiting, and the ninth makes it
// 9 > 8.
constexpr int kMaxFailedTries = 8;  // the ninth failure gives up

// Nothing inside is escaped, which is why the texts are checked for double quotes before they are
// sent.
std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// What breaks a quoted macro argument: a double quote, a bracket, a control character.
constexpr std::string_view kQuoteBreakers = "\"[]";
// An Acrobat page stands unquoted between "," and ")": brackets and commas break it too.
constexpr std::string_view kListBreakers = "\"[](),";

bool IsControl(char ch)
{
    // The cast to unsigned keeps bytes of 0x80 and above, which are negative where char is signed,
    // from counting as control characters. Below 0x20 and 0x7f (DEL) count.
    const auto c = static_cast<unsigned char>(ch);
    return c < 0x20 || c == 0x7f;
}

std::string CharacterName(char c)
{
    switch (c) {
    case '"': return "a double quote";
    case '[':
    case ']':
    case '(':
    case ')': return "a bracket";
    case ',': return "a comma";
    case '|': return "a vertical bar";
    case '^': return "a caret";
    default: return IsControl(c) ? "a control character" : std::string("the character ") + c;
    }
}

// The first character of `text` that `characters` (or, with `controls`, the control characters) names.
std::optional<char> FirstOf(std::string_view text, std::string_view characters, bool controls)
{
    for (char c : text)
        if (characters.find(c) != std::string_view::npos || (controls && IsControl(c)))
            return c;
    return std::nullopt;
}

// text is what gets reported and checked is what gets scanned; for Acrobat only the page taken
// from the place is scanned, but the whole place is shown. Control characters are always refused
// here.
std::optional<TRefusedText> Refused(const std::string& text, std::string_view checked, std::string_view characters)
{
    if (const auto c = FirstOf(checked, characters, true))
        return TRefusedText{text, CharacterName(*c)};
    return std::nullopt;
}

}  // namespace

std::string AcrobatPage(const std::string& place)
{
    const auto dash = place.find('-');
    // "p-12345678" has its dash at 1, so the page is taken from 2: "12345". "  42" has no dash, so
    // the page is the first five characters, trimmed to "42". substr stops at the end of the text,
    // and a dash as the last character gives "".
    const std::size_t start = dash == std::string::npos ? 0 : dash + 1;
    return platform::vcl::Trim(std::string_view(place).substr(start, 5));
}

std::vector<std::string> OpenMacros(int kind, const std::string& document, const std::string& place)
{
    // Only the exact text "none" means there is no place to go to.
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
            // The page goes unquoted after the comma, which is why it is checked against the list
            // breakers.
            macros.push_back("[DocGoTo(" + Quoted(document) + "," + AcrobatPage(place) + ")]");
        }
        return macros;
    }
    default:
        // Visio and unknown kinds get one empty macro, which the tick still sends.
        return {""};
    }
}

std::optional<TRefusedText> RefusedFor(const std::string& text, std::string_view characters)
{
    // Unlike the checks of UnsafeMacroText, control characters are not refused here unless
    // `characters` names them.
    if (const auto c = FirstOf(text, characters, false))
        return TRefusedText{text, CharacterName(*c)};
    return std::nullopt;
}

std::optional<TRefusedText> UnsafeMacroText(int kind, const std::string& document, const std::string& place)
{
    const bool goTo = place != "none";
    switch (kind) {
    case akWord:
    case akExcel:
        // The document is checked first, so a bad document is reported even when the place is bad
        // too.
        if (auto refused = Refused(document, document, kQuoteBreakers))
            return refused;
        if (goTo)
            return Refused(place, place, kQuoteBreakers);
        return std::nullopt;
    case akPowerPoint:
        // The PowerPoint macros never carry the place, so it is not checked.
        return Refused(document, document, kQuoteBreakers);
    case akAcrobat:
        if (auto refused = Refused(document, document, kQuoteBreakers))
            return refused;
        if (goTo)
            return Refused(place, AcrobatPage(place), kListBreakers);
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

void ShowUnsafeTextRefused(const TRefusedText& refused)
{
    platform::vcl::ShowMessage("unable to open this File in its application\r"
                               "This path or linked place holds a character that cannot be passed on (" +
                               refused.character + "):\r" + refused.text);
}

TAppLink::TAppLink(std::chrono::milliseconds interval)
{
    // Every Connect waits at most this long for the service to answer.
    myDde_.SetTimeout(kLinkAttemptTimeout);
    appTimer_.setObjectName("AppTimer");
    appTimer_.setInterval(interval);
    // The timer is the link's own member: it stops ticking when the link goes.
    QObject::connect(&appTimer_, &QTimer::timeout, &appTimer_, [this] { AppTimerTimer(); });
}

void TAppLink::SwitchTimer(bool on)
{
    if (on)
        appTimer_.start();
    else
        appTimer_.stop();
}

bool TAppLink::Link(const std::string& service, const std::string& topic, bool startService)
{
    std::vector<std::string> serviceProgram;
    if (startService) {
        // When no program is found the list stays empty, so Connect starts nothing.
        if (const auto found = platform::shell::FindProgram(service, ""))
            serviceProgram.push_back(found.path);
    }
    // The list is set on every call, so a program given for an earlier start does not carry over
    // into a try that must not start it.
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
    // The timer stops itself when no request is pending.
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
    // The request is taken out before it is checked and sent, so neither a refused request nor a
    // sent one is tried again.
    const TPendingOpen request = std::exchange(pending_, {});
    if (const auto unsafe = UnsafeMacroText(request.kind, request.document, request.place)) {
        ShowUnsafeTextRefused(*unsafe);
        return;
    }
    // Each macro is sent without waiting for its reply.
    for (const std::string& macro : OpenMacros(request.kind, request.document, request.place))
        myDde_.ExecuteMacro(macro, false);
}
