#include "desktop/store/WholeFiles.h"

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QSaveFile>
#include <QString>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace {

// The content is made in memory first: a writer that gives up half way
// never reaches the disk.
bool SaveWritten(const std::string& file, const std::function<bool(QIODevice& out)>& write,
                 bool (*save)(const std::string&, std::string_view))
{
    QByteArray content;
    QBuffer buffer(&content);
    buffer.open(QIODevice::WriteOnly);
    if (!write(buffer))
        return false;
    return save(file, std::string_view(content.constData(), static_cast<std::size_t>(content.size())));
}

}  // namespace

bool SaveWholeFile(const std::string& file, const std::function<bool(QIODevice& out)>& write)
{
    return SaveWritten(file, write, [](const std::string& f, std::string_view bytes) { return SaveWholeFile(f, bytes); });
}

namespace {

// A temporary file's name beside the file that no other writer in this
// process or another uses.
std::string TemporaryName(const std::string& file)
{
    static std::atomic<unsigned> serial{0};
    return file + ".new" + std::to_string(::getpid()) + "-" + std::to_string(serial++);
}

}  // namespace

bool SavePictureFile(const std::string& file, const std::function<bool(QIODevice& out)>& write)
{
    // Written straight into the temporary file (a picture of megabytes is
    // not gathered in memory first), which is made with the user's usual
    // permissions and takes the file's place only when all of it is there.
    const std::string temporary = TemporaryName(file);
    QFile out(QString::fromStdString(temporary));
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    bool whole = write(out) && out.flush() && out.error() == QFileDevice::NoError;
    out.close();
    whole = whole && out.error() == QFileDevice::NoError;
    if (whole && std::rename(temporary.c_str(), file.c_str()) == 0)
        return true;
    ::unlink(temporary.c_str());
    return false;
}

bool SavePictureFile(const std::string& file, std::string_view bytes)
{
    // Made with the user's usual permissions.
    const std::string temporary = TemporaryName(file);
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return false;
    bool whole = true;
    for (std::size_t written = 0; whole && written < bytes.size();) {
        const ssize_t step = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (step < 0 && errno == EINTR)
            continue;
        whole = step > 0;
        if (whole)
            written += static_cast<std::size_t>(step);
    }
    whole = ::close(fd) == 0 && whole;
    if (whole && std::rename(temporary.c_str(), file.c_str()) == 0)
        return true;
    ::unlink(temporary.c_str());
    return false;
}

bool SaveWholeFile(const std::string& file, std::string_view bytes)
{
    // Unbuffered, each write reports what reached the file: a write cut short
    // (a full disk, a file size limit) shows as a short count, which a buffered
    // write would hide until the temporary file replaced the old one.
    QSaveFile out(QString::fromStdString(file));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    const auto length = static_cast<qint64>(bytes.size());
    for (qint64 written = 0; written < length;) {
        const qint64 step = out.write(bytes.data() + written, length - written);
        if (step <= 0) {
            out.cancelWriting();
            return false;
        }
        written += step;
    }
    return out.commit();
}
