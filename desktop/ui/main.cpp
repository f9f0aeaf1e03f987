// Kelvo Desktop: the desktop program.
#include "desktop/ui/KelvoProgram.h"

int main(int argc, char** argv) { return RunKelvo(argc, argv); }
