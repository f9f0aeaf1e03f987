// A stand-in for the library Pexo, for the Word add-in's tests until the real
// library is used: CreateTheDotPexo writes the link file (link folder, "/",
// tile name, ".PEXO") in the link-file layout, and both exports append one
// line per call to the file named by KELVO_PEXO_CALL_LOG:
//   CreateTheDotPexo|<folder>|<link folder>|<path>|<tile>|<selection>|<type>|<import>
//   CallThePexo|<tile>
#include <cstdlib>
#include <fstream>
#include <string>

#define STANDIN_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

std::string Text(const char* s) { return s ? s : ""; }

void Record(const std::string& line)
{
    if (const char* log = std::getenv("KELVO_PEXO_CALL_LOG"))
        std::ofstream(log, std::ios::app) << line << "\n";
}

// The Type values of the Word add-in's three kinds; the stand-in writes no Type line for others.
const char* const kTypes[] = {"Word_Selection", "Word_Link", "Word_Snapshot"};

}  // namespace

STANDIN_EXPORT int CreateTheDotPexo(const char* documentFolder, const char* linkFolder, const char* documentPath,
                                    const char* tileName, int isSelection, int pexoFileType, int isImport)
{
    const bool selection = (isSelection & 0xFF) == 1;
    const bool import = (isImport & 0xFF) == 1;
    Record("CreateTheDotPexo|" + Text(documentFolder) + "|" + Text(linkFolder) + "|" + Text(documentPath) + "|" +
           Text(tileName) + "|" + std::to_string(isSelection) + "|" + std::to_string(pexoFileType) + "|" +
           std::to_string(isImport));

    std::ofstream out(Text(linkFolder) + "/" + Text(tileName) + ".PEXO", std::ios::binary | std::ios::trunc);
    if (!out)
        return 0;
    out << "[General]\r\n";
    if (pexoFileType >= 0 && pexoFileType <= 2)
        out << "Type = " << kTypes[pexoFileType] << "\r\n";
    const std::string path = Text(documentPath);
    out << "DocumentName = " << path.substr(path.rfind('/') + 1) << "\r\n";
    std::string folderLine = "DocumentFolder = " + Text(documentFolder);
    if (Text(documentFolder) != Text(linkFolder))
        folderLine.pop_back();
    out << folderLine << "\r\n";
    out << (selection ? "IsASelection = True\r\n" : "IsASelection = False\r\n");
    if (selection)
        out << "Selection = " << Text(tileName) << "\r\n";
    out << (import ? "IsImport = True\r\n" : "IsImport = False\r\n");
    return out.good() ? 1 : 0;
}

STANDIN_EXPORT int CallThePexo(const char* tileName)
{
    Record("CallThePexo|" + Text(tileName));
    return 0;  // no desktop program answers in the tests
}
