// The exports of libPexo.so. No exception leaves them: a failure is the result 0.

#include "pexolib/Pexo.h"

#include <string>

#include "pexolib/KelvoMacro.h"
#include "pexolib/PexoFile.h"

namespace {

// A null pointer becomes an empty text, so the code after it never reads through null.
std::string Text(const char* text)
{
    return text ? std::string(text) : std::string();
}

// Only the low byte is compared. 1 and 0x101 count as set; 2 and 0xFF do not.
bool IsSet(std::int32_t flag)
{
    return (flag & 0xFF) == 1;
}

// A false result and any exception both become 0.
std::int32_t Send(int command, const char* argument)
{
    try {
        return pexo::SendKelvoMacro(command, Text(argument)) ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

}  // namespace

// documentName keeps only the text after the last "/" of documentPath. Any exception while
// building or writing the record gives 0.
PEXO_EXPORT std::int32_t CreateTheDotPexo(const char* documentFolder, const char* linkFolder,
                                          const char* documentPath, const char* tileName, std::int32_t isSelection,
                                          std::int32_t pexoFileType, std::int32_t isImport)
{
    try {
        pexo::PexoRecord record;
        record.documentFolder = Text(documentFolder);
        record.linkFolder = Text(linkFolder);
        record.documentName = pexo::DocumentNameOf(Text(documentPath));
        record.tileName = Text(tileName);
        record.isSelection = IsSet(isSelection);
        record.pexoFileType = pexoFileType;
        record.isImport = IsSet(isImport);
        return pexo::WritePexoFile(record) ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

PEXO_EXPORT std::int32_t CallThePexo(const char* tileName)
{
    return Send(pexo::TakeInPexoCommand, tileName);
}

// The second parameter is unnamed and never read.
PEXO_EXPORT std::int32_t PexoFromVisio(const char* elementId, const char*)
{
    return Send(pexo::OpenElementCommand, elementId);
}
