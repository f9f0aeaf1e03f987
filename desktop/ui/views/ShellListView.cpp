/*
 * Shows a folder's contents from a shared QFileSystemModel as icons, small icons, a list or a
 * details table, with its own header kept above the viewport in details. SetRoot, UpOneLevel and
 * Refresh move between folders and report each new root through RootChanged. ShowNoFolder detaches
 * the model and reports an empty root; SetRoot attaches it again through Attach. TShellIcons
 * pictures items with the program's folder and tile pictures. Activating an item opens a folder in
 * the view itself and hands a file to the shell.
 */
#include "desktop/ui/views/ShellListView.h"

#include <QAbstractFileIconProvider>
#include <QDateTime>
#include <QLocale>
#include <QDir>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include "desktop/components/TextWidths.h"
#include "desktop/components/pictures/Pictures.h"
#include "desktop/store/FileTypes.h"
#include "platform/shell/Starter.h"

namespace {

// Details: the name with its icon, then size, type and date, each under its
// column of the header.
class TDetailsDelegate : public QStyledItemDelegate {
public:
    TDetailsDelegate(QHeaderView* header, QObject* parent) : QStyledItemDelegate(parent), header_(header) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Each row is a single list item; the delegate cuts it at the header's visible sections
        // and paints that row's cell of each model column there, so the rows line up as a table.
        for (int column = 0; column < header_->count(); ++column) {
            if (header_->isSectionHidden(column))
                continue;
            QStyleOptionViewItem cell(option);
            cell.rect = QRect(option.rect.x() + header_->sectionPosition(column), option.rect.y(),
                              header_->sectionSize(column), option.rect.height());
            const QModelIndex at = index.sibling(index.row(), column);
            // Only the name cell draws the focus frame.
            if (column > 0)
                cell.state &= ~QStyle::State_HasFocus;
            QStyledItemDelegate::paint(painter, cell, at);
        }
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // A row is as wide as all the header's sections together and at least 20 pixels high.
        return {header_->length(), std::max(20, QStyledItemDelegate::sizeHint(option, index).height())};
    }

private:
    QHeaderView* header_;
};

// The pictures of the folder view: the program's folder picture, and for a
// file the kind picture of the tile it would become.
class TShellIcons : public QAbstractFileIconProvider {
public:
    // Without a file to look at, a folder gets the folder picture and anything else gets the
    // ftOther picture.
    QIcon icon(IconType type) const override { return type == Folder ? FolderIcon() : KindIcon(ftOther); }

    QIcon icon(const QFileInfo& info) const override
    {
        if (info.isDir())
            return FolderIcon();
        const std::string name = info.fileName().toStdString();
        const std::string extension = FileExtension(name);
        // A name without an extension gets ftOther; otherwise the code comes from the extension
        // and the full path.
        return KindIcon(extension.empty() ? ftOther : FileTypeCode(extension, info.filePath().toStdString()));
    }

private:
    static QIcon FolderIcon() { return QIcon(QPixmap::fromImage(desktop::pictures::BackgroundImages().DrawImage(1))); }
    static QIcon KindIcon(int code)
    {
        const auto& kinds = desktop::pictures::NormalTileList();
        // A code outside the tile list falls back to the ftOther picture.
        return QIcon(QPixmap::fromImage(kinds.DrawImage(kinds.IsValidIndex(code) ? code : ftOther)));
    }
};

}  // namespace

TShellListView::TShellListView(QFileSystemModel* shell, QWidget* parent)
    : QListView(parent), shell_(shell), header_(new QHeaderView(Qt::Horizontal, this))
{
    setObjectName("DesktopView");
    // Static, so the provider outlives every model it is set on.
    static TShellIcons icons;  // shared by every folder view, for the whole run
    shell_->setIconProvider(&icons);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setDragEnabled(true);
    header_->setObjectName("DesktopViewHeader");
    header_->setModel(shell_);
    // Clicking a section does not sort; the columns only lay out the details rows.
    header_->setSectionsClickable(false);
    header_->setStretchLastSection(false);
    header_->resizeSection(0, 280);
    header_->resizeSection(1, 90);
    header_->resizeSection(2, 120);
    // The date column shows a date and time of known form in the system's
    // short format: as wide as a long one and the header in the view's font.
    const QString longDate =
        QLocale::system().toString(QDateTime(QDate(2028, 12, 28), QTime(20, 48)), QLocale::ShortFormat);
    header_->resizeSection(
        3, desktop::components::MeasuredWidth(font(), {longDate, shell_->headerData(3, Qt::Horizontal).toString()}, 6, 150));
    // Hidden until SetViewStyle selects details.
    header_->hide();
    setItemDelegate(new QStyledItemDelegate(this));
    // Resizing a column lays the rows out again only in details, where a row's width follows the
    // header.
    connect(header_, &QHeaderView::sectionResized, this, [this] {
        if (style_ == vsReport) {
            scheduleDelayedItemsLayout();
            viewport()->update();
        }
    });
    // The header lies outside the viewport, so it is scrolled sideways by hand along with the
    // rows.
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, header_, [this](int value) { header_->setOffset(value); });
    connect(this, &QListView::activated, this, &TShellListView::Activated);
    SetViewStyle(vsIcon);
}

void TShellListView::SetViewStyle(TViewStyle style)
{
    style_ = style;
    const bool details = style == vsReport;
    QAbstractItemDelegate* old = itemDelegate();
    setItemDelegate(details ? static_cast<QAbstractItemDelegate*>(new TDetailsDelegate(header_, this))
                            : new QStyledItemDelegate(this));
    // The old delegate is deleted only after the new one is set, so the view never holds a deleted
    // delegate.
    delete old;
    switch (style) {
    case vsIcon:
        setViewMode(QListView::IconMode);
        setIconSize(QSize(32, 32));
        setGridSize(QSize(96, 70));
        setWordWrap(true);
        break;
    case vsSmallIcon:
        setViewMode(QListView::ListMode);
        setFlow(QListView::LeftToRight);
        setWrapping(true);
        setIconSize(QSize(16, 16));
        setGridSize(QSize(180, 22));
        setWordWrap(false);
        break;
    case vsList:
        setViewMode(QListView::ListMode);
        setFlow(QListView::TopToBottom);
        setWrapping(true);
        setIconSize(QSize(16, 16));
        setGridSize(QSize());
        setWordWrap(false);
        break;
    case vsReport:
        setViewMode(QListView::ListMode);
        setFlow(QListView::TopToBottom);
        setWrapping(false);
        setIconSize(QSize(16, 16));
        setGridSize(QSize());
        setWordWrap(false);
        break;
    }
    setMovement(QListView::Static);
    setResizeMode(QListView::Adjust);
    // Uniform sizes let the view measure one item for all of them; only icon mode, where names
    // wrap to different heights, measures each item.
    setUniformItemSizes(style != vsIcon);
    header_->setVisible(details);
    updateGeometries();
    scheduleDelayedItemsLayout();
}

void TShellListView::Attach()
{
    // Calling setModel again would reset the view, so it is called only when the view is detached.
    if (model() != shell_)
        setModel(shell_);
}

void TShellListView::SetRoot(const QString& folder)
{
    root_ = folder;
    // showing_ is set first, so UpOneLevel and Refresh work from this folder from now on.
    showing_ = true;
    Attach();
    shell_->setRootPath(folder);
    setRootIndex(shell_->index(folder));
    emit RootChanged(folder);
}

void TShellListView::ShowNoFolder()
{
    showing_ = false;
    // With no model the list is empty, and Activated ignores any item.
    setModel(nullptr);
    emit RootChanged(QString());
}

bool TShellListView::UpOneLevel()
{
    if (!showing_)
        return false;
    QDir folder(root_);
    // cdUp fails at the top of the file system or when the parent does not exist; the view then
    // stays where it is and false is returned.
    if (!folder.cdUp())
        return false;
    SetRoot(folder.absolutePath());
    return true;
}

void TShellListView::Refresh()
{
    // Setting the same root again re-reads the folder and emits RootChanged again.
    if (showing_)
        SetRoot(root_);
    viewport()->update();
}

void TShellListView::Activated(const QModelIndex& index)
{
    if (!index.isValid() || model() != shell_)
        return;
    // Runs inside Qt's item-view code, which cannot be unwound through safely:
    // a failure of the opening ends here, with a warning and no message box.
    try {
        const QString path = shell_->filePath(index);
        if (shell_->isDir(index))
            SetRoot(path);
        else
            platform::shell::OpenDocument(path.toStdString());
    } catch (const std::exception& error) {
        qWarning("The folder view could not open the item: %s", error.what());
    } catch (...) {
        qWarning("The folder view could not open the item");
    }
}

void TShellListView::updateGeometries()
{
    const bool details = style_ == vsReport;
    // In details the viewport's top margin is the header's height, and zero otherwise; after the
    // base class lays out, the header is placed in that margin directly above the viewport.
    setViewportMargins(0, details ? header_->sizeHint().height() : 0, 0, 0);
    QListView::updateGeometries();
    if (details) {
        const QRect area = viewport()->geometry();
        header_->setGeometry(area.left(), area.top() - header_->sizeHint().height(), area.width(),
                             header_->sizeHint().height());
    }
}
