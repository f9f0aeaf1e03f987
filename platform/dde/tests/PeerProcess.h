#pragma once
// A second process for tests of behaviour between processes: a helper program
// started with QProcess whose standard output is read line by line while the
// test's own event loop keeps running (the test process may be a server).

#include <QCoreApplication>
#include <QProcess>
#include <QTimer>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/Wait.h"

namespace kelvo::test {

inline std::string Hex(std::string_view bytes)
{
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        out.push_back(digits[c >> 4]);
        out.push_back(digits[c & 15]);
    }
    return out;
}

inline std::string Unhex(std::string_view hex)
{
    auto value = [](char c) { return c <= '9' ? c - '0' : c - 'a' + 10; };
    std::string out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<char>(value(hex[i]) * 16 + value(hex[i + 1])));
    return out;
}

class PeerProcess {
public:
    explicit PeerProcess(const std::string& program)
    {
        process_.setProgram(QString::fromStdString(program));
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QObject::connect(&process_, &QProcess::readyReadStandardOutput, [this] { Collect(); });
    }
    // A peer still running is asked to end (its input closes) so that it
    // takes its sockets along, and killed when it does not.
    ~PeerProcess()
    {
        if (process_.state() == QProcess::NotRunning)
            return;
        process_.closeWriteChannel();
        if (!process_.waitForFinished(30000)) {
            process_.kill();
            process_.waitForFinished(30000);
        }
    }
    PeerProcess(const PeerProcess&) = delete;
    PeerProcess& operator=(const PeerProcess&) = delete;

    bool Start(const std::vector<std::string>& args)
    {
        QStringList list;
        for (const auto& a : args)
            list << QString::fromStdString(a);
        process_.setArguments(list);
        process_.start();
        return process_.waitForStarted(60000);
    }

    // The first output line that starts with `prefix`, once it has arrived.
    std::optional<std::string> WaitForLine(std::string_view prefix)
    {
        std::optional<std::string> found;
        WaitUntil([&] {
            for (const auto& line : lines_) {
                if (line.starts_with(prefix)) {
                    found = line;
                    return true;
                }
            }
            return process_.state() == QProcess::NotRunning && !process_.bytesAvailable();
        });
        return found;
    }

    // Waits for the program to end on its own; its output is then complete.
    bool WaitForExit()
    {
        const bool ended = WaitUntil([&] { return process_.state() == QProcess::NotRunning; });
        Collect();
        return ended && process_.exitStatus() == QProcess::NormalExit && process_.exitCode() == 0;
    }

    void Write(const std::string& text) { process_.write(text.data(), static_cast<qint64>(text.size())); }
    void CloseInput() { process_.closeWriteChannel(); }
    // Ends the program at once (no clean-up of its own) and waits for it.
    void Kill()
    {
        process_.kill();
        WaitUntil([&] { return process_.state() == QProcess::NotRunning; });
    }
    qint64 Pid() const { return process_.processId(); }
    const std::vector<std::string>& Lines()
    {
        Collect();
        return lines_;
    }

private:
    void Collect()
    {
        buffer_ += process_.readAllStandardOutput().toStdString();
        std::size_t nl;
        while ((nl = buffer_.find('\n')) != std::string::npos) {
            lines_.push_back(buffer_.substr(0, nl));
            buffer_.erase(0, nl + 1);
        }
    }

    QProcess process_;
    std::string buffer_;
    std::vector<std::string> lines_;
};

}  // namespace kelvo::test
