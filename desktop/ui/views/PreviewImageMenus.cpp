#include "desktop/ui/views/PreviewImageMenus.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <optional>

#include "desktop/store/Desktop.h"
#include "desktop/store/JpegFile.h"
#include "desktop/store/PreviewPictures.h"
#include "desktop/store/Thumbnails.h"
#include "desktop/ui/viewers/ClipSelection.h"
#include "platform/vcl/Dialogs.h"

namespace {

constexpr const char* kNoImage = "No Image Available on the Clipboard";
// The preview square lies 7 pixels in from the item's left edge; the item is as wide again on its right.
constexpr int kItemMargin = 7;
// Where the "no image" text starts in the item.
constexpr int kNoImageLeft = 20;

}  // namespace

const char* const SettingImagesHelp =
    "Copy any image to the clipboard:\r    Select image, then press Ctrl-C\r\rCopy screen capture to the clipboard:\r"
    "    Print Scrn (whole screen)\r    Alt-Print Scrn (selected window)\rWe will resize the image and\r"
    "    use it as a Preview";

TClipboardPreview::TClipboardPreview(TDesktop& desk, QObject* parent) : QObject(parent), desk_(desk)
{
    // A new clipboard content is read again by the next command or submenu.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] { current_ = false; });
}

TClipboardPreview::~TClipboardPreview() { WaitForWorkingFiles(); }

void TClipboardPreview::MenuOpening()
{
    // One writer at a time: an earlier opening's files are complete before new ones start.
    WaitForWorkingFiles();
    picture_ = QGuiApplication::clipboard()->image();
    current_ = true;
    if (picture_.isNull()) {
        WriteClipboardWorkingFiles(desk_, picture_);
        return;
    }
    writing_ = std::async(std::launch::async, [folder = desk_.ThumbnailsFolder, picture = picture_] {
        return WriteClipboardWorkingFiles(folder, picture);
    });
}

void TClipboardPreview::WaitForWorkingFiles()
{
    if (writing_.valid())
        writing_.get();
}

const QImage& TClipboardPreview::Picture()
{
    if (!current_)
        MenuOpening();
    WaitForWorkingFiles();
    return picture_;
}

TClipboardItem::TClipboardItem(TClipboardPreview& clipboard, QWidget* parent) : QWidget(parent), clipboard_(clipboard)
{
    setMouseTracking(true);
}

QSize TClipboardItem::sizeHint() const
{
    // Room for the preview square, and for the whole "no image" text written
    // kNoImageLeft pixels in with as much room after it, in the item's font.
    const int text = kNoImageLeft + fontMetrics().horizontalAdvance(kNoImage) + kNoImageLeft;
    return {std::max(ClipboardItemSize + 2 * kItemMargin, text), ClipboardItemSize};
}

QRect TClipboardItem::PreviewRect() const
{
    const QImage& picture = clipboard_.Shown();
    if (picture.isNull())
        return {};
    return ClipboardPreviewRect(picture.size());
}

void TClipboardItem::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Button));
    const QImage& picture = clipboard_.Shown();
    if (picture.isNull()) {
        painter.setPen(palette().color(QPalette::ButtonText));
        painter.drawText(QPoint(kNoImageLeft, height() / 2 - 7), kNoImage);
        return;
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(PreviewRect(), picture);
}

void TClipboardItem::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint()))
        return;
    // The menus close first, as they do for any chosen item; then the command runs.
    while (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    emit Chosen();
}

TPreviewImageMenu AddPreviewImageMenu(QMenu& popup, const QString& menuName, int n, TClipboardPreview& clipboard,
                                      QAction* before)
{
    TPreviewImageMenu built;
    built.Menu = new QMenu("Change Preview Image", &popup);
    built.Menu->setObjectName(menuName);
    // The spill view enables the submenu by the name of its entry in the popup.
    built.Menu->menuAction()->setObjectName("ChangePreviewImage");
    if (before)
        popup.insertMenu(before, built.Menu);
    else
        popup.addMenu(built.Menu);
    QObject::connect(built.Menu, &QMenu::aboutToShow, &clipboard, &TClipboardPreview::MenuOpening);

    built.NoImageAvailable = new QWidgetAction(built.Menu);
    built.NoImageAvailable->setObjectName(QString("NoImageAvailable%1").arg(n));
    built.NoImageAvailable->setText(kNoImage);
    auto* item = new TClipboardItem(clipboard, built.Menu);
    item->setObjectName(QString("NoImageAvailable%1Item").arg(n));
    built.NoImageAvailable->setDefaultWidget(item);
    QObject::connect(item, &TClipboardItem::Chosen, built.NoImageAvailable, &QAction::trigger);
    built.Menu->addAction(built.NoImageAvailable);

    built.HelponSettingImages = built.Menu->addAction("Help on Setting Images");
    built.HelponSettingImages->setObjectName(QString("HelponSettingImages%1").arg(n));
    QObject::connect(built.HelponSettingImages, &QAction::triggered, [] { platform::vcl::ShowMessage(SettingImagesHelp); });
    built.ClearCurrentImage = built.Menu->addAction("Clear Current Image");
    built.ClearCurrentImage->setObjectName(QString("ClearCurrentImage%1").arg(n));
    return built;
}

bool ClipboardImageToFile(Tclipselection& dialog, const QImage& clipboardPicture, const std::string& file,
                          bool asBitmap)
{
    if (clipboardPicture.isNull())
        return false;
    dialog.SetPicture(clipboardPicture);
    dialog.exec();
    // Without a marked part nothing is saved.
    const std::optional<QRect> box = dialog.Selection();
    if (!box || box->isEmpty())
        return false;
    const QImage part = clipboardPicture.copy(*box);
    if (asBitmap)
        return SaveBitmapFile(part, file);
    return SaveJpegFile(part, file);
}
