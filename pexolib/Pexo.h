#pragma once
// The exports of libPexo.so for programs that load the library: write a link
// file into the desktop program's drag-in folder and ask the running desktop
// program to take it in. Texts are NUL-terminated 8-bit strings (UTF-8 here);
// a null pointer counts as an empty text. A flag counts as set only when its
// low byte is 1. Results are 1 (done) or 0.

#include <cstdint>

#include "pexolib/PexoExport.h"

// Writes `<link folder>/<tile name>.PEXO`, replacing a file of that name.
// `pexoFileType` 0 to 6 selects the Type line (3 writes the DDE_Link form,
// whose DocumentName is `documentFolder` + ".PEXO"); other values write none.
// 0 when the tile name cannot be a file name (empty, ".", "..", holding "/" or
// a control character, longer than 252 bytes), the link folder is empty, the
// document folder or the document's name holds a control character (a CR or
// LF would add lines of its own to the file), or the file cannot be written;
// nothing is left behind then.
PEXO_EXPORT std::int32_t CreateTheDotPexo(const char* documentFolder, const char* linkFolder,
                                          const char* documentPath, const char* tileName, std::int32_t isSelection,
                                          std::int32_t pexoFileType, std::int32_t isImport);

// Asks the desktop program to take in the link file `tileName` (command 1).
// 1 when its DDE server took the request, 0 when no desktop program answered
// (also after starting one) or the name is longer than 252 bytes.
PEXO_EXPORT std::int32_t CallThePexo(const char* tileName);

// Sends command 2 with the knowledge element's id; the second text is not
// used. Result as for CallThePexo.
PEXO_EXPORT std::int32_t PexoFromVisio(const char* elementId, const char* unused);

// The exports' types, for callers that look them up with dlsym.
using CreateTheDotPexoFn = std::int32_t (*)(const char*, const char*, const char*, const char*, std::int32_t,
                                            std::int32_t, std::int32_t);
using CallThePexoFn = std::int32_t (*)(const char*);
using PexoFromVisioFn = std::int32_t (*)(const char*, const char*);
