#pragma once
// Every picture the desktop program shows that the original kept in its
// resources: the kind pictures of tiles, the section pictures, the frame and
// menu-strip buttons, the menu, tab and tree pictures, the frame-panel
// backgrounds, the folder and page-background pictures, the drag-in animation,
// the add-ins animation and the program icon. All are drawn here with QPainter
// the first time they are asked for and kept for the rest of the run; the
// lists are read by index exactly as the original read its bitmap lists.
// Needs a running QGuiApplication (the section captions use the font engine);
// main thread only.
//
// To look at them: build, then run
//   QT_QPA_PLATFORM=offscreen build/bin/kelvo_picture_sheets <folder>
// which writes labelled contact sheet PNGs into the folder: the kind pictures
// of every list (kinds-1 to kinds-5.png), the kind strip in a tile grid
// (grid.png), ImagesButtons (buttons.png), the section pictures, the frame
// buttons and icons, the frame panels, the desktop background with the
// animations, and the splash picture.

#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QSize>

#include "desktop/components/BitmapList.h"

namespace desktop::pictures {

using components::TBitmapList;

// Sizes in pixels.
inline constexpr int LargeTileSize = 48;
inline constexpr int NormalTileSize = 32;
inline constexpr int KindStripSize = 16;
inline constexpr int SectionWidth = 103;
inline constexpr int SectionHeight = 81;
inline constexpr int ButtonImageSize = 16;
inline constexpr int FrameButtonSize = 21;
inline constexpr int ItemPictureSize = 48;

// --- The graphics module's lists (TMainGraphics) ---------------------------

// The large kind pictures without a border: 49 pictures of 48 x 48 on magenta
// (magenta transparent). Item i shows file-type code i + 1: the spill lines and
// the drag pictures read item (code - 1), so a stack head (code 23) shows item 22.
const TBitmapList& LargeTileList();
// The large kind pictures on a bordered tile: 49 pictures of 48 x 48 on magenta
// (magenta transparent); item i shows file-type code i, item 0 a knowledge element.
const TBitmapList& LargeTiles_Border();
// The small kind pictures: 48 pictures of 32 x 32 on magenta (magenta
// transparent); item i shows code i, item 0 a knowledge element (drawn
// unscaled into the 32-pixel inner square of a 48-pixel item picture).
const TBitmapList& NormalTileList();

// The backgrounds of the main window's frame panels, in the order of
// FramePanel; opaque, meant to be tiled over their panel.
enum FramePanel {
    fpBackgroundRightWall,
    fpBenchMain,
    fpBenchTop,
    fpStatusBarCenter,
    fpStatusBarRight,
    fpLMDBackPanel1,
    fpMenuPanel,
    fpMenuLeft,
    fpMenuRight,
    fpMenuCenter,
    FramePanelCount
};
const TBitmapList& VelmortheButcher();
// Picture `index` of VelmortheButcher; a null pixmap out of range.
QPixmap FramePanelBackground(int index);

// --- Tile grids ------------------------------------------------------------

// The kind strip of the tile grids: 16 pixels high, the 16 x 16 icon of code c
// at x = c * 16 for the codes 0 to 48, on a transparent ground.
QImage Explorer_TileImages();
// One icon of the strip; a code out of range gives the icon of code 0, as the
// grids draw a cell that does not hold a number.
QPixmap KindPicture16(int fileType);

// --- Main window -----------------------------------------------------------

// The section pictures: 16 pictures of 103 x 81, four per section in the order
// normal, current view, pointer over the menu strip (the left 25 pixels),
// pointer over the go-to area. Made the first time it is asked for, the
// list starts drawing the normal and current pictures on another thread at once.
enum SectionPicture {
    spCabinets = 0,
    spInternetManager = 4,
    spSpill = 8,
    spDesktop = 12,
    // added to a section's first index
    spNormal = 0,
    spCurrent = 1,
    spMenu = 2,
    spGoTo = 3
};
const TBitmapList& SectionPictures();

// The main window's 16 x 16 image list for menus, tabs, tree nodes and tool
// buttons (54 pictures, transparent ground). The indexes the program names
// are fixed: 12 cabinet configurations, 29 spill configurations, 44 and 45
// desktop pages (45 the current one), 46 and 47 cabinet tabs (47 the current
// one), 49 a cabinet (the root of a cabinet tree), 52 and 53 the recorder's
// stop and start; tree nodes of knowledge elements take 0.
enum ButtonImage {
    biKnowledgeElement = 0,
    biNewKnowledgeElement,
    biRename,
    biDelete,
    biUpOneLevel,
    biHelp,
    biRefresh,
    biOpen,
    biProperties,
    biFindTarget,
    biCopy,
    biSelectAll,
    biCabinetConfiguration = 12,
    biNewCabinet,
    biDeleteCabinet,
    biClearPanels,
    biSave,
    biManageLists,
    biUndo,
    biResetSize,
    biMakeLarger,
    biMakeSmaller,
    biAlignShapes,
    biDistributeShapes,
    biDrawLine,
    biMoveUp,
    biMoveDown,
    biShowTree,
    biMinimizeRestore,
    biSpillConfiguration = 29,
    biFullScreen,
    biClear,
    biZoomIn,
    biZoomOut,
    biSearch,
    biTile,
    biBench,
    biSettings,
    biAddIns,
    biPlugins,
    biFavorites,
    biOfficePrograms,
    biInternetManager,
    biActivityLog,
    biDesktopPage = 44,
    biCurrentDesktopPage = 45,
    biCabinetTab = 46,
    biCurrentCabinetTab = 47,
    biExit,
    biCabinet = 49,
    biMoveWindow,
    biMap,
    biStopRecording = 52,
    biStartRecording = 53,
    ButtonImageCount
};
const TBitmapList& ImagesButtons();
// The icon of picture `index` of ImagesButtons, the same icon for every
// caller; the picture is drawn when the icon is first painted. A null icon
// out of range.
QIcon ButtonImageIcon(int index);

// The buttons the borderless main window draws in its frame, 21 x 21 each,
// on a transparent ground.
enum class FrameButtonKind { Minimize, Maximize, Restore, Close, Help, ResizeApp };
enum class ButtonState { Normal, Hot, Pressed, Disabled };
QPixmap FrameButton(FrameButtonKind kind, ButtonState state);
// The resize grip of the window's bottom-right corner, 16 x 16.
QPixmap ResizeGrip();
// The face of a drop-down button of the menu strip at the given size, with its
// arrow at the right; the caption is drawn over it by the button.
QPixmap MenuStripButton(QSize size, ButtonState state);
// The arrows of the move window's eight buttons and of the bench's "more"
// buttons, 16 x 16.
enum class ArrowDirection { Up, UpRight, Right, DownRight, Down, DownLeft, Left, UpLeft };
QPixmap ArrowButton(ArrowDirection direction);

// --- Desktop ---------------------------------------------------------------

// Picture 0: the desktop page background, a 96-pixel tile of graph paper whose
// squares are the snap-to-grid steps (12, 24, 48, 96), on black with black as
// its transparent colour. Picture 1: the folder picture, 32 x 32 on magenta
// with magenta transparent.
const TBitmapList& BackgroundImages();

// The drag-in animation of the bench (AniWizard), 60 frames of 48 x 16 on a
// transparent ground: frames 0 to 4 the idle loop (a file going into the
// bench), 5 to 58 continue that loop, 59 the drag state.
inline constexpr int AniWizardDragFrame = 59;
const TBitmapList& GraphicAnimations();
// The animation of the add-ins control (KelvoAddins), 8 frames of 32 x 32.
const TBitmapList& KelvoAddinsFrames();

// --- Other windows ---------------------------------------------------------

// The NE icon of the search window's NE grid (ImageNE), 16 x 16.
QPixmap ImageNE();
// The 48 x 48 page icons of the search window: 0 "Tiles", 1 "NEs"; null otherwise.
QPixmap SearchPageIcon(int page);
// The program's icon (window and tray), at 16, 32, 48 and 64 pixels.
QIcon ApplicationIcon();
QImage ApplicationIconImage(int size);
// The picture of the splash window, 547 x 388, without its texts.
QImage SplashPicture();

}  // namespace desktop::pictures
