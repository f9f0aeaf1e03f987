#pragma once
// The setting variables of the desktop program and their reading from and
// writing to the settings text. The values that live in widgets (window
// bounds, panel sizes, combo boxes) pass through `TSettingValues`: the main
// window fills it before a save and applies it after a load.

#include <string>

#include "desktop/store/SettingsText.h"

struct TSettingValues {
    // Main window bounds ("Left" and "Top" are clamped to 0 when beyond the desktop).
    int Left = 0;
    int Top = 0;
    int Width = 1024;
    int Height = 768;
    int LastPage = 0;  // desktop page tab to select
    bool First_Use = true;
    // The three options stored inverted (0 = on); true here means the option is on.
    bool HideFolder = false;   // "Open Windows folders showing the folders toolbar"
    bool CascadeDrop = true;   // "Cascade files and folders when dragging in files from Windows"
    bool ShowImages = false;   // "Show image instead of Icon when possible"
    int CreateShortcuts = 0;      // drop mode: 0 ask, 1 move, 2 shortcuts, 3 copy
    int CreateShortcutsLast = 0;  // the hint window's choice: 0 move, 1 shortcuts, 2 copy
    int Desktop_Location = 0;
    int Desktop_Style = 0;
    int Desktop_LineChoice = 0;  // item index of the line-style selector
    int SnapStep = 12;           // "Snaptogrid"
    bool ConnectionPoints = true;
    int Cabinet_Location = 0;
    int Cabinet_Style = 0;
    int SpillVideoDepth = 1;
    int Cabinet_Last = 0;  // the cabinet tab to restore (2 on first use)
    int Main_Height = 400;
    int Cabinet_Width = 240;
    int Spill_Width = 240;
    int Map_Width = 300;
    int Bench_Height = 0;      // saved only
    int Windows_Default = -1;  // checked shell-view style item 0..3; -1 none checked
    int CurrentSpillConfig = 0;  // "Last_Spill"
    int CurrentCabConfig = 0;    // "Last_CabConfig"
};

// Reads every key with its default and rule. The desktop size clamps Left and Top.
TSettingValues ReadSettingValues(const TSettingsText& settings, int desktopWidth, int desktopHeight);
// Puts every key, in the saved order, from the values ("First_Use" is always "False").
void WriteSettingValues(TSettingsText& settings, const TSettingValues& values);
