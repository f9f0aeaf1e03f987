#pragma once
// Marks the functions libPexo.so exports; everything else in the library stays
// hidden (the project builds with hidden visibility, and the library's
// version script keeps even template code of the C++ runtime out of its
// dynamic symbol table).

#define PEXO_EXPORT extern "C" __attribute__((visibility("default")))
