// Kelvo Desktop: the desktop program.
#include "desktop/ui/KelvoProgram.h"
#include "desktop/ui/webbrowser/BrowserLoader.h"

int main(int argc, char** argv)
{
    PrepareWebEngine();
    return RunKelvo(argc, argv, [](QWidget* parent) { return MakeModuleBrowser(parent); });
}
