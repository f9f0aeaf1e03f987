#pragma once
// Included by exactly one source of each test program that shows pages of
// Qt WebEngine. Its Chromium frees some of its objects through a base of
// another size when a page goes, which AddressSanitizer reports as a
// new/delete type mismatch; that check cannot be suppressed per library, so
// such a program turns only it off. Every other check stays on.

#if defined(__SANITIZE_ADDRESS__)
extern "C" __attribute__((visibility("default"), used)) const char* __asan_default_options()
{
    return "new_delete_type_mismatch=0";
}
#endif
