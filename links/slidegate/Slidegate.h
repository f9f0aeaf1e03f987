#pragma once
// Slidegate: the windowless link program that opens a PowerPoint presentation
// at one slide. The desktop program starts it with "|", the presentation path,
// "^" and the slide id in one argument; PowerPoint is left open and visible.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/office/PowerPoint.h"

namespace links {

// The parameters of Slidegate.
struct SlidegateCommandLine {
    std::string presentationPath;
    int slideId = 0;

    // Parses the parameters, without the program path. They normally arrive as
    // one argument; parameters a shell split at blanks are joined with blanks
    // first. The path is the text between the first "|" and the last "^" (a
    // slide id holds no "^", a path may); the id is the text after that "^".
    // Nothing when there is no "|" followed by a "^", or the id is out of range.
    static std::optional<SlidegateCommandLine> Parse(const std::vector<std::string>& args);
};

// The value of a slide-id text: with n characters, the character at place i
// weighs 10 to the power n-1-i; "1" to "9" add their digit times that weight,
// any other character adds nothing ("25 " is 250). Nothing when the value
// exceeds the largest slide id.
std::optional<int> SlideIdValue(std::string_view text);

// The whole program: prepares automation, reads the parameters, gets PowerPoint
// through the connector, makes it visible, uses the active presentation when
// its full path is exactly the path (else opens the path) and selects the
// slide. Failures are shown through the dialog service. Returns the exit code,
// which is always 0.
int RunSlidegate(const std::vector<std::string>& args, platform::office::PowerPointConnector& connector);

}  // namespace links
