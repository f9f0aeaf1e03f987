#pragma once
// The picture and link commands of the desk-item popup (`MapFilePopup`),
// for desktop and bench items alike (the popup's Tag says which: 1 the
// desktop page, 2 the bench): "Refresh Image", "Change this Link" (file
// items only), and in "Change Preview Image" the drawn clipboard item (the
// clipboard's picture, optionally cropped, becomes the item's picture),
// "Help on Setting Images", "Clear Current Image", "Use the Image" (enabled
// for a target that is a picture file, and then naming it) and "Select a
// Preview Image". They act on the item pressed last.

#include <QImage>
#include <QObject>
#include <QWidgetAction>

#include <string>
#include <vector>

#include "desktop/ui/views/PreviewImageMenus.h"

class QAction;
class QMenu;
class TBenchView;
class TClipboardPreview;
class TDesktop;
class TDeskItemModel;
class TDeskItemsView;
class TDeskPageView;
class Tclipselection;

class TItemPictureCommands : public QObject {
    Q_OBJECT
public:
    // Adds the entries to `mapFilePopup`; they follow the popup's Tag.
    // `clipDialog`: the crop dialog of the clipboard command.
    TItemPictureCommands(TDesktop& desk, QMenu& mapFilePopup, TDeskPageView& page, TBenchView& bench,
                         Tclipselection& clipDialog, QObject* parent = nullptr);

    QAction* RefreshImage1 = nullptr;
    QAction* ChangeThisLink1 = nullptr;
    QMenu* RemovetheThumbnailpreview1 = nullptr;
    QWidgetAction* NoImageAvailable2 = nullptr;
    QAction* HelponSettingImages2 = nullptr;
    QAction* ClearCurrentImage2 = nullptr;
    QAction* Usetheimage1 = nullptr;
    QAction* SelectaPreviewImage1 = nullptr;

    // Enables and names the entries for the item pressed last; the picture
    // commands take its desk id as their Tag.
    void UpdateEntries();
    void RefreshImage1Click();
    void ChangeThisLink1Click();
    void Usetheimage1Click();
    // The clipboard's picture, or the part the user marks in the crop dialog,
    // becomes the item's own picture; nothing without a picture on the clipboard.
    void NoImageAvailable2Click();
    // The item's own pictures go; it shows its target's picture again.
    void ClearCurrentImage2Click();
    void SelectaPreviewImage1Click();

    // The folder "Select an Image" starts in (empty: ShapesFolder).
    std::string SelectPreviewFolder;

private:
    bool OnBench() const;
    TDeskItemModel& Items() const;
    TDeskItemsView& View() const;
    int Row() const;
    void Select(const std::vector<int>& rows);

    TDesktop& desk_;
    QMenu& popup_;
    TDeskPageView& page_;
    TBenchView& bench_;
    Tclipselection& clipDialog_;
    TClipboardPreview* clipboard_ = nullptr;
};
