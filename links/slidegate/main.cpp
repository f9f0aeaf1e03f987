// Slidegate: opens a PowerPoint presentation at one slide (see Slidegate.h).
#include <string>
#include <vector>

#include "links/slidegate/Slidegate.h"
#include "platform/office/OfficeBinding.h"

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + 1, argv + argc);
    platform::office::PowerPointBinding powerPoint;
    return links::RunSlidegate(args, powerPoint);
}
