/*
 * Adds a preview-image submenu to each of the two tile popups and connects their commands to the
 * tile in the current row of views_.CurrentTileGrid. One TClipboardPreview serves both submenus,
 * and the matching actions of both go to the same two slots, so the spill popup's commands act
 * just like the grid popup's. Each command finds its tile through CurrentTile and emits
 * TileThumbnailChanged once a thumbnail was written or cleared.
 */
#include "desktop/ui/views/TilePictureCommands.h"

#include <QMenu>

#include "desktop/components/StringGrid.h"
#include "desktop/store/DataModule_Cabinets.h"
#include "desktop/store/Desktop.h"
#include "desktop/store/PreviewPictures.h"
#include "desktop/ui/trees/DeskViews.h"
#include "platform/paths/Paths.h"
#include "platform/vcl/Dialogs.h"

using desktop::components::TStringGrid;

TTilePictureCommands::TTilePictureCommands(TDesktop& desk, TDeskViews& views, QMenu& popupTileGrid,
                                           QMenu& popupTileGridSpill, Tclipselection& clipDialog, QAction* spillBefore,
                                           QObject* parent)
    : QObject(parent), desk_(desk), views_(views), clipDialog_(clipDialog), clipboard_(desk)
{
    setObjectName("TilePictureCommands");
    // The number (1 or 3) is the suffix of the submenu's action names.
    const TPreviewImageMenu tiles = AddPreviewImageMenu(popupTileGrid, "ChangePreviewImage1", 1, clipboard_);
    ChangePreviewImage1 = tiles.Menu;
    NoImageAvailable1 = tiles.NoImageAvailable;
    HelponSettingImages1 = tiles.HelponSettingImages;
    ClearCurrentImage1 = tiles.ClearCurrentImage;
    const TPreviewImageMenu spill =
        AddPreviewImageMenu(popupTileGridSpill, "ChangePreviewImage3", 3, clipboard_, spillBefore);
    ChangePreviewImage3 = spill.Menu;
    NoImageAvailable3 = spill.NoImageAvailable;
    HelponSettingImages3 = spill.HelponSettingImages;
    ClearCurrentImage3 = spill.ClearCurrentImage;
    for (QAction* clip : {NoImageAvailable1, NoImageAvailable3})
        connect(clip, &QAction::triggered, this, &TTilePictureCommands::NoImageAvailable1Click);
    for (QAction* clear : {ClearCurrentImage1, ClearCurrentImage3})
        connect(clear, &QAction::triggered, this, &TTilePictureCommands::ClearCurrentImage1Click);
}

int TTilePictureCommands::CurrentTile()
{
    const TStringGrid* grid = views_.CurrentTileGrid;
    const int row = grid ? grid->Row() : -1;
    // Rows below 1 (the header, or no current row) and rows past RowCount are refused, as is a row
    // with an empty kind cell.
    if (!grid || row < 1 || row >= grid->RowCount() || grid->Cells(3, row).isEmpty()) {
        platform::vcl::ShowMessage("Select a Tile first");
        return 0;
    }
    const int tileId = grid->Cells(0, row).toInt();
    // A tile deleted by another running copy is not there to take a picture.
    return desk_.Data().TileSearch.Locate("ID", tileId) ? tileId : 0;
}

void TTilePictureCommands::NoImageAvailable1Click()
{
    // The clipboard is checked first, so an empty clipboard ends the command without the "Select a
    // Tile first" message.
    const QImage picture = clipboard_.Picture();
    if (picture.isNull())
        return;
    const int tileId = CurrentTile();
    if (!tileId)
        return;
    // A marked part replaces the working JPEG; without one the whole picture
    // the submenu wrote is used.
    const std::string file = ClipboardJpegFile(desk_);
    ClipboardImageToFile(clipDialog_, picture, file, false);
    // The signal goes out only when the file exists and the thumbnail was set.
    if (platform::paths::FileExists(file) && SetTileThumbnailFromFile(desk_, tileId, file))
        emit TileThumbnailChanged(tileId);
}

void TTilePictureCommands::ClearCurrentImage1Click()
{
    const int tileId = CurrentTile();
    if (!tileId)
        return;
    ClearTileThumbnail(desk_, tileId);
    emit TileThumbnailChanged(tileId);
}
