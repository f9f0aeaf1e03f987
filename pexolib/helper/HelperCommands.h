#pragma once
// The commands of PexoHelper, the helper program of libPexo.so (see
// pexolib/HelperProtocol.h for how the library calls it).

#include <string>
#include <vector>

namespace pexo::helper {

// Runs the command named by the first argument; the program's exit code.
int RunHelperCommand(int argc, char** argv);

}  // namespace pexo::helper
