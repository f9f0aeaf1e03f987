// The Office starter and registry exports of libPexo.so.

#include "pexolib/PexoOffice.h"

#include <exception>
#include <string>

#include "pexolib/ExportSupport.h"
#include "pexolib/InstallRoot.h"
#include "pexolib/OfficeStarter.h"
#include "platform/registry/Registry.h"

namespace {

// A value read into the original's buffer of 255 characters.
constexpr std::size_t kMaxValue = 255;

// Opens the key read-only and requires the value to exist and be at most 255 characters. Example:
// a 256-character value makes GetStringValue answer "99".
bool FitsBuffer(std::uint32_t rootKey, const std::string& subKey, const std::string& name)
{
    platform::registry::TRegistry registry(rootKey);
    return registry.OpenKeyReadOnly(subKey) && registry.ValueExists(name)
        && registry.ReadString(name).size() <= kMaxValue;
}

}  // namespace

PEXO_EXPORT const char* GetStringValue(std::uint32_t rootKey, const char* subKey, const char* valueName)
{
    // The returned pointer stays valid only until the same thread's next call; each thread has its
    // own buffer.
    thread_local std::string result;
    result = pexo::Guarded(std::string("99"), [&] {
        const std::string key = pexo::Text(subKey);
        const std::string name = pexo::Text(valueName);
        const auto value = pexo::ReadStringValue(rootKey, key, name);
        // "99" is the answer both for a missing value and for one too long for the buffer.
        return value && FitsBuffer(rootKey, key, name) ? *value : std::string("99");
    });
    return result.c_str();
}

PEXO_EXPORT void SetStringValue(std::uint32_t rootKey, const char* subKey, const char* valueName, const char* text)
{
    pexo::Guarded(0, [&] {
        platform::registry::TRegistry registry(rootKey);
        // The value is written only when OpenKey succeeds. The export returns nothing, so a
        // failure is not seen by the caller.
        if (registry.OpenKey(pexo::Text(subKey), false))
            registry.WriteString(pexo::Text(valueName), pexo::Text(text));
        return 0;
    });
}

PEXO_EXPORT std::uint32_t RequestHandle(const char* title)
{
    // 0 is the result given to Guarded for a failed call, the same value RequestWindow returns
    // when no window is found.
    return pexo::Guarded(std::uint32_t{0}, [&] { return pexo::RequestWindow(pexo::Text(title)); });
}

PEXO_EXPORT std::int32_t CallApp(const char* application, const char* document, const char* locator)
{
    return pexo::Guarded(std::int32_t{0}, [&] {
        return pexo::StartOfficeApp(pexo::Text(application), pexo::Text(document), pexo::Text(locator));
    });
}
