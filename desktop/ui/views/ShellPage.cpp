/*
 * Builds the shell page: a read-only QFileSystemModel feeds a TShellListView that fills the page
 * edge to edge. A view number becomes a folder through SpecialFolder, and ShowView falls back to
 * the last folder shown, or to the Desktop folder when none was shown. BuildCommandArea adds a row
 * with the view-style button and a label that follows each RootChanged of the view. Dropped bench
 * items are copied only after AcceptBenchDrops has set BenchItems, which starts null.
 */
#include "desktop/ui/views/ShellPage.h"

#include <QDir>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

#include "desktop/components/pictures/Pictures.h"
#include "desktop/store/DeskItemModel.h"
#include "desktop/store/DeskItems.h"
#include "desktop/ui/drag/DragService.h"
#include "desktop/ui/frame/FrameControls.h"
#include "desktop/ui/views/ShellListView.h"
#include "platform/paths/Paths.h"
#include "platform/shell/FileOps.h"
#include "platform/vcl/Dialogs.h"

namespace views {

namespace paths = platform::paths;

namespace {

// Gives home/name when that folder exists and the home folder otherwise; for example, with no
// "Desktop" folder under home, the home folder itself is returned.
QString HomeSubfolder(const char* name)
{
    const std::string home = paths::HomeFolder();
    const std::string folder = paths::Join(home, name);
    return QString::fromStdString(paths::DirectoryExists(folder) ? folder : home);
}

}  // namespace

TShellPage::TShellPage(QWidget* parent) : QWidget(parent)
{
    setObjectName("Windows");
    KelvoShell = new QFileSystemModel(this);
    KelvoShell->setObjectName("KelvoShell");
    // Folders are listed whatever the name filters are, and the "." and ".." entries are hidden.
    KelvoShell->setFilter(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::AllDirs);
    // With the model read-only, the view cannot rename, move or delete files through it.
    KelvoShell->setReadOnly(true);
    DesktopView = new TShellListView(KelvoShell, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(DesktopView);
}

// Views 4, 6, 8 and any other number get "", which ShowView turns into the folder shown before.
QString TShellPage::SpecialFolder(int view)
{
    switch (view) {
    case 2: return HomeSubfolder("Desktop");
    case 3: return "/";
    case 5: return HomeSubfolder("Documents");
    case 7: return QString::fromStdString(paths::Join(paths::DataHome(), "Trash/files"));
    default: return {};
    }
}

void TShellPage::ShowView(int view)
{
    QString folder = SpecialFolder(view);
    // The trash's folder is made on first use, as the trash itself makes it.
    if (view == 7)
        paths::CreateFolders(folder.toStdString());
    // For example, view 6 on first use gets "" with no LastRoot, so SpecialFolder(2) is shown,
    // which is the Desktop folder or else home.
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = DesktopView->LastRoot().isEmpty() ? SpecialFolder(2) : DesktopView->LastRoot();
    DesktopView->SetRoot(folder);
}

QWidget* TShellPage::BuildCommandArea(QWidget* parent, QMenu* styles)
{
    MenuWindows = new QWidget(parent);
    MenuWindows->setObjectName("MenuWindows");
    auto* row = new QHBoxLayout(MenuWindows);
    row->setContentsMargins(4, 0, 4, 0);
    row->setSpacing(4);
    ButtonViews = frame::ToolButton(MenuWindows, "ButtonViews", desktop::pictures::biProperties, "Views", "Views");
    ButtonViews->setMenu(styles);
    ButtonViews->setPopupMode(QToolButton::InstantPopup);
    row->addWidget(ButtonViews);
    FolderPath = new frame::TElidedLabel(MenuWindows);
    FolderPath->setObjectName("FolderPath");
    row->addWidget(FolderPath, 1);
    // The label takes the full path on each root change and shortens it itself.
    connect(DesktopView, &TShellListView::RootChanged, FolderPath, &frame::TElidedLabel::SetFullText);
    return MenuWindows;
}

bool TShellPage::IsView(ViewId id) const { return IsShellView(id); }

int TShellPage::NotebookPage() const { return 1; }

QWidget* TShellPage::CommandArea() const { return MenuWindows; }

void TShellPage::Activate(ViewId id)
{
    DesktopView->setEnabled(true);
    // ShowView's view numbers are the underlying values of ViewId.
    ShowView(static_cast<int>(id));
}

void TShellPage::AcceptBenchDrops(TDragService& drags, TDeskItemModel& bench)
{
    BenchItems = &bench;
    TDragService::TTarget target;
    // Any drag that carries an object is accepted while hovering; its source kind and row are
    // checked only on drop, so such a drop may copy nothing.
    target.DragOver = [](const TDrag& drag, QPoint) { return drag.Object.has_value(); };
    target.DragDrop = [this](const TDrag& drag, QPoint) { DesktopViewDragDrop(drag); };
    drags.AddTarget(DesktopView, std::move(target));
}

void TShellPage::DesktopViewDragDrop(const TDrag& drag)
{
    // Root() is "" while no folder is shown, and then the drop is ignored.
    const QString folder = DesktopView->Root();
    if (!drag.Object || drag.Object->SourceKind != TDragSourceKind::BenchItem || !BenchItems || folder.isEmpty())
        return;
    const int row = drag.Object->GridRow;
    // The row is checked against the bench first, because the drag may name a row that no longer
    // exists.
    if (!BenchItems->IsRow(row) || BenchItems->Item(row).Kind != dkFile)
        return;
    const std::string source = BenchItems->Item(row).Location;
    if (!platform::paths::FileExists(source))
        return;
    // A file of the same name in the folder is never replaced: the copy takes a free name.
    const std::string target = platform::paths::Join(folder.toStdString(), platform::paths::FileName(source));
    const platform::shell::ShellResult copied =
        platform::shell::CopyFile(source, target, platform::shell::FreeNameRule{platform::shell::NumberStyle::Parens});
    // The "\r" puts the file name and the failure on separate lines; the view is refreshed whether
    // the copy failed or not.
    if (!copied)
        platform::vcl::ShowMessage("File: " + platform::paths::FileName(source) + "\rCould not be copied");
    DesktopView->Refresh();
}

}  // namespace views
