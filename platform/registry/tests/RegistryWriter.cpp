// Writes <count> string values "<prefix><i>" = "<i>" into the product key,
// each through its own registry object, as another running copy would.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/registry/Registry.h"

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    const std::string prefix = argv[1];
    const int count = std::atoi(argv[2]);
    try {
        for (int i = 0; i < count; ++i) {
            platform::registry::TRegistry reg;
            if (!reg.OpenKey("\\Software\\QUILLMAR Inc\\Kelvo Desktop", true)) {
                std::fprintf(stderr, "cannot open the key: %s\n", reg.LastError().c_str());
                return 1;
            }
            reg.WriteString(prefix + std::to_string(i), std::to_string(i));
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
