// Kelvo Desktop: the desktop program.
#include "desktop/ui/KelvoProgram.h"
#include "desktop/ui/webbrowser/WebBrowser.h"

int main(int argc, char** argv)
{
    PrepareWebEngine();
    return RunKelvo(argc, argv, MakeWebBrowser);
}
