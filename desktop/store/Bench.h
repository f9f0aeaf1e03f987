#pragma once
// The bench's storage: its items are the rows of the main window's hidden
// grid GridBench (the desk-item row of DeskItems.h), their pictures the
// entries of its picture list BenchImages (row r owns picture r - 1); both are
// stored in the desk tables (DeskItems rows under the page row "Bench", whose
// Id is -1) and in the picture file "Bench.deskimages1028" of the start folder.
//
// The store reaches the main window's bench through TBenchHost, which the
// window installs with SetBenchHost.

#include <string>

namespace desktop::components {
class TBitmapList;
}
namespace platform::vcl {
class RowGrid;
}

class TBenchHost {
public:
    virtual ~TBenchHost() = default;
    // The hidden grid of bench items and their picture list.
    virtual platform::vcl::RowGrid& GridBench() = 0;
    virtual desktop::components::TBitmapList& BenchImages() = 0;
    // The width of BenchMain, the panel the items lie on.
    virtual int BenchWidth() const = 0;
    // Creates the item controls of rows firstRow..lastRow (DrawDeskItems on the bench).
    virtual void DrawBenchItems(int firstRow, int lastRow, bool select) = 0;
    virtual void SetSelectedBenchRow(int row) = 0;
    virtual void UpdateBenchScrollHints() = 0;
    // Hands the row's item control to the slide-in animation and starts it.
    virtual void StartSlideIn(int row) = 0;
};

// The bench of the running program; nullptr when there is none.
void SetBenchHost(TBenchHost* host);
TBenchHost* BenchHost();

// Writes one GridBench row to DeskItems and returns the row's Id. With append
// a new row is made (Id from the desktop counter, Parent_Page -1); without, the
// row whose Id is in column 7 is updated, and the item control and its label
// get the row's Tag and picture index. A row whose Id is no longer stored is
// written nowhere (result 0).
int SaveBenchItem(int row, bool append);

// Removes bench item `row`: its DeskItems row, the tile record a tile item
// stands for, with deleteTarget also its file or folder (DeleteDeskItemTarget),
// its control and caption, and its picture (the picture file is written
// again); the later rows move up one and are stored again.
void DeleteBenchItem(int row, bool deleteTarget);

// Shows the bench (once, at start-up): the "Bench" page row, made when
// missing; the pictures; a GridBench row for every stored bench item in the
// saved picture order; their controls.
void LoadBench();

// StartFolder + "/Bench.deskimages1028".
std::string BenchImagesFile();
// Saves BenchImages to the bench's picture file.
bool SaveBenchImages();
