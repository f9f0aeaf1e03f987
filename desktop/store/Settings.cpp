#include "desktop/store/Settings.h"

TSettingValues ReadSettingValues(const TSettingsText& s, int desktopWidth, int desktopHeight)
{
    TSettingValues v;
    v.Left = GetSettingInt(s, "Left", 0);
    v.Top = GetSettingInt(s, "Top", 0);
    if (v.Left > desktopWidth)
        v.Left = 0;
    if (v.Top > desktopHeight)
        v.Top = 0;
    v.Width = GetSettingInt(s, "Width", 1024);
    v.Height = GetSettingInt(s, "Height", 768);

    v.HideFolder = GetSettingInt(s, "HideFolder", 1) == 0;
    v.CascadeDrop = GetSettingInt(s, "CascadeDrop", 0) == 0;
    v.ShowImages = GetSettingInt(s, "ShowImages", 1) == 0;
    v.CreateShortcuts = GetSettingInt(s, "CreateShortcuts", 0);
    v.CreateShortcutsLast =
        v.CreateShortcuts == 0 ? GetSettingInt(s, "CreateShortcutsLast", 0) : v.CreateShortcuts - 1;

    v.Desktop_Location = GetSettingInt(s, "Desktop_Location", 0);
    v.Desktop_Style = GetSettingInt(s, "Desktop_Style", 0);
    v.SnapStep = GetSettingInt(s, "Snaptogrid", 12);
    v.ConnectionPoints = GetSettingStr(s, "ConnectionPoints", "On") == "On";
    v.Desktop_LineChoice = GetSettingInt(s, "Desktop_LineChoice", 0);
    v.Cabinet_Location = GetSettingInt(s, "Cabinet_Location", 0);
    v.Cabinet_Style = GetSettingInt(s, "Cabinet_Style", 0);
    v.SpillVideoDepth = GetSettingInt(s, "SpillVideoDepth", 1);
    v.Cabinet_Width = GetSettingInt(s, "Cabinet_Width", 240);
    v.Spill_Width = GetSettingInt(s, "Spill_Width", 240);
    v.Map_Width = GetSettingInt(s, "Map_Width", 300);
    v.Main_Height = GetSettingInt(s, "Main_Height", 400);
    v.CurrentSpillConfig = GetSettingInt(s, "Last_Spill", 0);
    v.CurrentCabConfig = GetSettingInt(s, "Last_CabConfig", 0);

    v.First_Use = GetSettingStr(s, "First_Use", "True") == "True";
    v.Cabinet_Last = v.First_Use ? 2 : GetSettingInt(s, "Cabinet_Last", 0);

    v.LastPage = GetSettingInt(s, "LastPage", 0);
    const int windowsDefault = GetSettingInt(s, "Windows_Default", 0);
    v.Windows_Default = windowsDefault >= 0 && windowsDefault <= 3 ? windowsDefault : -1;
    return v;
}

void WriteSettingValues(TSettingsText& s, const TSettingValues& v)
{
    PutSettingInt(s, "Left", v.Left);
    PutSettingInt(s, "Top", v.Top);
    PutSettingInt(s, "Width", v.Width);
    PutSettingInt(s, "Height", v.Height);
    PutSettingInt(s, "LastPage", v.LastPage);
    PutSettingStr(s, "First_Use", "False");
    PutSettingInt(s, "HideFolder", v.HideFolder ? 0 : 1);
    PutSettingInt(s, "CascadeDrop", v.CascadeDrop ? 0 : 1);
    PutSettingInt(s, "ShowImages", v.ShowImages ? 0 : 1);
    PutSettingInt(s, "CreateShortcuts", v.CreateShortcuts);
    PutSettingInt(s, "CreateShortcutsLast", v.CreateShortcutsLast);
    PutSettingInt(s, "Desktop_Location", v.Desktop_Location);
    PutSettingInt(s, "Desktop_Style", v.Desktop_Style);
    PutSettingInt(s, "Desktop_LineChoice", v.Desktop_LineChoice);
    PutSettingInt(s, "Snaptogrid", v.SnapStep);
    PutSettingStr(s, "ConnectionPoints", v.ConnectionPoints ? "On" : "Off");
    PutSettingInt(s, "Cabinet_Location", v.Cabinet_Location);
    PutSettingInt(s, "Cabinet_Style", v.Cabinet_Style);
    PutSettingInt(s, "SpillVideoDepth", v.SpillVideoDepth);
    PutSettingInt(s, "Cabinet_Last", v.Cabinet_Last);
    PutSettingInt(s, "Main_Height", v.Main_Height);
    PutSettingInt(s, "Cabinet_Width", v.Cabinet_Width);
    PutSettingInt(s, "Spill_Width", v.Spill_Width);
    PutSettingInt(s, "Map_Width", v.Map_Width);
    PutSettingInt(s, "Bench_Height", v.Bench_Height);
    if (v.Windows_Default >= 0)
        PutSettingInt(s, "Windows_Default", v.Windows_Default);
    PutSettingInt(s, "Last_Spill", v.CurrentSpillConfig);
    PutSettingInt(s, "Last_CabConfig", v.CurrentCabConfig);
}
