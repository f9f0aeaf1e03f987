#include "desktop/store/Settings.h"

#include <variant>

namespace {

// How a key's value is kept in the settings text.
enum class TKeyForm {
    Number,        // a decimal integer
    NumberIfSet,   // a decimal integer, written only when it is 0 or more
    SavedOnly,     // a decimal integer that is written and never read back
    InvertedFlag,  // 0 when the option is on, 1 when it is off
    OnOff,         // "On" or "Off"
    FirstUse,      // "True" until the first save, which always writes "False"
};

struct TSettingKey {
    const char* key;
    std::variant<int TSettingValues::*, bool TSettingValues::*> member;
    int def;  // the number read when the key is missing (OnOff, FirstUse: 1 for "On", "True")
    TKeyForm form = TKeyForm::Number;
};

using V = TSettingValues;

// Every key of the settings text, in the order a save writes them.
const TSettingKey kSettingKeys[] = {
    {"Left", &V::Left, 0},
    {"Top", &V::Top, 0},
    {"Width", &V::Width, 1024},
    {"Height", &V::Height, 768},
    {"LastPage", &V::LastPage, 0},
    {"First_Use", &V::First_Use, 1, TKeyForm::FirstUse},
    {"HideFolder", &V::HideFolder, 1, TKeyForm::InvertedFlag},
    {"CascadeDrop", &V::CascadeDrop, 0, TKeyForm::InvertedFlag},
    {"ShowImages", &V::ShowImages, 1, TKeyForm::InvertedFlag},
    {"CreateShortcuts", &V::CreateShortcuts, 0},
    {"CreateShortcutsLast", &V::CreateShortcutsLast, 0},
    {"Desktop_Location", &V::Desktop_Location, 0},
    {"Desktop_Style", &V::Desktop_Style, 0},
    {"Desktop_LineChoice", &V::Desktop_LineChoice, 0},
    {"Snaptogrid", &V::SnapStep, 12},
    {"ConnectionPoints", &V::ConnectionPoints, 1, TKeyForm::OnOff},
    {"Cabinet_Location", &V::Cabinet_Location, 0},
    {"Cabinet_Style", &V::Cabinet_Style, 0},
    {"SpillVideoDepth", &V::SpillVideoDepth, 1},
    {"Cabinet_Last", &V::Cabinet_Last, 0},
    {"Main_Height", &V::Main_Height, 400},
    {"Cabinet_Width", &V::Cabinet_Width, 240},
    {"Spill_Width", &V::Spill_Width, 240},
    {"Map_Width", &V::Map_Width, 300},
    {"Bench_Height", &V::Bench_Height, 0, TKeyForm::SavedOnly},
    {"Windows_Default", &V::Windows_Default, 0, TKeyForm::NumberIfSet},
    {"Last_Spill", &V::CurrentSpillConfig, 0},
    {"Last_CabConfig", &V::CurrentCabConfig, 0},
};

}  // namespace

TSettingValues ReadSettingValues(const TSettingsText& s, int desktopWidth, int desktopHeight)
{
    TSettingValues v;
    for (const TSettingKey& k : kSettingKeys) {
        if (const auto* number = std::get_if<int V::*>(&k.member)) {
            if (k.form != TKeyForm::SavedOnly)
                v.*(*number) = GetSettingInt(s, k.key, k.def);
            continue;
        }
        bool& flag = v.*std::get<bool V::*>(k.member);
        switch (k.form) {
        case TKeyForm::InvertedFlag:
            flag = GetSettingInt(s, k.key, k.def) == 0;
            break;
        case TKeyForm::OnOff:
            flag = GetSettingStr(s, k.key, k.def ? "On" : "Off") == "On";
            break;
        case TKeyForm::FirstUse:
            flag = GetSettingStr(s, k.key, k.def ? "True" : "False") == "True";
            break;
        default:
            break;
        }
    }
    // The rules between keys.
    if (v.Left > desktopWidth)
        v.Left = 0;
    if (v.Top > desktopHeight)
        v.Top = 0;
    if (v.CreateShortcuts != 0)
        v.CreateShortcutsLast = v.CreateShortcuts - 1;
    if (v.First_Use)
        v.Cabinet_Last = 2;
    if (v.Windows_Default < 0 || v.Windows_Default > 3)
        v.Windows_Default = -1;
    return v;
}

void WriteSettingValues(TSettingsText& s, const TSettingValues& v)
{
    for (const TSettingKey& k : kSettingKeys) {
        if (const auto* number = std::get_if<int V::*>(&k.member)) {
            const int value = v.*(*number);
            if (k.form != TKeyForm::NumberIfSet || value >= 0)
                PutSettingInt(s, k.key, value);
            continue;
        }
        const bool flag = v.*std::get<bool V::*>(k.member);
        switch (k.form) {
        case TKeyForm::InvertedFlag:
            PutSettingInt(s, k.key, flag ? 0 : 1);
            break;
        case TKeyForm::OnOff:
            PutSettingStr(s, k.key, flag ? "On" : "Off");
            break;
        case TKeyForm::FirstUse:
            PutSettingStr(s, k.key, "False");
            break;
        default:
            break;
        }
    }
}
