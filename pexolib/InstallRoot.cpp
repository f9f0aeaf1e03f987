/*
 * Reads string values from the registry, trimmed at both ends of blanks and control characters,
 * and picks the install root from the machine key, then the user key, keeping it only when it is
 * an absolute path.
 */
#include "pexolib/InstallRoot.h"

#include <exception>

namespace pexo {
namespace {

bool IsBlankOrControl(char c)
{
    // The unsigned cast makes every byte up to the blank count, so all ASCII control bytes are
    // trimmed, while bytes above 127, such as UTF-8 letters, are kept rather than compared as
    // negative.
    return static_cast<unsigned char>(c) <= ' ' || c == '\x7f';
}

}  // namespace

std::optional<std::string> ReadStringValue(platform::registry::HKEY root, const std::string& subKey,
                                           const std::string& name)
{
    try {
        platform::registry::TRegistry registry(root);
        if (!registry.OpenKeyReadOnly(subKey) || !registry.ValueExists(name))
            return std::nullopt;
        std::string value = registry.ReadString(name);
        std::size_t begin = 0;
        std::size_t end = value.size();
        // For example, "  /opt/x\n" becomes "/opt/x", and an all-blank value becomes an empty text
        // rather than nothing.
        while (begin < end && IsBlankOrControl(value[begin]))
            ++begin;
        while (end > begin && IsBlankOrControl(value[end - 1]))
            --end;
        return value.substr(begin, end - begin);
    } catch (const std::exception&) {
        return std::nullopt;  // a value that is not a string
    }
}

std::optional<std::string> InstallRoot()
{
    using namespace platform::registry;
    std::optional<std::string> root =
        ReadStringValue(HKEY_LOCAL_MACHINE, "SOFTWARE\\Quillmar Inc\\Kelvo", "InstallRoot");
    // An empty machine value counts as missing, so the user key is tried.
    if (!root || root->empty())
        root = ReadStringValue(HKEY_CURRENT_USER, "SOFTWARE\\Quillmar Inc\\Kelvo Desktop", "InstallRoot");
    // The empty check comes before front(), which must not be called on an empty text.
    if (!root || root->empty() || root->front() != '/')
        return std::nullopt;
    return root;
}

}  // namespace pexo
