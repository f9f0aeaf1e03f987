#pragma once
// TDeskItemModel: the desk items of one page (the bench is the page -1), in
// the order of their rows. Items are rows 1 to Count(); row 0 is never used,
// as in the original's hidden grids GridData and GridBench. Picture r - 1 of
// Pictures() belongs to row r: the page's picture-list file stores them in
// that order, and every change here keeps it so. Views draw the model and
// follow its signals; the store's procedures (SaveBenchItem, DeleteBenchItem,
// LoadBench ...) change it and store it in the desk tables.

#include <QImage>
#include <QObject>
#include <QRect>

#include <string>
#include <utility>
#include <vector>

#include "desktop/components/BitmapList.h"
#include "desktop/store/DeskItems.h"

// One desk item: what a row of the desk tables and of the original's grids held.
struct TDeskItem {
    int Kind = dkFile;     // TDeskItemKind
    std::string Location;  // path, or the tile's or NE's id
    QRect Bounds;          // on its page or the bench
    std::string Caption;
    int DeskId = 0;        // the Id of its DeskItems row; 0 before it is stored
    int ImageRef = 0;      // Image_Ref as read at load time

    // The location as a tile or NE id; throws std::invalid_argument when it is none.
    int LocationId() const { return CellInt(Location); }
    bool operator==(const TDeskItem&) const = default;
};

// How an item that arrives is shown (the original's DrawDeskItems "select").
enum class TItemArrival {
    Plain,     // drawn unselected
    Selected,  // drawn selected
    SlideIn,   // drawn unselected at its place, then slides in from there to the bench's left
};

class TDeskItemModel : public QObject {
    Q_OBJECT
public:
    explicit TDeskItemModel(int pageId, QObject* parent = nullptr);

    int PageId() const { return pageId_; }
    // The desktop page's model shows one page after another: loading a page
    // gives it that page's id (the bench stays the page -1).
    void SetPageId(int pageId) { pageId_ = pageId; }
    bool IsBench() const { return pageId_ == BenchPageId; }
    // DeskWhere or BenchWhere: where the items lie.
    int Where() const { return IsBench() ? BenchWhere : DeskWhere; }

    int Count() const { return static_cast<int>(items_.size()); }
    // The number of rows of the original's grid: Count() + 1.
    int RowCount() const { return Count() + 1; }
    bool IsRow(int row) const { return row >= 1 && row <= Count(); }
    // The item of a row (1 to Count()); throws std::out_of_range for any other.
    const TDeskItem& Item(int row) const;
    const std::vector<TDeskItem>& Items() const { return items_; }

    // The pictures of the items: picture r - 1 is row r's.
    desktop::components::TBitmapList& Pictures() { return pictures_; }
    const desktop::components::TBitmapList& Pictures() const { return pictures_; }
    // Counts every change of Pictures() (a picture added, removed, moved,
    // replaced or given another colour): equal counts mean the same pictures.
    quint64 PicturesGeneration() const { return picturesGeneration_; }

    // The picture-list file that holds Pictures() as they stand: the file,
    // its stamp (PictureFileStamp) and PicturesGeneration() when it was last
    // written or read whole. A save finding all three unchanged leaves the
    // file alone. Kept beside the pictures, so it may be set on a const model.
    struct TPicturesFileMark {
        std::string File;
        std::string Stamp;
        quint64 Generation = 0;
        bool operator==(const TPicturesFileMark&) const = default;
    };
    const TPicturesFileMark& PicturesFileMark() const { return picturesFileMark_; }
    void SetPicturesFileMark(TPicturesFileMark mark) const { picturesFileMark_ = std::move(mark); }

    // Appends an item with its picture (pictures missing before it are filled
    // with blank item pictures, so that it gets picture row - 1) and announces
    // it. A null picture adds none. Returns the new row.
    int Append(const TDeskItem& item, const QImage& picture, TItemArrival arrival = TItemArrival::Plain);
    // Removes a row and its picture; the later rows move up one.
    void Remove(int row);
    // Replaces every item (the pictures are set apart, through Pictures()).
    void Reset(std::vector<TDeskItem> items);
    void Clear() { Reset({}); }

    // Gives a row its picture (rows before it without one get blank pictures).
    void SetPicture(int row, const QImage& picture);
    void SetBounds(int row, const QRect& bounds);
    void SetCaption(int row, const std::string& caption);
    void SetLocation(int row, const std::string& location);
    void SetDeskId(int row, int deskId);

    // The first row at or after `from` with this kind and location; 0 for none.
    int FindRow(int kind, const std::string& location, int from = 1) const;
    // The row of the item with that desk id; 0 for none (and for an id of 0).
    int RowOfDeskId(int deskId) const;

signals:
    // Every row changed (a load, a clear).
    void ItemsReset();
    // A row was appended.
    void ItemInserted(int row, TItemArrival arrival);
    // A row was removed; the rows after it moved up one.
    void ItemRemoved(int row);
    // A row's bounds, caption, location or desk id changed.
    void ItemChanged(int row);

private:
    TDeskItem& At(int row);

    int pageId_;
    std::vector<TDeskItem> items_;
    desktop::components::TBitmapList pictures_;
    quint64 picturesGeneration_ = 0;
    mutable TPicturesFileMark picturesFileMark_;
};
