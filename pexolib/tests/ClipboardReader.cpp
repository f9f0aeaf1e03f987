// Reads the picture on the clipboard of the display, as a program that
// pastes it would, and saves it as a PNG file: `pexo_test_clipboard <file>`.
// Exit code 0 when there was a picture, 1 when there was none.

#include <QGuiApplication>
#include <QImage>
#include <QString>

#include "platform/clipboard/QtClipboard.h"

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    if (argc != 2)
        return 2;
    platform::clipboard::QtClipboard clipboard;
    const QImage picture = clipboard.Image();
    if (picture.isNull())
        return 1;
    return picture.save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 3;
}
