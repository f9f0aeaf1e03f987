#pragma once
// Stencilgate: the windowless link program that opens a Visio drawing and
// selects one shape in it. The desktop program and the library start it with
// the drawing's path, "|" and the shape's name or "none"; Visio stays open.

#include <optional>
#include <string>
#include <vector>

#include "platform/office/Visio.h"

namespace links {

// The parameters of Stencilgate.
struct StencilgateCommandLine {
    std::string path;
    std::string shapeName;  // "none": no shape is to be selected

    // Parses the parameters, without the program path. They normally arrive as
    // one argument; parameters a shell split at blanks are joined with blanks
    // first. The path is the text before the first "|", the shape name all
    // after it. Nothing when there is no "|".
    static std::optional<StencilgateCommandLine> Parse(const std::vector<std::string>& args);

    bool SelectsShape() const { return shapeName != "none"; }
};

// The whole program: prepares automation, reads the parameters, gets Visio
// through the connector, advises the two events it listens to (and ignores),
// opens the drawing and, unless the name is "none", selects that one shape in
// the active window. When it cannot get as far as the drawing's page and
// window it says so through the dialog service. Returns the exit code: 0 when
// automation cannot be prepared, else 1.
int RunStencilgate(const std::vector<std::string>& args, platform::office::VisioConnector& connector);

}  // namespace links
