#pragma once
// "KelvoSettings.ini": the NEs of the twelve cabinet-configuration panels and
// of the five spill lines, written to the install root and again under the
// user's application-data folder.

#include <array>
#include <string>

class TDesktop;

// InstallRootFolder + "/KelvoSettings.ini".
std::string InstallRootSettingsIni(TDesktop& desk);
// <application data>/Quillmar Inc/Kelvo Desktop/KelvoSettings.ini.
std::string AppDataSettingsIni();
// The copy to read: the install root's, or the application-data copy when
// the install root's is missing.
std::string SettingsIniToRead(TDesktop& desk);

// Writes "Cabinet_Section_<n>" / "ParentNE" for n = 1..12 into both copies.
// Each copy is written on its own: a failure of one does not stop the other,
// and no failure is reported (the settings text is the one that counts).
void SaveCabinetSectionsIni(TDesktop& desk, const std::array<int, 12>& panelNEs);
// Writes "Spills" / "Line_<n>" for n = 1..5 into both copies, the same way.
void SaveSpillLinesIni(TDesktop& desk, const std::array<int, 5>& spillNEs);
