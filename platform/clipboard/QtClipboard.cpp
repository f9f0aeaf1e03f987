#include "platform/clipboard/QtClipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace platform::clipboard {
namespace {

// Qt's own name for a picture held as an image object.
const char* const kQtImageFormat = "application/x-qt-image";

QClipboard* Board() { return QtClipboard::Available() ? QGuiApplication::clipboard() : nullptr; }

const QMimeData* Data()
{
    QClipboard* board = Board();
    return board ? board->mimeData() : nullptr;
}

}  // namespace

bool QtClipboard::Available() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }

bool QtClipboard::HasText() const
{
    const QMimeData* data = Data();
    return data && data->hasText();
}

std::string QtClipboard::Text() const
{
    const QMimeData* data = Data();
    return data ? data->text().toStdString() : std::string();
}

bool QtClipboard::HasImage() const
{
    const QMimeData* data = Data();
    return data && data->hasImage();
}

QImage QtClipboard::Image() const
{
    const QMimeData* data = Data();
    return data && data->hasImage() ? qvariant_cast<QImage>(data->imageData()) : QImage();
}

void QtClipboard::SetText(const std::string& text)
{
    if (QClipboard* board = Board())
        board->setText(QString::fromStdString(text));
}

void QtClipboard::SetImage(const QImage& image)
{
    if (QClipboard* board = Board())
        board->setImage(image);
}

void QtClipboard::Clear()
{
    if (QClipboard* board = Board())
        board->clear();
}

ClipboardContents QtClipboard::Save() const
{
    ClipboardContents contents;
    const QMimeData* data = Data();
    if (!data)
        return contents;
    if (data->hasImage())
        contents.image = qvariant_cast<QImage>(data->imageData());
    for (const QString& format : data->formats()) {
        // Qt's own image object is the picture kept above. Every other format
        // is kept as its bytes, pictures too: an SVG or a GIF beside the picture
        // is no conversion of it that Qt could make again.
        if (format == kQtImageFormat)
            continue;
        contents.formats.emplace_back(format.toStdString(), data->data(format));
    }
    return contents;
}

void QtClipboard::Restore(const ClipboardContents& contents)
{
    QClipboard* board = Board();
    if (!board)
        return;
    if (contents.IsEmpty()) {
        board->clear();
        return;
    }
    auto* data = new QMimeData;
    for (const auto& [format, bytes] : contents.formats)
        data->setData(QString::fromStdString(format), bytes);
    if (!contents.image.isNull())
        data->setImageData(contents.image);
    board->setMimeData(data);
}

}  // namespace platform::clipboard
