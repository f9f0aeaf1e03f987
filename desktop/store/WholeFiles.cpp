#include "desktop/store/WholeFiles.h"

#include <QBuffer>
#include <QByteArray>
#include <QSaveFile>
#include <QString>

bool SaveWholeFile(const std::string& file, const std::function<bool(QIODevice& out)>& write)
{
    // The content is made in memory first: a writer that gives up half way
    // never reaches the disk.
    QByteArray content;
    QBuffer buffer(&content);
    buffer.open(QIODevice::WriteOnly);
    if (!write(buffer))
        return false;
    return SaveWholeFile(file, std::string_view(content.constData(), static_cast<std::size_t>(content.size())));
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
