#pragma once
// Starting outside programs: always by argument vector, never through a shell,
// with a working folder. Names the original gives as "X.exe" and "X.dll" are
// mapped to the Linux names `X` and `libX.so`. Plain C++ (the library starts
// programs too).

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "platform/shell/ShellResult.h"

namespace platform::shell {

// "…/X.exe" -> "…/X" (".exe" in any case); other names unchanged. When the
// mapped path does not exist as written, an existing spelling of it is taken
// (the original's file names ignored case).
std::string ProgramFile(std::string_view name);
// "…/X.dll" -> "…/libX.so" (".dll" in any case); other names unchanged.
std::string LibraryFile(std::string_view name);

// The executable a start would run: a name without "/" is looked up in the
// working folder first (as the shell's open verb did) and then on PATH; a
// relative path is taken from the working folder. Fails with a message when
// there is no such executable file.
ShellResult FindProgram(std::string_view program, std::string_view workingFolder);

// Starts the program and returns without waiting for it. The program runs in
// its own session and is not a child of this process, so nothing has to
// collect its exit. It inherits the environment and the standard streams;
// every other descriptor is closed. An empty working folder keeps the
// current one. `path` of the result is the executable started.
ShellResult StartDetached(std::string_view program, const std::vector<std::string>& args,
                          std::string_view workingFolder);

struct RunResult {
    bool started = false;
    int exitCode = -1;  // the exit status, or 128 + the signal that ended it
    std::string message;
};
// Runs the program to its end (for tools and tests; the program itself never
// waits for the programs it starts).
RunResult RunProgram(std::string_view program, const std::vector<std::string>& args, std::string_view workingFolder);

struct BoundedRunResult : RunResult {
    bool timedOut = false;  // ended by this call when its time was up
    std::string output;     // what the program wrote to its standard output
};
// Runs the program with its standard output read into `output` (standard
// input from /dev/null, standard error inherited) and waits at most `limit`
// for it to end; a program still running then is killed. For the library,
// which must never hang its host on a program that does not answer.
BoundedRunResult RunProgramWithin(std::string_view program, const std::vector<std::string>& args,
                                  std::string_view workingFolder, std::chrono::milliseconds limit);

}  // namespace platform::shell
