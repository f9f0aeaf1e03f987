// Both clipboards: what a setter leaves, and saving and putting back
// whatever a clipboard held.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <functional>
#include <memory>
#include <string>

#include "platform/clipboard/MemoryClipboard.h"
#include "platform/clipboard/QtClipboard.h"

using namespace platform::clipboard;

namespace {

// A 5 by 3 picture filled with one colour, with the pixel at (1,1) set apart, so two pictures
// compare equal only when that pixel survived as well as the fill.
QImage Picture(QRgb colour)
{
    QImage image(5, 3, QImage::Format_RGB32);
    image.fill(colour);
    image.setPixel(1, 1, 0xFF123456);
    return image;
}

// A label printed with each failed expectation, and a factory that gives a fresh clipboard of that
// kind.
struct Implementation {
    const char* name;
    std::function<std::unique_ptr<Clipboard>()> make;
};

// Both looping tests run every check on each entry. The "qt" entry works on the process's one
// shared clipboard, so whatever one check leaves there is what the next one finds until it clears
// or sets it.
const Implementation kImplementations[] = {
    {"memory", [] { return std::make_unique<MemoryClipboard>(); }},
    {"qt", [] { return std::make_unique<QtClipboard>(); }},
};

// Fills a clipboard through its own interface, plus a private format for the
// Qt one (as another program would leave it).
struct Filling {
    const char* name;
    const char* text;  // null: none
    bool image;
    bool privateFormat;
};

// The text carries a CR LF line end and bytes above 0x7F, so a round trip must keep both
// unchanged.
const Filling kFillings[] = {
    {"empty", nullptr, false, false},
    {"text", "first line\r\nsecond \xC3\xA9", false, false},
    {"picture", nullptr, true, false},
    {"text, picture and a private format", "mixed", true, true},
};

// Clears first so that nothing from the previous filling remains. On Qt, text together with a
// picture, or a private format, cannot be reached through the interface because each setter
// replaces everything, so the QMimeData is built directly. Every other case goes through Restore
// with a hand-made ClipboardContents.
void Fill(Clipboard& clipboard, bool qt, const Filling& f)
{
    clipboard.Clear();
    if (qt && (f.privateFormat || (f.text && f.image))) {
        // QClipboard::setMimeData takes ownership of this object, so it is not deleted here.
        auto* data = new QMimeData;
        if (f.text)
            data->setText(QString::fromUtf8(f.text));
        if (f.image)
            data->setImageData(Picture(0xFF00FF00));
        if (f.privateFormat)
            data->setData("application/x-kelvo-test", QByteArray("\x00\x01private", 9));
        QGuiApplication::clipboard()->setMimeData(data);
        return;
    }
    ClipboardContents contents;
    if (f.text)
        contents.formats.emplace_back("text/plain", QByteArray(f.text));
    if (f.image)
        contents.image = Picture(0xFF00FF00);
    if (f.privateFormat)
        contents.formats.emplace_back("application/x-kelvo-test", QByteArray("\x00\x01private", 9));
    clipboard.Restore(contents);
}

}  // namespace

// Each setter drops the other kind of content, and Clear leaves a null image and an empty Save.
// Pictures are compared after converting to RGB32, since the clipboard may hand back another
// format.
TEST(Clipboard, SettersReplaceEverything)
{
    for (const auto& impl : kImplementations) {
        auto board = impl.make();
        board->SetText("words");
        EXPECT_TRUE(board->HasText()) << impl.name;
        EXPECT_FALSE(board->HasImage()) << impl.name;
        EXPECT_EQ(board->Text(), "words") << impl.name;

        board->SetImage(Picture(0xFFFF0000));
        EXPECT_FALSE(board->HasText()) << impl.name;
        ASSERT_TRUE(board->HasImage()) << impl.name;
        EXPECT_EQ(board->Image().convertToFormat(QImage::Format_RGB32), Picture(0xFFFF0000)) << impl.name;

        board->Clear();
        EXPECT_FALSE(board->HasText()) << impl.name;
        EXPECT_FALSE(board->HasImage()) << impl.name;
        EXPECT_TRUE(board->Image().isNull()) << impl.name;
        EXPECT_TRUE(board->Save().IsEmpty()) << impl.name;
    }
}

TEST(Clipboard, RestorePutsBackExactlyWhatWasSaved)
{
    for (const auto& impl : kImplementations) {
        const bool qt = std::string(impl.name) == "qt";
        for (const auto& f : kFillings) {
            auto board = impl.make();
            Fill(*board, qt, f);
            const ClipboardContents saved = board->Save();
            // Save counts as empty only for the filling with neither text nor picture.
            EXPECT_EQ(saved.IsEmpty(), !f.text && !f.image) << impl.name << ": " << f.name;

            // A blue picture differs from the green one Fill used, so a Restore that changed
            // nothing fails the picture check.
            board->SetImage(Picture(0xFF0000FF));  // what a caller puts there meanwhile
            board->Restore(saved);

            const std::string label = std::string(impl.name) + ": " + f.name;
            EXPECT_EQ(board->HasText(), f.text != nullptr) << label;
            if (f.text) {
                EXPECT_EQ(board->Text(), f.text) << label;
            }
            EXPECT_EQ(board->HasImage(), f.image) << label;
            if (f.image) {
                EXPECT_EQ(board->Image().convertToFormat(QImage::Format_RGB32), Picture(0xFF00FF00)) << label;
            }
            // The private format must come back byte for byte exactly when the filling had one; it
            // is looked for in a fresh Save.
            bool privateKept = false;
            for (const auto& [format, bytes] : board->Save().formats)
                privateKept |= format == "application/x-kelvo-test" && bytes == QByteArray("\x00\x01private", 9);
            EXPECT_EQ(privateKept, f.privateFormat) << label;
        }
    }
}

// Runs on the Qt clipboard only: a picture beside three raw formats, each of which must survive
// Save, an overwrite and Restore unchanged.
TEST(Clipboard, EveryFormatBesideAPictureComesBack)
{
    // As another program leaves it: a picture, its drawing as SVG, and the same picture as HTML.
    const QByteArray svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"5\" height=\"3\">"
                           "<rect width=\"5\" height=\"3\" fill=\"#00ff00\"/></svg>";
    const QByteArray html = "<img src=\"drawing.svg\" alt=\"drawing\">";
    // The length of 10 is given explicitly because the bytes include zeros.
    const QByteArray gif("GIF89a\x05\x00\x03\x00", 10);
    auto* data = new QMimeData;
    data->setImageData(Picture(0xFF00FF00));
    data->setData("image/svg+xml", svg);
    data->setData("image/gif", gif);
    data->setData("text/html", html);
    QGuiApplication::clipboard()->setMimeData(data);

    QtClipboard board;
    const ClipboardContents saved = board.Save();
    board.SetImage(Picture(0xFF0000FF));  // what the add-in puts there meanwhile
    board.Restore(saved);

    // Reads straight from Qt rather than through QtClipboard, since QtClipboard has no getter for
    // these formats.
    const QMimeData* after = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->data("image/svg+xml"), svg);
    EXPECT_EQ(after->data("image/gif"), gif);
    EXPECT_EQ(after->data("text/html"), html);
    ASSERT_TRUE(after->hasImage());
    EXPECT_EQ(qvariant_cast<QImage>(after->imageData()).convertToFormat(QImage::Format_RGB32), Picture(0xFF00FF00));
}
