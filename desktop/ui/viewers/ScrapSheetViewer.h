#pragma once
// TScrapSheetViewer ("Scrap Sheet Viewer"): the pictures of a scrap sheet one
// under the other in the one-column grid `ScrapImages`, one row per picture
// at the picture's height; a double click on a picture opens the tile whose
// id is the picture's description. Stays on top; placed at the screen's
// top-left when created and kept inside the screen's width.

#include <QWidget>

#include <functional>
#include <string>
#include <vector>

class QLabel;

namespace desktop::components {
class TBitmapList;
class TStringGrid;
}

class TScrapSheetViewer : public QWidget {
    Q_OBJECT
public:
    // `openTile` opens a tile by its id (the tile opener with the main window's views).
    explicit TScrapSheetViewer(std::function<void(int tileId)> openTile, QWidget* parent = nullptr);

    // Loads the sheet, leaves out its first picture when it holds more than
    // one, fits the window and shows it. A sheet that cannot be read is
    // refused with a message naming the file and the viewer is not shown.
    bool OpenScrapSheet(const std::string& fileName);

    void FormCreate();
    void SetScrapsheetHeight();
    void ScrapImagesDrawCell(int col, int row, const QRect& rect);
    void Scrap_SheetDblClick();

    // The descriptions of the pictures in TempList, in row order.
    const std::vector<std::string>& Descriptions() const { return descriptions_; }

    desktop::components::TStringGrid* ScrapImages = nullptr;
    desktop::components::TBitmapList* TempList = nullptr;
    QLabel* StatusBar1 = nullptr;

private:
    std::function<void(int)> openTile_;
    std::vector<std::string> descriptions_;
};
