#pragma once
// The program's own look: the Fusion style and one light palette, the
// Windows system colours the original was drawn against, whatever theme the
// desktop has. The frame's pictures, the grids and the trees carry fixed light
// colours of their own; their texts take the palette's, so a dark desktop
// palette would leave them unreadable.

#include <QPalette>

class QApplication;

// The light palette, with every colour of every group set, so that nothing of
// the desktop's palette shows through.
QPalette ProgramPalette();

// Gives the application the program's style and palette.
void ApplyProgramLook(QApplication& app);
