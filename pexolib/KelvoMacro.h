#pragma once
// Requests to the running desktop program: a KelvoMacro (a decimal command,
// a CR and an argument) sent as a DDE execute to service "Kelvo", topic
// "KelvoServer". When no desktop program answers, the one installed under the
// install root is started and asked once more. Plain C++, for the library and
// the add-ins.

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace pexo {

// Command 1: take in the link file named by the argument (its base name).
inline constexpr int TakeInPexoCommand = 1;
// Command 2: a knowledge element's id; the desktop program does nothing with it.
inline constexpr int OpenElementCommand = 2;

inline constexpr std::string_view kKelvoService = "Kelvo";
inline constexpr std::string_view kKelvoTopic = "KelvoServer";

// A request fits in 255 bytes with its NUL: the digit, CR and the argument.
inline constexpr std::size_t kMaxMacroArgument = 252;

// How long the desktop program may take to accept a conversation and to
// confirm that it received a request.
inline constexpr std::chrono::seconds kAnswerTimeout{10};
// How long a desktop program started by the library may take to offer its
// DDE server: it opens its tables and windows first, on a machine that may
// be busy.
inline constexpr std::chrono::seconds kStartTimeout{15};

// The execute text: the command in decimal, CR, the argument.
std::string KelvoMacro(int command, std::string_view argument);

// The desktop program the library may start: "<install root>/Kelvo" when
// that is an executable file; nothing otherwise.
std::optional<std::string> InstalledDesktopProgram();
// The folder a desktop program started by the library runs in, as from its
// desktop entry: the user's data folder "Kelvo Desktop".
std::string DesktopStartFolder();

// Sends the request; true once the desktop program has confirmed that it
// received it (not that it acted on it). Refuses an argument longer than
// kMaxMacroArgument bytes before anything else. False with `error` set when
// no desktop program answered or it did not take the request.
bool SendKelvoMacro(int command, std::string_view argument, std::string* error = nullptr);

}  // namespace pexo
