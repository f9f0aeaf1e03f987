/*
 * A stay-on-top window listing a scrap sheet's pictures in a one-column grid. OpenScrapSheet
 * copies each picture into the bitmap list and each description into descriptions_ at the same
 * index, so a grid row, a list index and a description index all name the same picture.
 * SetScrapsheetHeight sizes each row to its picture, the column and window to the widest one, and
 * keeps the window on screen. The grid draws every cell through ScrapImagesDrawCell, and a double
 * click turns the current row's description into a tile id for the openTile callback.
 */
#include "desktop/ui/viewers/ScrapSheetViewer.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

#include "desktop/components/BitmapList.h"
#include "desktop/components/StringGrid.h"
#include "desktop/store/ScrapSheet.h"
#include "platform/vcl/Colors.h"
#include "platform/vcl/Dialogs.h"

using desktop::components::TBitmapList;
using desktop::components::TStringGrid;

namespace {

// Background of the grid and of every cell beneath its picture.
constexpr platform::vcl::TColor kSheetColor = 0x00D0CAAC;

int ScreenWidth(const QWidget* window)
{
    // A window not yet on a screen uses the primary screen; with no screen at all the width is
    // taken as 1024.
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->geometry().width() : 1024;
}

}  // namespace

TScrapSheetViewer::TScrapSheetViewer(std::function<void(int tileId)> openTile, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint), openTile_(std::move(openTile))
{
    setObjectName("ScrapSheetViewer");
    setWindowTitle("Scrap Sheet Viewer");
    setMinimumSize(100, 120);
    resize(300, 400);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    TempList = new TBitmapList(this);
    TempList->setObjectName("TempList");
    ScrapImages = new TStringGrid(this);
    ScrapImages->setObjectName("ScrapImages");
    ScrapImages->SetColCount(1);
    ScrapImages->SetRowCount(1);
    ScrapImages->SetFixedCols(0);
    ScrapImages->SetFixedRows(0);
    ScrapImages->SetOptions(0);
    ScrapImages->SetColor(kSheetColor);
    // Cells are painted only through OnDrawCell, i.e. ScrapImagesDrawCell.
    ScrapImages->SetDefaultDrawing(false);
    column->addWidget(ScrapImages, 1);
    StatusBar1 = new QLabel("   Double click an image to open the source", this);
    StatusBar1->setObjectName("StatusBar1");
    column->addWidget(StatusBar1);

    connect(ScrapImages, &TStringGrid::OnDrawCell, this,
            [this](int col, int row, const QRect& rect, desktop::components::TGridDrawState) {
                ScrapImagesDrawCell(col, row, rect);
            });
    connect(ScrapImages, &TStringGrid::OnDblClick, this, [this] { Scrap_SheetDblClick(); });
    FormCreate();
}

// Starts at the screen's top-left.
void TScrapSheetViewer::FormCreate() { move(0, 0); }

bool TScrapSheetViewer::OpenScrapSheet(const std::string& fileName)
{
    auto sheet = LoadScrapSheet(fileName);
    if (!sheet) {
        // Refused before anything is cleared, so a sheet already shown stays as it was.
        platform::vcl::ShowMessage("Not a valid Scrap Sheet file:\r" + fileName);
        return false;
    }
    // A sheet of several pictures keeps its whole-sheet picture first: it is not shown.
    if (sheet->size() > 1)
        sheet->erase(sheet->begin());
    // Both lists are cleared together so their indices keep lining up.
    TempList->Clear();
    descriptions_.clear();
    for (const TScrapPicture& entry : *sheet) {
        TempList->Add(entry.picture);
        descriptions_.push_back(entry.description);
    }
    SetScrapsheetHeight();
    show();
    raise();
    return true;
}

void TScrapSheetViewer::SetScrapsheetHeight()
{
    const int count = TempList->Count();
    // At least one row, so an empty sheet shows one blank cell.
    ScrapImages->SetRowCount(std::max(1, count));
    int widest = 1;
    for (int i = 0; i < count; ++i) {
        const QImage picture = TempList->Bitmap(i);
        // Row i takes picture i's height, at least one pixel.
        ScrapImages->SetRowHeights(i, std::max(1, picture.height()));
        widest = std::max(widest, picture.width());
    }
    ScrapImages->SetColWidths(0, widest);
    const int screenWidth = ScreenWidth(this);
    // The widest picture plus 30 pixels, e.g. 640 gives 670, but never wider than the screen; a
    // right edge past the screen's moves the window left.
    resize(std::min(widest + 30, screenWidth), height());
    if (x() + width() > screenWidth)
        move(screenWidth - width(), y());
    ScrapImages->SetRow(0);
    ScrapImages->Invalidate();
}

void TScrapSheetViewer::ScrapImagesDrawCell(int, int row, const QRect& rect)
{
    QPainter& painter = ScrapImages->Canvas().Painter();
    // The whole cell is filled first since default drawing is off; a row with no picture, such as
    // the blank row of an empty sheet, stays plain.
    painter.fillRect(rect, ScrapImages->ToQColor(kSheetColor));
    if (TempList->IsValidIndex(row))
        TempList->Draw(painter, rect.topLeft(), row);
}

void TScrapSheetViewer::Scrap_SheetDblClick()
{
    const int row = ScrapImages->Row();
    // Skips the blank row of an empty sheet and any row beyond the descriptions.
    if (row < 0 || row >= static_cast<int>(descriptions_.size()))
        return;
    // A description that is not a tile id opens nothing.
    if (const auto tileId = ScrapPictureTileId(descriptions_[row]); tileId && openTile_)
        openTile_(*tileId);
}
