// Stencilgate: opens a Visio drawing at one shape (see Stencilgate.h).
#include <string>
#include <vector>

#include "links/stencilgate/Stencilgate.h"
#include "platform/office/OfficeBinding.h"
#include "platform/vcl/WindowlessDialogs.h"

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    platform::vcl::WindowlessDialogs dialogs(argc, argv);
    platform::vcl::SetDialogs(&dialogs);
    platform::office::VisioBinding visio;
    return links::RunStencilgate(args, visio);
}
