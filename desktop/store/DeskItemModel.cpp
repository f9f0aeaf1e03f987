/*
 * Holds one page's items in a vector read from row 1 upward, with a bitmap list beside it where
 * index r - 1 is row r's picture; the list is padded with blank item pictures wherever a new
 * picture would otherwise land out of place. Each mutator emits one of the model's signals so
 * views can follow. Item checks the row and throws, and At reuses that check for writing.
 */
#include "desktop/store/DeskItemModel.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "desktop/store/Thumbnails.h"

TDeskItemModel::TDeskItemModel(int pageId, QObject* parent) : QObject(parent), pageId_(pageId)
{
    pictures_.setObjectName(pageId == BenchPageId ? "BenchImages" : "CurrentImages");
    // Each Changed of the list bumps the count that a save compares with the Generation in
    // PicturesFileMark.
    connect(&pictures_, &desktop::components::TBitmapList::Changed, this, [this] { ++picturesGeneration_; });
}

const TDeskItem& TDeskItemModel::Item(int row) const
{
    if (!IsRow(row))
        throw std::out_of_range("no desk item in row " + std::to_string(row));
    return items_[static_cast<size_t>(row - 1)];
}

TDeskItem& TDeskItemModel::At(int row) { return const_cast<TDeskItem&>(Item(row)); }

int TDeskItemModel::Append(const TDeskItem& item, const QImage& picture, TItemArrival arrival)
{
    items_.push_back(item);
    const int row = Count();
    // With a null picture the list stays shorter than the rows. Example: with three pictures when
    // row 5 arrives, one blank is added and the picture goes in at index 4.
    if (!picture.isNull()) {
        while (pictures_.Count() < row - 1)
            pictures_.Add(BenchItemPicture(QImage()), kItemGround);
        pictures_.Insert(row - 1, picture, kItemGround);
    }
    emit ItemInserted(row, arrival);
    return row;
}

void TDeskItemModel::Remove(int row)
{
    if (!IsRow(row))
        return;
    items_.erase(items_.begin() + (row - 1));
    pictures_.Delete(row - 1);
    emit ItemRemoved(row);
}

void TDeskItemModel::Reset(std::vector<TDeskItem> items)
{
    items_ = std::move(items);
    emit ItemsReset();
}

void TDeskItemModel::SetPicture(int row, const QImage& picture)
{
    if (!IsRow(row) || picture.isNull())
        return;
    while (pictures_.Count() < row - 1)
        pictures_.Add(BenchItemPicture(QImage()), kItemGround);
    // After the padding, index row - 1 either exists, and is replaced with its transparent colour
    // set again, or equals Count(), so Add puts the picture there.
    if (pictures_.IsValidIndex(row - 1)) {
        pictures_.Replace(row - 1, picture);
        pictures_.SetTransparentColor(row - 1, kItemGround);
    } else {
        pictures_.Add(picture, kItemGround);
    }
}

void TDeskItemModel::SetBounds(int row, const QRect& bounds)
{
    // Each setter signals only a real change. A bad row throws from Item, unlike Remove, which
    // ignores it.
    if (Item(row).Bounds == bounds)
        return;
    At(row).Bounds = bounds;
    emit ItemChanged(row);
}

void TDeskItemModel::SetCaption(int row, const std::string& caption)
{
    if (Item(row).Caption == caption)
        return;
    At(row).Caption = caption;
    emit ItemChanged(row);
}

void TDeskItemModel::SetLocation(int row, const std::string& location)
{
    if (Item(row).Location == location)
        return;
    At(row).Location = location;
    emit ItemChanged(row);
}

int TDeskItemModel::RowOfDeskId(int deskId) const
{
    // Unstored items carry DeskId 0, so an id of 0 or below would match them.
    if (deskId <= 0)
        return 0;
    for (int row = 1; row <= Count(); ++row)
        if (Item(row).DeskId == deskId)
            return row;
    return 0;
}

void TDeskItemModel::SetDeskId(int row, int deskId)
{
    if (Item(row).DeskId == deskId)
        return;
    At(row).DeskId = deskId;
    emit ItemChanged(row);
}

int TDeskItemModel::FindRow(int kind, const std::string& location, int from) const
{
    for (int row = std::max(1, from); row <= Count(); ++row)
        if (Item(row).Kind == kind && Item(row).Location == location)
            return row;
    return 0;
}
