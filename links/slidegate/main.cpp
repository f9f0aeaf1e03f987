// Slidegate: opens a PowerPoint presentation at one slide (see Slidegate.h).
#include <string>
#include <vector>

#include "links/slidegate/Slidegate.h"
#include "platform/office/OfficeBinding.h"
#include "platform/vcl/WindowlessDialogs.h"

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    platform::vcl::WindowlessDialogs dialogs(argc, argv);
    platform::vcl::SetDialogs(&dialogs);
    platform::office::PowerPointBinding powerPoint;
    return links::RunSlidegate(args, powerPoint);
}
