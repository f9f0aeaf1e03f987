#pragma once
// The program body of the desktop program: the splash window, the
// application title, the forms in their fixed order, then the message loop.

// Runs the program; the result is the process's exit code.
int RunKelvo(int argc, char** argv);
