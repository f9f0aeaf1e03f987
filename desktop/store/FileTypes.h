#pragma once
// File-type codes: the small integer in a tile's `file_type` that says what
// kind of thing the tile is, and so how it is shown, opened and previewed.

#include <string>

enum FileTypeCodes {
    ftOther = 1,
    ftPicture = 2,
    ftVideoOther = 3,
    ftVideo = 5,
    ftSound = 6,
    ftWordLink = 7,
    ftWordSelection = 8,
    ftWordSnapshot = 9,
    ftExcelLink = 10,
    ftExcelSelection = 11,
    ftExcelSnapshot = 12,
    ftWebAddress = 13,
    ftText = 14,
    ftMail = 15,
    ftPowerPointLink = 16,
    ftPowerPointSnapshot = 17,
    ftProjectPlan = 18,
    ftVisioLink = 19,
    ftVisioSelection = 20,
    ftVisioSnapshot = 21,
    ftDatabase = 22,
    ftStackHead = 23,
    ftScrapSheet = 27,
    ftMediaClip = 28,
    ftMediaClip2 = 29,
    ftHidden = 30,
    ftClip = 31,
    ftClip2 = 32,
    ftPowerPointSelection = 35,
    ftAcrobatLink = 36,
    ftAcrobatSelection = 37,
    ftAcrobatSnapshot = 38,
    ftMailDatabase = 39,
    ftSpillSet = 40,
    ftHidden2 = 41,
    ftCabinetConfiguration = 43,
    ftMap = 47,
    ftWebPage = 48,
};

// True when the name starts with a URL scheme, ":" and "//" ("https://...").
// Only such a name is a web address: a "//" inside a path is a folder separator.
bool IsWebAddress(const std::string& name);

// The extension of a name: the text from its last "." when that dot comes
// after the last "/" (for a web address: after its last ":"), else "".
std::string FileExtension(const std::string& name);

// The code of a file by its extension and, for web pages and addresses, its name.
int FileTypeCode(const std::string& extension, const std::string& fileName);

bool IsLinkType(int code);        // 7, 10, 16, 19, 36
bool IsSelectionType(int code);   // 8, 11, 20, 35, 37
bool IsSnapshotType(int code);    // 9, 12, 17, 21, 38
bool IsMediaClipType(int code);   // 28, 29
bool IsVideoType(int code);       // 3, 5, 28, 31
