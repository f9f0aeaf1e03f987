/*
 * Launches the program binary from the test bin folder as a child QProcess. Its environment is
 * built once in the constructor (XDG folders under the root, the offscreen platform) and extended
 * at each Start with the ready file, dialog log, answers and activity log. Start must come first;
 * Terminate, WaitForExit and Output then gather the merged stdout/stderr into output_, while
 * Dialogs and ActivityLog read the files the program wrote. WriteUserRegistryString and StoreTable
 * reach the same config and store from inside the test process.
 */
#include "desktop/ui/tests/KelvoProcess.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <signal.h>

#include "platform/registry/Registry.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

KelvoProcess::KelvoProcess(const fs::path& root, const std::string& configName)
    : root_(root), configName_(configName), env_(QProcessEnvironment::systemEnvironment())
{
    fs::create_directories(StartFolder());
    fs::create_directories(ConfigHome());
    env_.insert("XDG_CONFIG_HOME", QString::fromStdString(ConfigHome().string()));
    env_.insert("XDG_DATA_HOME", QString::fromStdString((root_ / "data").string()));
    env_.insert("QT_QPA_PLATFORM", "offscreen");
}

KelvoProcess::~KelvoProcess()
{
    if (Running()) {
        process_->kill();
        process_->waitForFinished(10000);
    }
}

bool KelvoProcess::Start(int timeoutMs)
{
    const fs::path ready = ReadyFile();
    // The old ready file is removed first, so that a file left by an earlier run cannot make Start
    // return true before this run is ready.
    fs::remove(ready);
    env_.insert("KELVO_READY_FILE", QString::fromStdString(ready.string()));
    // env_ outlives each run, so after ShowMessageBoxes the variable is removed rather than left
    // over from an earlier Start.
    if (logDialogs_)
        env_.insert("KELVO_DIALOG_LOG", QString::fromStdString(DialogLog().string()));
    else
        env_.remove("KELVO_DIALOG_LOG");
    env_.insert("KELVO_DIALOG_ANSWERS", QString::fromStdString(answers_));
    env_.insert("KELVO_ACTIVITY_LOG", QString::fromStdString(ActivityLogFile().string()));
    // Each Start makes a fresh QProcess that replaces the one held in process_.
    process_ = std::make_unique<QProcess>();
    process_->setProcessEnvironment(env_);
    process_->setWorkingDirectory(QString::fromStdString(StartFolder().string()));
    process_->setProcessChannelMode(QProcess::MergedChannels);
    process_->start(QString::fromStdString((kelvo::test::BinDir() / "Kelvo").string()), {});
    // The timeout is spent twice, once here and once on a new timer for the ready file, so Start
    // can take up to twice timeoutMs.
    if (!process_->waitForStarted(timeoutMs))
        return false;
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < timeoutMs) {
        if (fs::exists(ready))
            return true;
        if (process_->state() == QProcess::NotRunning)
            return false;
        // The 50 ms wait is the polling interval, and reading each turn keeps the output gathered
        // for Output.
        process_->waitForReadyRead(50);
        output_ += process_->readAll().toStdString();
    }
    return false;
}

int KelvoProcess::Terminate(int timeoutMs)
{
    // With nothing running, this returns the last exit code, or -1 when Start was never called.
    if (!Running())
        return process_ ? process_->exitCode() : -1;
    ::kill(static_cast<pid_t>(process_->processId()), SIGTERM);
    return WaitForExit(timeoutMs);
}

int KelvoProcess::WaitForExit(int timeoutMs)
{
    if (!process_)
        return -1;
    // A process that has already finished skips the wait; a timeout returns -1 and leaves the
    // process running.
    if (process_->state() != QProcess::NotRunning && !process_->waitForFinished(timeoutMs))
        return -1;
    output_ += process_->readAll().toStdString();
    // An exit by crash or signal also gives -1, the same as a timeout.
    return process_->exitStatus() == QProcess::NormalExit ? process_->exitCode() : -1;
}

bool KelvoProcess::Running() const { return process_ && process_->state() != QProcess::NotRunning; }

std::vector<std::string> KelvoProcess::Dialogs() const
{
    std::vector<std::string> lines;
    std::ifstream in(DialogLog());
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::vector<std::string> KelvoProcess::ActivityLog() const
{
    std::vector<std::string> lines;
    std::ifstream in(ActivityLogFile());
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::string KelvoProcess::Output()
{
    if (process_)
        output_ += process_->readAll().toStdString();
    return output_;
}

void WriteUserRegistryString(const fs::path& configHome, const std::string& key, const std::string& name,
                             const std::string& value)
{
    // The TRegistry is used while the variable points at configHome, then the variable is set
    // back; if it was unset before, it comes back as an empty string rather than being removed.
    const std::string saved = std::getenv("XDG_CONFIG_HOME") ? std::getenv("XDG_CONFIG_HOME") : "";
    setenv("XDG_CONFIG_HOME", configHome.c_str(), 1);
    platform::registry::TRegistry reg;
    reg.OpenKey(key, true);
    reg.WriteString(name, value);
    setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
}

// session_ is declared before table_, so it is built first and table_ can be bound to it in the
// initializer.
StoreTable::StoreTable(const fs::path& startFolder, const char* database, const char* table) : table_(session_)
{
    session_.SetInstallRoot(startFolder.string());
    // The private folder sits beside the start folder, under the same parent.
    session_.SetPrivateDir((startFolder.parent_path() / "reader-private").string());
    table_.SetDatabaseName(database);
    table_.SetTableName(table);
    table_.Open();
}
