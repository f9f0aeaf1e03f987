/*
 * Keeps the answer of the exported KelvoHostDialogs in an atomic flag, so a test can have it
 * return the process's dialog service or null.
 */
#include "pexolib/tests/HostDialogs.h"

#include <atomic>

#include "platform/vcl/Dialogs.h"

namespace {
std::atomic<bool> offers{true};
}

namespace kelvo::test {
void SetHostOffersDialogs(bool value) { offers = value; }
}  // namespace kelvo::test

extern "C" __attribute__((visibility("default"))) platform::vcl::DialogService* KelvoHostDialogs()
{
    return offers ? &platform::vcl::Dialogs() : nullptr;
}
