// Records how it was started into the file named by $KELVO_RECORD_TO: its
// working folder, its parent's process id, how many descriptors above the
// standard three it inherited, and its arguments, separated by NUL bytes.
// With $KELVO_RECORD_HOLD it first waits for that file to exist, so a test
// can show that its starter did not wait for the program.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <dirent.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    const char* to = std::getenv("KELVO_RECORD_TO");
    if (!to)
        return 2;
    if (const char* hold = std::getenv("KELVO_RECORD_HOLD")) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!std::filesystem::exists(hold)) {
            if (std::chrono::steady_clock::now() > deadline)
                return 3;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    int inherited = 0;
    if (DIR* dir = opendir("/proc/self/fd")) {
        while (dirent* entry = readdir(dir)) {
            const int fd = std::atoi(entry->d_name);
            if (fd > 2 && fd != dirfd(dir))
                ++inherited;
        }
        closedir(dir);
    }
    std::string record = std::filesystem::current_path().string();
    record += '\0' + std::to_string(getppid()) + '\0' + std::to_string(inherited);
    for (int i = 1; i < argc; ++i)
        record += '\0' + std::string(argv[i]);
    const std::string temp = std::string(to) + ".part";
    {
        std::ofstream out(temp, std::ios::binary);
        out << record;
        if (!out)
            return 4;
    }
    std::filesystem::rename(temp, to);
    return argc > 1 && std::string(argv[1]) == "exit7" ? 7 : 0;
}
