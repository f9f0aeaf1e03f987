#pragma once
// The picture and link commands of the desk-item popup (`MapFilePopup`),
// for desktop and bench items alike (the popup's Tag says which: 1 the
// desktop page, 2 the bench): "Refresh Image", "Change this Link" (file
// items only), and in "Change Preview Image" the entries "Use the Image"
// (enabled for a target that is a picture file, and then naming it) and
// "Select a Preview Image". They act on the item pressed last.

#include <QImage>
#include <QObject>

#include <string>
#include <vector>

class QAction;
class QMenu;
class TBenchView;
class TDesktop;
class TDeskItemModel;
class TDeskItemsView;
class TDeskPageView;
class Tclipselection;

class TItemPictureCommands : public QObject {
    Q_OBJECT
public:
    // Adds the entries to `mapFilePopup`; they follow the popup's Tag.
    TItemPictureCommands(TDesktop& desk, QMenu& mapFilePopup, TDeskPageView& page, TBenchView& bench,
                         QObject* parent = nullptr);

    QAction* RefreshImage1 = nullptr;
    QAction* ChangeThisLink1 = nullptr;
    QMenu* RemovetheThumbnailpreview1 = nullptr;
    QAction* Usetheimage1 = nullptr;
    QAction* SelectaPreviewImage1 = nullptr;

    // Enables and names the entries for the item pressed last; the picture
    // commands take its desk id as their Tag.
    void UpdateEntries();
    void RefreshImage1Click();
    void ChangeThisLink1Click();
    void Usetheimage1Click();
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
};

// Shows the clipboard's picture in the crop dialog; when the user has marked
// a part of it when the dialog closes, that part is saved to `file` as a
// bitmap (asBitmap) or a JPEG (never an empty one). False when nothing was saved.
bool ClipboardImageToFile(Tclipselection& dialog, const QImage& clipboardPicture, const std::string& file,
                          bool asBitmap);
