#pragma once
// The program body of the desktop program: the splash window, the
// application title, the forms in their fixed order, then the message loop.

#include "desktop/ui/webrecorder/BrowserProbe.h"

// Runs the program; the result is the process's exit code. `browser` makes
// the web browser of the Internet Manager view (none: the view has none);
// `prepareBrowser` readies it off the window's thread (none: it is made at once).
int RunKelvo(int argc, char** argv, TBrowserMaker browser = {}, TBrowserPreparer prepareBrowser = {});
