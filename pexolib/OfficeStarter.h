#pragma once
// Opening a linked document in its application for outside callers: Word at
// a bookmark and Excel at a cell or range through DDE macros on their
// "System" topic (starting the application from the folder Office records in
// the registry when it has no window yet), PowerPoint with the document, and
// a Visio drawing at a shape through the link program Stencilgate.
//
// Programs are started by full path with an argument vector, in their own
// folder; nothing is looked up on PATH or in the caller's current folder.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pexo {

enum class OfficeApp { Word, Excel, PowerPoint, Visio };

// "word", "excel", "powerpoint" or "visio", compared exactly.
std::optional<OfficeApp> OfficeAppNamed(std::string_view name);

// The DDE macros that open the document in Word or Excel, in order, with the
// go-to macro when there is a linked place (not "none" or empty).
std::vector<std::string> OfficeMacros(OfficeApp app, std::string_view document, std::string_view locator);

// Word's, Excel's or PowerPoint's program from the folder Office records in
// HKEY_LOCAL_MACHINE; nothing when the folder cannot be read or is not an
// absolute path, or the program is not an executable file there.
std::optional<std::string> OfficeProgram(OfficeApp app);
// Stencilgate in the install root's "Programs" folder; nothing when the
// install root cannot be read or the program is not there.
std::optional<std::string> StencilgateProgram();

// The longest argument a started program is given.
inline constexpr std::size_t kMaxArgument = 255;

// How long a Word or Excel that was just started, or that has a window but no
// DDE service yet, may take to answer: 10 s, or the milliseconds in
// KELVO_PEXO_OFFICE_WAIT_MS (a seam for tests).
std::chrono::milliseconds OfficeAnswerWait();

// The registry value of the product key (HKEY_CURRENT_USER "SOFTWARE\Quillmar
// Inc\Kelvo Desktop") that switches RequestHandle's title box off: the
// integer 0 or the text "0", "false", "no" or "off". Missing: the box shows.
inline constexpr char kTitleBoxValue[] = "RequestHandleTitleBox";
bool TitleBoxWanted();

// RequestHandle: shows the searched title (unless switched off), then finds
// the window (see ChooseWindow); 0 when there is none.
std::uint32_t RequestWindow(std::string_view title);

// CallApp: 1 when the application was started or addressed, 0 after an error
// message (caption "Error !").
std::int32_t StartOfficeApp(std::string_view app, std::string_view document, std::string_view locator);

}  // namespace pexo
