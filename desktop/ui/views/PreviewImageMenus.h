#pragma once
// The "Change Preview Image" submenus' shared part: the drawn clipboard item
// "No Image Available on the Clipboard", which shows the clipboard's picture
// when there is one, "Help on Setting Images" and "Clear Current Image".
// When a submenu opens, the clipboard is read once and the working files
// "Default2.jpg" and "Default2.bmp" are written (or "Default2.jpg" removed);
// repaints only draw the preview made then. A large picture's files take
// longer than the window may wait, so they are written on a worker thread;
// the commands wait for them before they use them.

#include <QImage>
#include <QObject>
#include <QString>
#include <QWidget>
#include <QWidgetAction>

#include <future>
#include <string>

class QMenu;
class TDesktop;
class Tclipselection;

// The clipboard's picture as the menus use it.
class TClipboardPreview : public QObject {
    Q_OBJECT
public:
    explicit TClipboardPreview(TDesktop& desk, QObject* parent = nullptr);
    ~TClipboardPreview() override;

    // Reads the clipboard and writes the working files: when a submenu opens.
    void MenuOpening();
    // The picture read when the submenu opened (null: none on the clipboard),
    // once its working files are written. A command reached without the
    // submenu opening, or after the clipboard changed, reads it again first.
    const QImage& Picture();
    // Waits until the working files of the last opening are written.
    void WaitForWorkingFiles();
    // The picture as read last, for drawing: a repaint reads nothing.
    const QImage& Shown() const { return picture_; }

private:
    TDesktop& desk_;
    QImage picture_;
    bool current_ = false;
    std::future<bool> writing_;
};

// The drawn item: 200 pixels high, the preview in a 200-pixel square 7
// pixels in from its left edge, on the menu's button-face colour. A click
// chooses the item's action and closes the menus.
class TClipboardItem : public QWidget {
    Q_OBJECT
public:
    TClipboardItem(TClipboardPreview& clipboard, QWidget* parent);
    QSize sizeHint() const override;

    // Where the preview lies in the item; empty without a picture.
    QRect PreviewRect() const;

signals:
    void Chosen();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    TClipboardPreview& clipboard_;
};

// The text of "Help on Setting Images".
extern const char* const SettingImagesHelp;

// One "Change Preview Image" submenu with its first three entries; the
// entries of a number n are named NoImageAvailable<n>, HelponSettingImages<n>
// and ClearCurrentImage<n>.
struct TPreviewImageMenu {
    QMenu* Menu = nullptr;
    QWidgetAction* NoImageAvailable = nullptr;
    QAction* HelponSettingImages = nullptr;
    QAction* ClearCurrentImage = nullptr;
};

// Adds the submenu "Change Preview Image" named `menuName` to `popup`
// (before `before` when given): the clipboard is read when it opens; "Help on
// Setting Images" shows the help. The caller connects the two other entries.
TPreviewImageMenu AddPreviewImageMenu(QMenu& popup, const QString& menuName, int n, TClipboardPreview& clipboard,
                                      QAction* before = nullptr);

// Shows the clipboard's picture in the crop dialog; when the user has marked
// a part of it when the dialog closes, that part is saved to `file` as a
// bitmap (asBitmap) or a JPEG (never an empty one). False when nothing was
// saved: then the working file the submenu wrote is used as it is.
bool ClipboardImageToFile(Tclipselection& dialog, const QImage& clipboardPicture, const std::string& file,
                          bool asBitmap);
