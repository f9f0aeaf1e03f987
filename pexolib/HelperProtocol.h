#pragma once
// How libPexo.so and its helper program PexoHelper talk: the helper does
// what needs a Qt application connected to the display (message boxes,
// screen pictures, the clipboard, bitmap files), which a library loaded into
// any host program cannot have itself; the add-ins use it alike in hosts
// without a Qt application (HelperClient.h). The caller starts it by full
// path with an argument vector, the command first; the exit code is the result.

namespace pexo::helper {

// The helper's file name, beside libPexo.so.
inline constexpr char kProgramName[] = "PexoHelper";

// message <icon number> <buttons number> <topmost 0|1>: shows a message box
// with those buttons (platform::vcl::Icon and Buttons, as numbers). Its
// caption and text are read from the standard input, the caption first and a
// NUL byte after it, so that a text of any length reaches the box whole (an
// argument is limited to 128 KiB). The exit code is kAnswerBase plus the
// answer (platform::vcl::Answer as a number).
inline constexpr char kMessage[] = "message";
inline constexpr int kAnswerBase = 16;

// snapshot <target>: takes a picture of the whole screen, leaves it on the
// clipboard, as the Print Screen key does, and saves it as a bitmap file.
inline constexpr char kSnapshot[] = "snapshot";
// clipboard <bitmap>: puts the picture of a bitmap file on the clipboard.
inline constexpr char kClipboard[] = "clipboard";
// The two commands above end once the picture is on the clipboard; a process
// of the helper stays behind, out of the caller's way, to hand the picture to
// the programs that paste it, until another program takes the clipboard.

// extract <x1> <y1> <x2> <y2> <source> <target>: saves the rectangle from
// (x1, y1) up to, not including, (x2, y2) of the source bitmap as the target
// bitmap. Refused unless the rectangle is non-empty and inside the picture.
inline constexpr char kExtract[] = "extract";

// Exit codes of the commands but the message (also of a message whose
// request is not understood).
inline constexpr int kDone = 0;
inline constexpr int kFailed = 1;
inline constexpr int kUsage = 2;
inline constexpr int kNoDisplay = 3;

}  // namespace pexo::helper
