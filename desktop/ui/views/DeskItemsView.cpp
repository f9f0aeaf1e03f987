/*
 * Turns the rows of a desk item model into item controls with caption labels on a panel, and keeps
 * them in step with the model's reset, insert, remove and change signals. Controls are kept in a
 * vector indexed by row - 1, so removing a row renumbers every later control and label. Captions
 * are wrapped with QTextLayout at the control's width less 2. The same line breaking sets the
 * label's height (LayoutDeskItemCaption) and drives its painting (TDeskItemCaption). Subclasses
 * hook in through the virtual notifications to wire mouse handling and to react after the controls
 * have followed a change.
 */
#include "desktop/ui/views/DeskItemsView.h"

#include <QLabel>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>
#include <QWidget>

#include <algorithm>
#include <string>

#include "desktop/components/KelvoDeskImage.h"
#include "desktop/store/ActivityLog.h"
#include "desktop/store/DeskItems.h"
#include "desktop/store/Desktop.h"
#include "desktop/store/Thumbnails.h"
#include "desktop/ui/drag/DragPictures.h"
#include "platform/vcl/Numbers.h"

using desktop::components::TKelvoDeskImage;

namespace {

// The height of one caption line, as the label's height counts it.
constexpr int kCaptionLineHeight = 16;

}  // namespace

QStringList DeskItemCaptionLines(const QFont& font, int width, const QString& caption)
{
    // An empty caption, or a width with no room, gives one line holding the caption as it is.
    if (caption.isEmpty() || width <= 0)
        return {caption};
    // Line breaks of the text stay line breaks in the memo.
    QString text = caption;
    // CRLF is replaced before the lone characters; in the other order it would become two
    // separators and an empty line.
    text.replace(QLatin1String("\r\n"), QString(QChar::LineSeparator));
    text.replace(QLatin1Char('\r'), QChar::LineSeparator);
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    // QTextLayout breaks at LineSeparator, so each line break of the caption forces a new line
    // here.
    QTextLayout layout(text, font);
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        // A forced break leaves the separator at the end of its line's text, so it is removed from
        // the line given back.
        QString part = text.mid(line.textStart(), line.textLength());
        part.remove(QChar::LineSeparator);
        lines << part;
    }
    layout.endLayout();
    if (lines.isEmpty())
        lines << QString();
    return lines;
}

TDeskItemCaption::TDeskItemCaption(QWidget* parent) : QLabel(parent)
{
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setWordWrap(true);
    setTextFormat(Qt::PlainText);
}

// This is the same width LayoutDeskItemCaption wraps at when the label is as wide as the control,
// so the painted lines match the label's height.
QStringList TDeskItemCaption::Lines() const { return DeskItemCaptionLines(font(), width() - 2, text()); }

void TDeskItemCaption::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(QPalette::WindowText));
    const QStringList lines = Lines();
    for (int i = 0; i < lines.size(); ++i) {
        // Spaces where a line was broken take no room: the words are centred.
        QString line = lines[i];
        while (!line.isEmpty() && line.back().isSpace())
            line.chop(1);
        // Bands start at x 1 and are the width less 2 wide, the width the lines were wrapped to;
        // line i fills y from 16 i to 16 i + 15.
        const QRect band(1, i * kCaptionLineHeight, width() - 2, kCaptionLineHeight);
        painter.drawText(band, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextSingleLine, line);
    }
}

void LayoutDeskItemCaption(TKelvoDeskImage* control)
{
    if (!control || !control->KelvoLabel())
        return;
    QLabel* label = control->KelvoLabel();
    // The original measured the caption in a hidden word-wrapping memo of the control's width less 2.
    const int memoWidth = control->width() - 2;
    const int lines = std::max<int>(1, static_cast<int>(DeskItemCaptionLines(label->font(), memoWidth, label->text()).size()));
    // With a 48-pixel control the memo width is 46, and (46 - 48) / 2.0 is -1, which rounds to -1,
    // so the label sits at x + 1.
    const int left = control->x() - platform::vcl::Round((memoWidth - control->width()) / 2.0);
    label->setGeometry(left, control->y() + control->height(), control->width(), kCaptionLineHeight * lines);
}

TDeskItemsView::TDeskItemsView(TDesktop& desk, TDeskItemModel& model, QWidget* panel, QObject* parent)
    : QObject(parent), desk_(desk), model_(model), panel_(panel)
{
    connect(&model_, &TDeskItemModel::ItemsReset, this, &TDeskItemsView::ItemsReset);
    connect(&model_, &TDeskItemModel::ItemInserted, this, &TDeskItemsView::ItemInserted);
    connect(&model_, &TDeskItemModel::ItemRemoved, this, &TDeskItemsView::ItemRemoved);
    connect(&model_, &TDeskItemModel::ItemChanged, this, &TDeskItemsView::ItemChanged);
}

TDeskItemsView::~TDeskItemsView() = default;

TKelvoDeskImage* TDeskItemsView::Control(int row) const
{
    // Rows are 1-based; a row outside the vector, or one whose control was deleted, gives null.
    if (row < 1 || row > static_cast<int>(controls_.size()))
        return nullptr;
    return controls_[static_cast<size_t>(row - 1)];
}

void TDeskItemsView::DrawAll()
{
    if (model_.Count() > 0)
        DrawDeskItems(1, model_.Count(), false);
}

void TDeskItemsView::ItemsReset()
{
    RemoveControls();
    DrawAll();
    ItemsWereReset();
}

void TDeskItemsView::ItemInserted(int row, TItemArrival arrival)
{
    DrawDeskItems(row, row, arrival == TItemArrival::Selected);
    ItemArrived(row, arrival);
}

void TDeskItemsView::ItemRemoved(int row)
{
    if (row < 1 || row > static_cast<int>(controls_.size()))
        return;
    if (TKelvoDeskImage* control = controls_[static_cast<size_t>(row - 1)]) {
        // Freed once the event that led here is done: it may be the control's own.
        if (QLabel* label = control->KelvoLabel()) {
            label->hide();
            label->deleteLater();
        }
        control->hide();
        control->deleteLater();
    }
    // Erasing shifts every later control down one place, and Renumber then fixes their tags. For
    // example, removing row 2 of 4 makes the old rows 3 and 4 rows 2 and 3, with ListIndex 1 and
    // 2.
    controls_.erase(controls_.begin() + (row - 1));
    Renumber(row);
    ItemWasRemoved(row);
}

void TDeskItemsView::ItemChanged(int row)
{
    TKelvoDeskImage* control = Control(row);
    if (!control || !model_.IsRow(row))
        return;
    const TDeskItem& item = model_.Item(row);
    // The label moves by the control's own shift instead of being laid out again, so it keeps its
    // place relative to the control.
    if (FollowsBounds(control) && control->geometry() != item.Bounds) {
        const QPoint step = item.Bounds.topLeft() - control->pos();
        control->setGeometry(item.Bounds);
        if (QLabel* label = control->KelvoLabel())
            label->move(label->pos() + step);
    }
    // The caption is laid out again only when its text differs, since a new text may change the
    // number of lines.
    if (QLabel* label = control->KelvoLabel(); label && label->text().toStdString() != item.Caption) {
        label->setText(QString::fromStdString(item.Caption));
        LayoutDeskItemCaption(control);
    }
}

void TDeskItemsView::RemoveControls()
{
    for (const auto& control : controls_) {
        if (!control)
            continue;
        if (QLabel* label = control->KelvoLabel()) {
            label->hide();
            label->deleteLater();
        }
        control->hide();
        control->deleteLater();
    }
    controls_.clear();
}

void TDeskItemsView::Renumber(int fromRow)
{
    for (int row = fromRow; row <= static_cast<int>(controls_.size()); ++row) {
        if (TKelvoDeskImage* control = Control(row)) {
            control->SetListIndex(row - 1);
            control->SetTag(row);
            if (QLabel* label = control->KelvoLabel())
                label->setProperty("Tag", row);
        }
    }
}

std::optional<TDrag> TDeskItemsView::ItemDrag(TKelvoDeskImage* control, TDragSourceKind sourceKind, QPoint press) const
{
    const int row = control->Tag();
    // A control whose tag is out of range, or that is no longer stored at that row (one removed
    // and waiting for deletion), has no drag.
    if (!model_.IsRow(row) || Control(row) != control)
        return std::nullopt;
    // The one drag object and picture of a desk or bench item, as the dispatcher makes them.
    return DeskItemDrag(model_, row, sourceKind, control, press);
}

void TDeskItemsView::ClearSelection()
{
    for (const auto& item : controls_)
        if (item) {
            item->SetSelected(false);
            item->update();
        }
    CurrentDeskItem = nullptr;
}

void TDeskItemsView::DrawDeskItems(int firstRow, int lastRow, bool select)
{
    desktop::components::TBitmapList& images = model_.Pictures();
    for (int row = firstRow; row <= lastRow; ++row) {
        if (!model_.IsRow(row))
            continue;
        // An item is never drawn left of or above its panel.
        if (const QRect bounds = model_.Item(row).Bounds; bounds.left() < 0 || bounds.top() < 0)
            model_.SetBounds(row, QRect(std::max(0, bounds.left()), std::max(0, bounds.top()), bounds.width(),
                                        bounds.height()));
        const TDeskItem& item = model_.Item(row);
        auto* control = new TKelvoDeskImage(panel_);
        // Called right after construction, before the location, tag or geometry are set.
        ControlCreated(control);
        control->SetLocation(model_.Where());
        control->SetConnectionPoints(desk_.SettingVars.ConnectionPoints);
        control->raise();
        control->SetImageList(&images);
        control->SetListIndex(row - 1);
        // The vector grows to hold the row; the slots between are left null until their rows are
        // drawn.
        if (static_cast<int>(controls_.size()) < row)
            controls_.resize(static_cast<size_t>(row));
        controls_[static_cast<size_t>(row - 1)] = control;
        WriteActivityLog(desk_, "Draw Desk Id: " + (item.DeskId ? std::to_string(item.DeskId) : std::string()));
        control->setGeometry(item.Bounds);
        control->SetTag(row);
        control->SetShowHint(false);
        if (item.Kind == dkFile || item.Kind == dkFolder) {
            control->SetHint(QString::fromStdString(item.Location));
            // An item without a picture of its own gets its target's icon.
            if (control->ListIndex() >= images.Count())
                images.Add(DeskItemIconPicture(item.Location), kItemGround);
            control->update();
        } else {
            control->SetHint(QString());
        }
        control->setCursor(Qt::PointingHandCursor);
        control->SetSelected(select);
        if (select)
            control->SetSelectedStyle(row == firstRow ? 1 : 2);

        auto* label = new TDeskItemCaption(panel_);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, Qt::black);
        label->setPalette(palette);
        label->setProperty("Tag", row);
        label->setText(QString::fromStdString(item.Caption));
        control->SetKelvoLabel(label);
        LabelCreated(label);
        // Laid out after the text is set, since the height depends on the number of wrapped lines.
        LayoutDeskItemCaption(control);
        control->show();
        label->show();
        label->raise();
    }
}
