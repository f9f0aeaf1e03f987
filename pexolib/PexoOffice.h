#pragma once
// The exports of libPexo.so that open linked documents in their applications
// and read and write the product's registry values. Texts are NUL-terminated
// 8-bit strings (UTF-8 here); a null pointer counts as an empty text. Results
// are 32-bit.

#include <cstdint>

#include "pexolib/PexoExport.h"

// The value `valueName` of the existing key `subKey` under the root key
// `rootKey` (0x80000001 HKEY_CURRENT_USER, 0x80000002 HKEY_LOCAL_MACHINE),
// without leading and trailing blanks and control characters; "99" when the
// key cannot be opened or the value cannot be read (missing, not a string, or
// longer than 255 bytes). The text stays valid until the calling thread's
// next GetStringValue.
PEXO_EXPORT const char* GetStringValue(std::uint32_t rootKey, const char* subKey, const char* valueName);

// Writes `text` as a string value into the existing key `subKey`; a key that
// does not exist is not created and nothing is written.
PEXO_EXPORT void SetStringValue(std::uint32_t rootKey, const char* subKey, const char* valueName, const char* text);

// A top-level window of the X11 display whose title begins with `title` (the
// topmost window) or, below it, contains it (the lowest such window); 0 when
// there is none or no display. Shows the searched title in a box first,
// unless the product key's value "RequestHandleTitleBox" switches that off.
PEXO_EXPORT std::uint32_t RequestHandle(const char* title);

// Opens `document` in "word", "excel", "powerpoint" or "visio" at the linked
// place `locator` ("none": no place). 1 when the application was started or
// addressed, 0 after an error message.
PEXO_EXPORT std::int32_t CallApp(const char* application, const char* document, const char* locator);

// The exports' types, for callers that look them up with dlsym.
using GetStringValueFn = const char* (*)(std::uint32_t, const char*, const char*);
using SetStringValueFn = void (*)(std::uint32_t, const char*, const char*, const char*);
using RequestHandleFn = std::uint32_t (*)(const char*);
using CallAppFn = std::int32_t (*)(const char*, const char*, const char*);
