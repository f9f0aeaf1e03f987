/*
 * Sets up a per-process temp folder for running the program as a child process, with an
 * environment that points the program's config, data, ready file and logs into it. The destructor
 * deletes the folder again. MarkFirstRunDone writes to the registry with XDG_CONFIG_HOME briefly
 * switched to the folder's config. Median helps summarise timed runs.
 */
#include "bench/support/ProgramFolder.h"

#include <algorithm>
#include <cstdlib>

#include <unistd.h>

#include "platform/registry/Registry.h"

namespace fs = std::filesystem;

namespace kelvo::bench {

namespace {
// The product's key in the user's registry hive.
constexpr const char* kProductKey = "\\Software\\QUILLMAR Inc\\Kelvo Desktop";
}  // namespace

TProgramFolder::TProgramFolder(const std::string& name)
{
    // The pid keeps parallel benchmark processes apart, and remove_all first clears anything left
    // under the same name by an earlier run.
    root = fs::temp_directory_path() / ("kelvo-" + name + "-bench-" + std::to_string(getpid()));
    fs::remove_all(root);
    for (const char* sub : {"start", "config", "data"})
        fs::create_directories(root / sub);
    // Starts from the benchmark's own environment, so everything not overridden below reaches the
    // program unchanged.
    env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_CONFIG_HOME", QString::fromStdString((root / "config").string()));
    env.insert("XDG_DATA_HOME", QString::fromStdString((root / "data").string()));
    // Offscreen unless the benchmark's own environment names a platform
    // (QT_QPA_PLATFORM=xcb with DISPLAY set measures on that X display).
    env.insert("QT_QPA_PLATFORM", qEnvironmentVariable("QT_QPA_PLATFORM", "offscreen"));
    env.insert("KELVO_READY_FILE", QString::fromStdString(Ready().string()));
    env.insert("KELVO_DIALOG_LOG", QString::fromStdString((root / "dialogs.log").string()));
    env.insert("KELVO_ACTIVITY_LOG", QString::fromStdString((root / "activity.log").string()));
}

TProgramFolder::~TProgramFolder()
{
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    fs::remove_all(root, ignored);
}

void MarkFirstRunDone(const TProgramFolder& folder)
{
    // XDG_CONFIG_HOME points at the folder's config only for the registry write, and is then set
    // back to the value saved here.
    const std::string saved = std::getenv("XDG_CONFIG_HOME") ? std::getenv("XDG_CONFIG_HOME") : "";
    setenv("XDG_CONFIG_HOME", (folder.root / "config").c_str(), 1);
    platform::registry::TRegistry reg;
    reg.OpenKey(kProductKey, true);
    reg.WriteString("FirstRun", "false");
    setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
}

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    // For an even count it averages the two middle values: {9,1,3,2} sorts to {1,2,3,9} and gives
    // (2+3)/2 = 2.5; for {5,1,3} it gives values[1] = 3.
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace kelvo::bench
