// PexoLink: puts the Word add-in's folders, registry values, pictures and
// library in place for the install root (see PexoLink.h).
#include <iostream>

#include "addins/pexolink/PexoLink.h"
#include "platform/paths/Paths.h"

int main()
{
    return addins::pexolink::RunPexoLink(platform::paths::CurrentFolder(), platform::paths::ExecutableFolder(),
                                         std::cerr);
}
