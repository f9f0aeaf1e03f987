#pragma once
// What the benchmarks that run the real program as a process share: a
// program's own folders under a fresh temp folder, with the environment that
// points the program at them, and the marking of its first run as done.
#include <QProcessEnvironment>

#include <filesystem>
#include <string>
#include <vector>

namespace kelvo::bench {

// A program's own start folder, config and data folders under a fresh temp
// folder (removed at the end), and an environment that runs the program on
// them, offscreen unless QT_QPA_PLATFORM names a platform: its ready file (KELVO_READY_FILE), message boxes logged
// and answered rather than waited on, and its activity log copied to a file.
struct TProgramFolder {
    explicit TProgramFolder(const std::string& name);
    ~TProgramFolder();
    TProgramFolder(const TProgramFolder&) = delete;
    TProgramFolder& operator=(const TProgramFolder&) = delete;

    std::filesystem::path Ready() const { return root / "ready"; }
    std::filesystem::path Start() const { return root / "start"; }

    std::filesystem::path root;
    QProcessEnvironment env;
};

// The program's product key in the folder's own registry says the first run
// is over, so that the runs timed are later runs.
void MarkFirstRunDone(const TProgramFolder& folder);

// The median of the values (0 when there are none).
double Median(std::vector<double> values);

}  // namespace kelvo::bench
