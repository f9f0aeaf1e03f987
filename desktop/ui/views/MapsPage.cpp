/*
 * Builds the maps view: a list panel with a caption and a grid of local map files, a draggable
 * sizer, and a scroll area holding a read-only drawing surface for the chosen map. The grid keeps
 * a fixed layout: row 0 holds the headers, row 1 a link to the web site, and rows 2 onward one map
 * each, with the full path in column 2, which has zero width. MapCad's Tag serves as a once-only
 * flag for filling the list. Clicks and key releases on the grid go through GridRowMaybeChanged,
 * which compares the current row with handledRow_ so that a row's action runs only when the row
 * changes.
 */
#include "desktop/ui/views/MapsPage.h"

#include <QBuffer>
#include <QEvent>
#include <QFile>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "desktop/components/StringGrid.h"
#include "desktop/components/TextWidths.h"
#include "desktop/components/cad/BoxShapes.h"
#include "desktop/components/cad/MyCAD.h"
#include "desktop/components/pictures/Pictures.h"
#include "desktop/store/DeskShapes.h"
#include "desktop/store/Desktop.h"
#include "desktop/store/MakerAddress.h"
#include "desktop/store/MapFiles.h"
#include "desktop/store/OpenTiles.h"
#include "desktop/ui/frame/FrameControls.h"
#include "platform/paths/Paths.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/QtConvert.h"

namespace views {

namespace pictures = desktop::pictures;
namespace cad = desktop::components::cad;
using desktop::components::TGridDrawState;
using desktop::components::TStringGrid;

namespace {

// Row and column layout shared by filling, drawing and selecting.
constexpr int kWebRow = 1;
constexpr int kFirstMapRow = 2;
constexpr int kPathColumn = 2;
constexpr const char* kWebRowCaption = "More maps on the Quillmar web site";

QColor Colour(platform::vcl::TColor c) { return platform::vcl::ToQColor(c); }

}  // namespace

TMapsPage::TMapsPage(TDesktop& desk, QWidget* parent) : QWidget(parent), desk_(desk)
{
    setObjectName("Maps");
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    BackgroundMapFileList = new QWidget(this);
    BackgroundMapFileList->setObjectName("BackgroundMapFileList");
    auto* list = new QVBoxLayout(BackgroundMapFileList);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(0);
    auto* titleBar = new frame::TFramePanel("MapListTitleBar", pictures::fpMenuPanel, BackgroundMapFileList);
    titleBar->setFixedHeight(24);
    auto* titleRow = new QHBoxLayout(titleBar);
    titleRow->setContentsMargins(6, 0, 6, 0);
    LabelMapsinSystem = new QLabel("Local Maps", titleBar);
    LabelMapsinSystem->setObjectName("LabelMapsinSystem");
    QFont bold = LabelMapsinSystem->font();
    bold.setBold(true);
    LabelMapsinSystem->setFont(bold);
    titleRow->addWidget(LabelMapsinSystem);
    list->addWidget(titleBar);
    MapsinSystemGrid = new TStringGrid(BackgroundMapFileList);
    MapsinSystemGrid->setObjectName("MapsinSystemGrid");
    MapsinSystemGrid->SetColCount(3);
    MapsinSystemGrid->SetRowCount(2);
    MapsinSystemGrid->SetFixedRows(1);
    MapsinSystemGrid->SetFixedCols(0);
    MapsinSystemGrid->SetOptions(desktop::components::goRowSelect);
    MapsinSystemGrid->SetDefaultRowHeight(16);
    MapsinSystemGrid->SetGridLineWidth(0);
    MapsinSystemGrid->SetColor(0x00DDE3DF);
    MapsinSystemGrid->SetDefaultDrawing(false);
    MapsinSystemGrid->setCursor(Qt::PointingHandCursor);
    // Both the grid and its viewport are watched, because the viewport narrows when a vertical
    // scroll bar appears while the grid's own size stays the same.
    MapsinSystemGrid->installEventFilter(this);
    MapsinSystemGrid->viewport()->installEventFilter(this);
    connect(MapsinSystemGrid, &TStringGrid::OnDrawCell, this,
            [this](int col, int row, const QRect& rect, TGridDrawState) { MapsinSystemGridDrawCell(col, row, rect); });
    // Mouse presses and key releases both go to the same check, so a press on the row that is
    // already current does nothing.
    connect(MapsinSystemGrid, &TStringGrid::OnMouseDown, this,
            [this](Qt::MouseButton, Qt::KeyboardModifiers, int, int) { GridRowMaybeChanged(); });
    // After a key has moved the current row.
    connect(MapsinSystemGrid, &TStringGrid::OnKeyUp, this,
            [this](int, Qt::KeyboardModifiers) { GridRowMaybeChanged(); });
    list->addWidget(MapsinSystemGrid, 1);
    row->addWidget(BackgroundMapFileList);
    // The sizer drags the list panel's width within the limits 80 and 1000.
    MapListSizer = new frame::TPanelSizer("MapListSizer", Qt::Vertical, BackgroundMapFileList, 1, this);
    MapListSizer->SetLimits(80, 1000);
    row->addWidget(MapListSizer);
    SetListPanelWidth(300);

    MapScrollBox = new QScrollArea(this);
    MapScrollBox->setObjectName("MapScrollBox");
    MapScrollBox->setAlignment(Qt::AlignCenter);
    MapScrollBox->setFrameShape(QFrame::NoFrame);
    QPalette paper = MapScrollBox->viewport()->palette();
    paper.setColor(QPalette::Window, Qt::white);
    MapScrollBox->viewport()->setPalette(paper);
    MapScrollBox->viewport()->setAutoFillBackground(true);
    row->addWidget(MapScrollBox, 1);

    // The map is shown, never edited: selection only, without handles,
    // resizing or turning.
    MapCad = new cad::TMyCAD;
    MapCad->setObjectName("MapCad");
    MapCad->SetShapeTool(cad::TDrawTool::SpSelecting);
    MapCad->SetResizeEnable(false);
    MapCad->SetRotateEnable(false);
    MapCad->SetHotShow(false);
    MapCad->SetTheUNIT(cad::TUnits::mm);
    MapCad->SetPageStyle(cad::TPageStyle::CustomerPage);
    MapCad->SetPageWidth(70);
    MapCad->SetPageHeight(76);
    MapCad->SetZoom(1);
    MapCad->SetColorOfBackGround(platform::vcl::clWhite);
    MapCad->setCursor(Qt::CrossCursor);
    // The scroll area takes ownership of the parentless surface.
    MapScrollBox->setWidget(MapCad);
    // Hidden until a map has loaded, so the white scroll area shows alone.
    MapCad->hide();

    WebLink = new QLabel(this);
    WebLink->setObjectName("WebLink");
    WebLink->setText(QString("<a href=\"%1\">%1</a>").arg(QString::fromStdString(WebAddress())));
    connect(WebLink, &QLabel::linkActivated, this, [this](const QString&) { WebLinkClick(); });
    // The link label starts hidden and is never put in a layout; the grid's web row reaches the
    // same WebLinkClick.
    WebLink->hide();
}

std::string TMapsPage::WebAddress() { return std::string("http://") + kMakerWebAddress; }

int TMapsPage::ListPanelWidth() const { return BackgroundMapFileList->minimumWidth(); }

// setFixedWidth sets the minimum and maximum alike, which is why ListPanelWidth can read the
// minimum back; negative widths become 0.
void TMapsPage::SetListPanelWidth(int width) { BackgroundMapFileList->setFixedWidth(std::max(0, width)); }

void TMapsPage::BackgroundMapFileListResize()
{
    TStringGrid* grid = MapsinSystemGrid;
    // The date column is 60 pixels, or as wide as a whole "yyyy-mm-dd" and
    // its header in the grid's font (written 2 pixels in, with as much room after it).
    const int dateWidth = desktop::components::DateColumnWidth(grid->font(), grid->Cells(1, 0), 2, 60);
    grid->SetColWidths(2, 0);
    // Column 2 keeps zero width so paths never show. For example, a 280-pixel viewport with a
    // 60-pixel date column leaves 220 for names, and a viewport narrower than the dates gives the
    // names 0.
    grid->SetColWidths(1, dateWidth);
    // The names take the rest of what the list shows, so that a list that
    // fits never scrolls sideways.
    grid->SetColWidths(0, std::max(0, grid->viewport()->width() - dateWidth));
}

bool TMapsPage::eventFilter(QObject* watched, QEvent* event)
{
    // The list's own size, the room left beside its vertical scroll bar, or its font changed.
    const bool list = watched == MapsinSystemGrid && (event->type() == QEvent::Resize || event->type() == QEvent::FontChange);
    if (list || (watched == MapsinSystemGrid->viewport() && event->type() == QEvent::Resize))
        BackgroundMapFileListResize();
    // Returning false lets every watched event go on to the grid as usual.
    return false;
}

void TMapsPage::LoadMapList()
{
    // Tag 0 means the list is not filled yet; once it is 1, later activations return at once, so
    // maps added afterwards are not listed this run.
    if (MapCad->Tag() != 0)
        return;
    TStringGrid* grid = MapsinSystemGrid;
    // Shrinking to two rows first drops any old map rows before the headers and web row are
    // written.
    grid->SetRowCount(2);
    grid->SetCells(0, 0, "Map");
    grid->SetCells(1, 0, "Date");
    grid->SetCells(0, kWebRow, kWebRowCaption);
    grid->SetCells(1, kWebRow, "");
    grid->SetCells(kPathColumn, kWebRow, "");
    const std::vector<TMapFile> maps = ListMapFiles(MapsFolder(desk_));
    // For example, three maps give five rows: the header, the web row and rows 2 to 4.
    grid->SetRowCount(kFirstMapRow + static_cast<int>(maps.size()));
    int row = kFirstMapRow;
    for (const TMapFile& map : maps) {
        grid->SetCells(0, row, QString::fromStdString(map.Name));
        grid->SetCells(1, row, QString::fromStdString(map.Date));
        grid->SetCells(kPathColumn, row, QString::fromStdString(map.Path));
        ++row;
    }
    // Recording the current row as handled means filling the list opens nothing; only a later
    // change of row does.
    handledRow_ = grid->Row();
    MapCad->SetTag(1);
    // The dates are known now: the columns follow their width.
    BackgroundMapFileListResize();
    grid->Invalidate();
}

void TMapsPage::OpenMapFile(const std::string& fileName, bool fromList)
{
    // Read whole and tried on a scratch surface first, so that a file that is
    // no map, or a damaged one, leaves the map shown as it was.
    QFile file(QString::fromStdString(fileName));
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    // A file that cannot be opened or is empty counts as unreadable without any attempt to parse
    // it.
    bool readable = !bytes.isEmpty();
    if (readable) {
        cad::TMyCAD scratch;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        readable = scratch.LoadFromStream(buffer);
    }
    if (!readable) {
        platform::vcl::ShowMessage("Unable to open the map:\r" + fileName);
        return;
    }

    if (ShowMapsView)
        ShowMapsView();
    MapCad->SetZoom(1);
    // The first buffer lived only inside the check above; this one reads the same bytes from the
    // start.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    MapCad->LoadFromStream(buffer);
    // Runs after loading so it acts on the new map's shapes.
    MapShapesByType();
    MapCad->show();
    MapCad->update();

    if (fromList)
        return;
    // Paths are compared ignoring case from row 2 on; a path not in the list falls back to the web
    // row.
    int found = kWebRow;
    for (int row = kFirstMapRow; row < MapsinSystemGrid->RowCount(); ++row)
        if (platform::paths::EqualNoCase(MapsinSystemGrid->Cells(kPathColumn, row).toStdString(), fileName)) {
            found = row;
            break;
        }
    // Nothing to do when that row is already current.
    if (found == MapsinSystemGrid->Row())
        return;
    MapsinSystemGrid->SetRow(found);
    // handledRow_ is set first so that a later click or key on the same row is not taken as a
    // change; byUser false keeps the web row from opening the site.
    handledRow_ = found;
    MapsinSystemGridSelectCell(found, false);
}

void TMapsPage::MapShapesByType()
{
    for (int index = 0; index < MapCad->ShapeCount(); ++index) {
        cad::TMyShape* shape = MapCad->GetShape(index);
        if (!shape)
            continue;
        // Every shape is locked whatever its type; only those with Type "MapNE" or "Tile" that are
        // images also get the transparent colour.
        MapCad->SetShapeLocked(*shape, true);
        const QString type = shape->UserData().GetValue("Type");
        if (type != "MapNE" && type != "Tile")
            continue;
        if (auto* image = dynamic_cast<cad::TMyImage*>(shape))
            image->SetTransparentColor(ShapeTransparentColor);
    }
}

void TMapsPage::GridRowMaybeChanged()
{
    const int row = MapsinSystemGrid->Row();
    // Unchanged rows are ignored, so a key that leaves the row where it was does nothing.
    if (row == handledRow_)
        return;
    handledRow_ = row;
    MapsinSystemGridSelectCell(row, true);
}

void TMapsPage::MapsinSystemGridSelectCell(int row, bool byUser)
{
    if (row == kWebRow) {
        // Only the user's own choice of the row goes to the web site.
        if (byUser && MapCad->Tag() == 1)
            WebLinkClick();
        return;
    }
    // Header row 0 and rows past the end do nothing; map rows open with fromList true, so
    // OpenMapFile does not move the row again.
    if (row >= kFirstMapRow && row < MapsinSystemGrid->RowCount())
        OpenMapFile(MapsinSystemGrid->Cells(kPathColumn, row).toStdString(), true);
}

void TMapsPage::WebLinkClick()
{
    OpenWithUsersProgram(WebAddress(), "Unable to open the web site " + WebAddress());
}

void TMapsPage::MapsinSystemGridDrawCell(int col, int row, const QRect& rect)
{
    auto& canvas = MapsinSystemGrid->Canvas();
    // Header, current row and other rows each get their own brush and text colour; the other rows
    // use the grid's background colour.
    if (row == 0) {
        canvas.BrushColor = Colour(0x00C2D5FF);
        canvas.FontColor = Colour(0x00000056);
    } else if (row == MapsinSystemGrid->Row()) {
        canvas.BrushColor = Colour(0x00214300);
        canvas.FontColor = Colour(0x00EAFFFD);
    } else {
        canvas.BrushColor = Colour(MapsinSystemGrid->Color());
        canvas.FontColor = Qt::black;
    }
    // The painter's font is made plain for every cell, whatever styles it carried before.
    QFont font = canvas.Painter().font();
    font.setBold(false);
    font.setItalic(false);
    font.setUnderline(false);
    canvas.Painter().setFont(font);
    // Text starts 2 pixels in from the cell's top left.
    canvas.TextRect(rect, rect.left() + 2, rect.top() + 2, MapsinSystemGrid->Cells(col, row));
}

void TMapsPage::ButtonZoominClick() { MapCad->SetZoom(MapCad->Zoom() / 2); }

void TMapsPage::ButtonZoomoutClick() { MapCad->SetZoom(MapCad->Zoom() * 2); }

QWidget* TMapsPage::BuildCommandArea(QWidget* parent)
{
    // Must be built before CommandArea is asked for it, which returns null until then.
    MenuMaps = new QWidget(parent);
    MenuMaps->setObjectName("MenuMaps");
    auto* row = new QHBoxLayout(MenuMaps);
    row->setContentsMargins(4, 0, 4, 0);
    row->setSpacing(2);
    ButtonZoomin = frame::ToolButton(MenuMaps, "ButtonZoomin", pictures::biZoomIn, "Zoom in");
    ButtonZoomout = frame::ToolButton(MenuMaps, "ButtonZoomout", pictures::biZoomOut, "Zoom out");
    connect(ButtonZoomin, &QToolButton::clicked, this, &TMapsPage::ButtonZoominClick);
    connect(ButtonZoomout, &QToolButton::clicked, this, &TMapsPage::ButtonZoomoutClick);
    row->addWidget(ButtonZoomin);
    row->addWidget(ButtonZoomout);
    return MenuMaps;
}

bool TMapsPage::IsView(ViewId id) const { return id == ViewId::Maps; }

int TMapsPage::NotebookPage() const { return 7; }

QWidget* TMapsPage::CommandArea() const { return MenuMaps; }

// Every activation calls LoadMapList, which fills the list only the first time.
void TMapsPage::Activate(ViewId) { LoadMapList(); }

}  // namespace views
