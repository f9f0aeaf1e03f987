#pragma once
// Included by exactly one source of each test program that plays clips.
#if defined(__SANITIZE_ADDRESS__)
// The clip player's libraries (Qt Multimedia, GStreamer and its plugins) are
// built without frame pointers, so AddressSanitizer's fast unwinding stops
// inside them and their leaks show without the library that made them. A
// program that includes this unwinds fully on every allocation, so that the
// suppressions by library name (scripts/sanitizers/lsan.supp) see whose they are.
extern "C" __attribute__((visibility("default"), used)) const char* __asan_default_options()
{
    return "fast_unwind_on_malloc=0";
}
#endif
