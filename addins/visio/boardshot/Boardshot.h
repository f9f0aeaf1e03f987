#pragma once
// Boardshot: the snapshot program the Visio add-on starts with the path of a
// picture file. It takes a picture of the whole screen, as the Print Screen
// key does, leaves it at that path as a Windows bitmap and ends.

#include <ostream>
#include <string>
#include <vector>

namespace platform::screen {
class ScreenCapture;
}

namespace addins::visio {

// The picture path of the arguments: one argument, or several that a shell
// split at blanks (joined with blanks); double quotation marks around it
// are dropped. Empty when none is given.
std::string BoardshotPicturePath(const std::vector<std::string>& args);

// Grabs the screen and writes the picture at the path (a temp file renamed
// over it, so that the picture appears whole). Returns the exit status: 0
// once the picture is there, 1 after writing why not to `errors`.
int RunBoardshot(const std::vector<std::string>& args, platform::screen::ScreenCapture& screen,
                 std::ostream& errors);

}  // namespace addins::visio
