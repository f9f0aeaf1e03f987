#pragma once
// The "Change Preview Image" submenus of the tile popups: ChangePreviewImage1
// in the tile grids' popup and ChangePreviewImage3 in the spill thumbnails'
// popup, with the same commands. They act on the current row of the tile
// grid pressed last; a row without a tile shows "Select a Tile first". The
// clipboard's picture (optionally cropped) becomes the tile's thumbnail, or
// the thumbnail is cleared; TileThumbnailChanged tells the spill lines.

#include <QObject>
#include <QWidgetAction>

#include "desktop/ui/views/PreviewImageMenus.h"

class QAction;
class QMenu;
class TDesktop;
class TDeskViews;
class Tclipselection;

class TTilePictureCommands : public QObject {
    Q_OBJECT
public:
    // Adds the submenus to the two popups; the spill popup's goes before
    // `spillBefore` when given.
    TTilePictureCommands(TDesktop& desk, TDeskViews& views, QMenu& popupTileGrid, QMenu& popupTileGridSpill,
                         Tclipselection& clipDialog, QAction* spillBefore = nullptr, QObject* parent = nullptr);

    QMenu* ChangePreviewImage1 = nullptr;
    QWidgetAction* NoImageAvailable1 = nullptr;
    QAction* HelponSettingImages1 = nullptr;
    QAction* ClearCurrentImage1 = nullptr;
    QMenu* ChangePreviewImage3 = nullptr;
    QWidgetAction* NoImageAvailable3 = nullptr;
    QAction* HelponSettingImages3 = nullptr;
    QAction* ClearCurrentImage3 = nullptr;

    // The clipboard's picture, or the part the user marks, becomes the
    // tile's thumbnail; nothing without a picture on the clipboard.
    void NoImageAvailable1Click();
    // The tile's thumbnails are deleted.
    void ClearCurrentImage1Click();

signals:
    // A tile's thumbnail was written or deleted.
    void TileThumbnailChanged(int tileId);

private:
    // The tile id of the current tile row; 0 after "Select a Tile first".
    int CurrentTile();

    TDesktop& desk_;
    TDeskViews& views_;
    Tclipselection& clipDialog_;
    TClipboardPreview clipboard_;
};
