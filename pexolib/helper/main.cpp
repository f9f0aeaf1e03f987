// PexoHelper: does for libPexo.so what needs a Qt application (see
// pexolib/HelperProtocol.h).
#include "pexolib/helper/HelperCommands.h"

int main(int argc, char** argv)
{
    return pexo::helper::RunHelperCommand(argc, argv);
}
