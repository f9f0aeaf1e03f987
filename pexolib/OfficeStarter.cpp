/*
 * Opens a linked document in Word, Excel, PowerPoint or Stencilgate for the CallApp export.
 * StartOfficeApp turns the application name into an OfficeApp and dispatches. PowerPoint and
 * Stencilgate are only started with one argument. Word and Excel are looked for with
 * RequestWindow, started if they have no window, then sent the macros from OfficeMacros over a DDE
 * conversation on "System". Program paths come from the registry (Office) or the install root
 * (Stencilgate) and must be absolute executable files. Every refusal shows an error box through
 * ShowError and returns 0; success returns 1.
 */
#include "pexolib/OfficeStarter.h"

#include <unistd.h>

#include <cstdlib>

#include "pexolib/InstallRoot.h"
#include "pexolib/LibraryDialogs.h"
#include "pexolib/WindowFinder.h"
#include "platform/dde/DdeClientConv.h"
#include "platform/paths/Paths.h"
#include "platform/registry/Registry.h"
#include "platform/shell/Programs.h"
#include "platform/shell/Starter.h"

namespace pexo {
namespace {

namespace paths = platform::paths;
using platform::registry::HKEY_CURRENT_USER;
using platform::registry::HKEY_LOCAL_MACHINE;

// Read under HKEY_CURRENT_USER by TitleBoxWanted.
constexpr char kProductKey[] = "SOFTWARE\\Quillmar Inc\\Kelvo Desktop";
// Used when KELVO_PEXO_OFFICE_WAIT_MS is unset or does not parse as a positive number.
constexpr std::chrono::milliseconds kDefaultAnswerWait{10000};

struct OfficeInstall {
    const char* key;      // under HKEY_LOCAL_MACHINE, value "Path": the Office folder
    const char* program;  // below that folder
    const char* name;     // in "unable to find ..."
};

// Any app other than Word or Excel gets PowerPoint's entry. Callers only reach it for Word, Excel
// or PowerPoint, because OfficeProgram returns early for Visio and DriveOffice only runs for Word
// and Excel.
const OfficeInstall& InstallOf(OfficeApp app)
{
    static const OfficeInstall word{"SOFTWARE\\Microsoft\\Office\\8.0\\Word\\InstallRootSR1", "Office/WinWord.exe",
                                    "Word"};
    static const OfficeInstall excel{"SOFTWARE\\Microsoft\\Office\\8.0\\Excel\\InstallRoot", "Excel.exe", "Excel"};
    static const OfficeInstall powerPoint{"SOFTWARE\\Microsoft\\Office\\8.0\\PowerPoint\\InstallRoot",
                                          "PowerPnt.exe", "PowerPoint"};
    switch (app) {
    case OfficeApp::Word:
        return word;
    case OfficeApp::Excel:
        return excel;
    default:
        return powerPoint;
    }
}

// access checks against the process's real user and group ids, so a file that exists but lacks
// execute permission is refused.
bool IsExecutable(const std::string& path)
{
    return paths::FileExists(path) && ::access(path.c_str(), X_OK) == 0;
}

// A program below an absolute folder that the registry gave; "X.exe" is the
// executable X, found without regard to case.
std::optional<std::string> ProgramIn(const std::optional<std::string>& folder, std::string_view program)
{
    // An empty or relative folder is refused, so a program path can never resolve against the
    // caller's current folder.
    if (!folder || folder->empty() || folder->front() != '/')
        return std::nullopt;
    std::string path = platform::shell::ProgramFile(paths::Join(*folder, program));
    if (!IsExecutable(path))
        return std::nullopt;
    return path;
}

std::string Quoted(std::string_view text)
{
    // No escaping is done. Callers refuse texts holding a double quote first (BreaksMacro), so the
    // quotes cannot close early. Example: a b.doc becomes "a b.doc".
    std::string quoted(1, '"');
    quoted.append(text);
    quoted.push_back('"');
    return quoted;
}

// Empty and "none" mean the same thing; StartVisio writes "none" in both cases.
bool IsNone(std::string_view locator)
{
    return locator.empty() || locator == "none";
}

// Only bytes below 0x20 and DEL count. Bytes 0x80 and above, as in UTF-8, pass. Example: "a\tb" is
// true.
bool HasControl(std::string_view text)
{
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7F)
            return true;
    }
    return false;
}

// A text that would end a macro's quotes or brackets early.
bool BreaksMacro(std::string_view text)
{
    // Example: "Book[1].xls" is refused, because its "]" would close the macro's bracket.
    return HasControl(text) || text.find_first_of("\"[]") != std::string_view::npos;
}

// A drawing path that Stencilgate would cut at its "|".
bool BreaksStencilgateArgument(std::string_view document)
{
    return HasControl(document) || document.find('|') != std::string_view::npos;
}

// Always returns 0 after the box is shown, so callers can return its result directly.
std::int32_t Refuse(const std::string& message)
{
    ShowError(message);
    return 0;
}

std::int32_t RefuseText(std::string_view text, const char* characters)
{
    return Refuse("This path or linked place holds a character that cannot be passed on (" + std::string(characters)
                  + "):\r" + std::string(text));
}

std::int32_t RefuseLength(std::string_view text)
{
    return Refuse("This path or linked place is longer than " + std::to_string(kMaxArgument)
                  + " characters and cannot be passed on:\r" + std::string(text));
}

std::int32_t UnableToFind(const char* name)
{
    return Refuse(std::string("unable to find ") + name);
}

// The program runs with its own folder as working folder. The result only says whether the start
// worked, not whether the document opened.
bool Start(const std::string& program, const std::vector<std::string>& args)
{
    return platform::shell::StartProgram(program, args, paths::FolderOf(program)).ok;
}

// The document is one element of the argument vector, so only its length is checked; the locator
// is not used.
std::int32_t StartPowerPoint(std::string_view document)
{
    if (document.size() > kMaxArgument)
        return RefuseLength(document);
    const auto program = OfficeProgram(OfficeApp::PowerPoint);
    if (!program || !Start(*program, {std::string(document)}))
        return UnableToFind("PowerPoint");
    return 1;
}

// Both parts travel in one argument split at "|", so a "|" in the document is refused. The length
// is checked after joining: a 250-byte document plus "|none" is 255 bytes and passes, while 251
// bytes gives 256 and is refused.
std::int32_t StartVisio(std::string_view document, std::string_view locator)
{
    if (BreaksStencilgateArgument(document))
        return RefuseText(document, "a \"|\" or a control character");
    if (HasControl(locator))
        return RefuseText(locator, "a control character");
    const std::string argument = std::string(document) + "|" + (IsNone(locator) ? "none" : std::string(locator));
    if (argument.size() > kMaxArgument)
        return RefuseLength(argument);
    const auto program = StencilgateProgram();
    if (!program || !Start(*program, {argument}))
        return UnableToFind("Stencilgate");
    return 1;
}

// Word and Excel: started when they have no window, then driven over DDE.
std::int32_t DriveOffice(OfficeApp app, std::string_view document, std::string_view locator)
{
    // Only Excel's document length is checked, because only Excel gets the document as a program
    // argument ("/e" then the document). Word receives it inside a macro.
    const bool word = app == OfficeApp::Word;
    if (BreaksMacro(document))
        return RefuseText(document, "a double quote, a bracket or a control character");
    // A locator that counts as none is never put into a macro, so it is not checked.
    if (!IsNone(locator) && BreaksMacro(locator))
        return RefuseText(locator, "a double quote, a bracket or a control character");
    if (!word && document.size() > kMaxArgument)
        return RefuseLength(document);

    const std::string service = word ? "winword" : "excel";
    // The same wait is both the conversation's timeout and the time allowed to connect.
    const std::chrono::milliseconds wait = OfficeAnswerWait();
    platform::dde::DdeClientConv conv;
    conv.SetTimeout(wait);
    bool connected = false;
    // RequestWindow may first show the title in an error box, and the window search waits until
    // ShowError returns.
    if (RequestWindow(word ? "Microsoft Word" : "Microsoft Excel") == 0) {
        const auto program = OfficeProgram(app);
        if (!program)
            return UnableToFind(InstallOf(app).name);
        const std::vector<std::string> args =
            word ? std::vector<std::string>{} : std::vector<std::string>{"/e", std::string(document)};
        if (!Start(*program, args))
            return UnableToFind(InstallOf(app).name);
        // Just started: its DDE service comes up once it is ready.
        connected = conv.AwaitConnect(service, "System", wait);
    } else {
        // Running with a window: its service should answer; when it does not,
        // the application is started once more and given the same time.
        if (const auto program = OfficeProgram(app))
            conv.SetServiceApplication({*program}, paths::FolderOf(*program));
        connected = conv.Connect(service, "System");
    }
    // After a fresh start the application may keep running even though this call reports an error.
    if (!connected)
        return Refuse("unable to connect to the application");
    // Each macro goes off without waiting for the one before; a macro that
    // does not arrive is not reported.
    for (const std::string& macro : OfficeMacros(app, document, locator)) {
        // The loop stops at the first macro that cannot be sent. The rest are skipped and the
        // result is still 1.
        if (!conv.ExecuteMacro(macro, false))
            break;
    }
    conv.Close();
    return 1;
}

}  // namespace

// The match is case-sensitive: "Word" gives nothing, and StartOfficeApp then refuses with "invalid
// application name".
std::optional<OfficeApp> OfficeAppNamed(std::string_view name)
{
    if (name == "word")
        return OfficeApp::Word;
    if (name == "excel")
        return OfficeApp::Excel;
    if (name == "powerpoint")
        return OfficeApp::PowerPoint;
    if (name == "visio")
        return OfficeApp::Visio;
    return std::nullopt;
}

// Example: Word with /d/a.doc and "Intro" gives [AppRestore()], [AppMaximize()], [AppShow()],
// [FileOpen("/d/a.doc")], then [EditBookmark("Intro",0,.Goto)]. PowerPoint and Visio get an empty
// list.
std::vector<std::string> OfficeMacros(OfficeApp app, std::string_view document, std::string_view locator)
{
    const std::string quotedDocument = Quoted(document);
    const std::string quotedLocator = Quoted(locator);
    std::vector<std::string> macros;
    if (app == OfficeApp::Word) {
        macros = {"[AppRestore()]", "[AppMaximize()]", "[AppShow()]", "[FileOpen(" + quotedDocument + ")]"};
        if (!IsNone(locator))
            macros.push_back("[EditBookmark(" + quotedLocator + ",0,.Goto)]");
    } else if (app == OfficeApp::Excel) {
        macros = {"[App.Restore()]", "[App.Maximize()]", "[Open(" + quotedDocument + ")]"};
        if (!IsNone(locator))
            macros.push_back("[FORMULA.GOTO(" + quotedLocator + ")]");
    }
    return macros;
}

std::optional<std::string> OfficeProgram(OfficeApp app)
{
    if (app == OfficeApp::Visio)
        return std::nullopt;
    const OfficeInstall& install = InstallOf(app);
    // The folder comes from the "Path" value under the app's HKEY_LOCAL_MACHINE key. ProgramIn
    // then requires it to be absolute.
    return ProgramIn(ReadStringValue(HKEY_LOCAL_MACHINE, install.key, "Path"), install.program);
}

std::optional<std::string> StencilgateProgram()
{
    return ProgramIn(InstallRoot(), "Programs/Stencilgate.exe");
}

std::chrono::milliseconds OfficeAnswerWait()
{
    // Examples: "500" gives 500 ms. "500ms" (text after the digits), "0" and "-5" (not positive)
    // all fall back to the default. An empty variable is skipped before parsing.
    if (const char* wait = std::getenv("KELVO_PEXO_OFFICE_WAIT_MS"); wait && *wait) {
        char* end = nullptr;
        const long ms = std::strtol(wait, &end, 10);
        if (*end == '\0' && ms > 0)
            return std::chrono::milliseconds(ms);
    }
    return kDefaultAnswerWait;
}

// Any failure gives true, so the box shows unless it is clearly switched off. The integer is read
// first; if ReadInteger throws, as with a value stored as text, the text is lowered and compared.
// Examples: "Off" gives false, "2" gives true, and an unreadable text becomes "" and gives true.
bool TitleBoxWanted()
{
    try {
        platform::registry::TRegistry registry(HKEY_CURRENT_USER);
        if (!registry.OpenKeyReadOnly(kProductKey) || !registry.ValueExists(kTitleBoxValue))
            return true;
        try {
            return registry.ReadInteger(kTitleBoxValue) != 0;
        } catch (const std::exception&) {
            const auto text = ReadStringValue(HKEY_CURRENT_USER, kProductKey, kTitleBoxValue);
            const std::string off = paths::LowerAscii(text.value_or(""));
            return !(off == "0" || off == "false" || off == "no" || off == "off");
        }
    } catch (const std::exception&) {
        return true;
    }
}

std::uint32_t RequestWindow(std::string_view title)
{
    if (TitleBoxWanted())
        ShowError(std::string(title));
    return ChooseWindow(TopLevelWindows(), title);
}

// PowerPoint and Visio are handled by their own cases, so DriveOffice only ever sees Word or
// Excel.
std::int32_t StartOfficeApp(std::string_view appName, std::string_view document, std::string_view locator)
{
    const auto app = OfficeAppNamed(appName);
    if (!app)
        return Refuse("invalid application name");
    switch (*app) {
    case OfficeApp::PowerPoint:
        return StartPowerPoint(document);
    case OfficeApp::Visio:
        return StartVisio(document, locator);
    default:
        return DriveOffice(*app, document, locator);
    }
}

}  // namespace pexo
