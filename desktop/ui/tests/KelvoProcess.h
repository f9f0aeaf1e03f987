#pragma once
// Runs the real desktop program for a test: its own start folder and XDG
// folders under a temp folder, the offscreen platform, message boxes written
// to a log file (with queued answers), and a ready file that the program
// writes when its window is shown with the store open and the current view
// filled (the link files waiting at start are taken in shortly after).

#include <QProcess>
#include <QProcessEnvironment>

#include "platform/db/Session.h"
#include "platform/db/Table.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class KelvoProcess {
public:
    // `root` holds the start folder ("start") and the per-copy config folder
    // ("config"); copies that share a root share their registry and aliases.
    explicit KelvoProcess(const std::filesystem::path& root, const std::string& configName = "config");
    ~KelvoProcess();

    std::filesystem::path StartFolder() const { return root_ / "start"; }
    std::filesystem::path ConfigHome() const { return root_ / configName_; }
    // Written by the program once its window is shown and usable, removed once the window has closed.
    std::filesystem::path ReadyFile() const { return root_ / (configName_ + "-ready"); }
    std::filesystem::path DialogLog() const { return root_ / (configName_ + "-dialogs.log"); }
    // The program's activity log, line by line ("[hh:nn:ss] message").
    std::filesystem::path ActivityLogFile() const { return root_ / (configName_ + "-activity.log"); }
    std::vector<std::string> ActivityLog() const;
    // The answers given to message boxes in turn ("yes,no,ok").
    void SetAnswers(const std::string& answers) { answers_ = answers; }
    // Message boxes are shown as the program shows them, on the offscreen
    // platform where nobody answers them, instead of being logged and answered.
    void ShowMessageBoxes() { logDialogs_ = false; }
    QProcessEnvironment& Environment() { return env_; }

    // Starts the program and waits until its window is shown and usable
    // (true) or it ended (false).
    bool Start(int timeoutMs = 60000);
    // SIGTERM, as a user's Exit: the close handler saves. Returns the exit code (-1: did not end).
    int Terminate(int timeoutMs = 30000);
    // Waits for the program to end by itself; returns the exit code (-1: still running).
    int WaitForExit(int timeoutMs = 30000);
    bool Running() const;
    qint64 Pid() const { return process_ ? process_->processId() : 0; }
    std::vector<std::string> Dialogs() const;
    std::string Output();

private:
    std::filesystem::path root_;
    std::string configName_;
    std::string answers_;
    bool logDialogs_ = true;
    QProcessEnvironment env_;
    std::unique_ptr<QProcess> process_;
    std::string output_;
};

// Writes a hive value the way the program's registry layer reads it.
void WriteUserRegistryString(const std::filesystem::path& configHome, const std::string& key, const std::string& name,
                             const std::string& value);

// One table of a program's store under its start folder, opened as another
// program would (with a private folder of its own beside the start folder).
class StoreTable {
public:
    StoreTable(const std::filesystem::path& startFolder, const char* database, const char* table);
    platform::db::TTable& operator*() { return table_; }
    platform::db::TTable* operator->() { return &table_; }

private:
    platform::db::TSession session_;
    platform::db::TTable table_;
};
