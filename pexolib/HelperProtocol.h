#pragma once
// How libPexo.so and its helper program PexoHelper talk: the helper does
// what needs a Qt application connected to the display (message boxes,
// screen pictures, the clipboard, bitmap files), which a library loaded into
// any host program cannot have itself. The library starts it by full path
// with an argument vector, the command first; the exit code is the result.

namespace pexo::helper {

// The helper's file name, beside libPexo.so.
inline constexpr char kProgramName[] = "PexoHelper";

// message <icon number> <topmost 0|1> <caption> <text>: shows a message box
// with an OK button; the exit code is the answer (1 for OK).
inline constexpr char kMessage[] = "message";

// Exit codes of the commands that do work.
inline constexpr int kDone = 0;
inline constexpr int kFailed = 1;
inline constexpr int kUsage = 2;
inline constexpr int kNoDisplay = 3;

}  // namespace pexo::helper
