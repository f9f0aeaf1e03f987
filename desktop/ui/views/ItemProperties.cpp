/*
 * Builds a non-modal dialog of label rows describing one file or folder, each label named after
 * its caption so Value can find it again.
 */
#include "desktop/ui/views/ItemProperties.h"

#include <QDateTime>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLocale>
#include <QVBoxLayout>

#include "platform/paths/Paths.h"

namespace {

QString DateText(const QDateTime& time)
{
    // Invalid times, such as a creation time the file system does not record, show as "unknown".
    return time.isValid() ? time.toString("yyyy-MM-dd hh:mm:ss") : QStringLiteral("unknown");
}

QString SizeText(qint64 bytes)
{
    // Singular only for exactly 1: 1 gives "1 byte", 0 gives "0 bytes".
    return QLocale::c().toString(bytes) + (bytes == 1 ? " byte" : " bytes");
}

}  // namespace

TItemProperties::TItemProperties(const std::string& location, QWidget* parent) : QDialog(parent)
{
    setObjectName("ItemProperties");
    // With the Close button wired to close, the dialog deletes itself when closed.
    setAttribute(Qt::WA_DeleteOnClose);
    const std::string path = platform::paths::WithoutSep(location);
    const QFileInfo info(QString::fromStdString(path));
    setWindowTitle(info.fileName() + " Properties");

    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    const auto row = [this, form](const QString& caption, const QString& value) {
        auto* shown = new QLabel(value, this);
        shown->setObjectName(caption);
        shown->setTextInteractionFlags(Qt::TextSelectableByMouse);
        form->addRow(caption + ":", shown);
    };
    row("Name", info.fileName());
    row("Folder", QString::fromStdString(platform::paths::FolderOf(path)));
    // A missing path still shows its name and folder; only the Kind row notes it, and no size or
    // date rows are added.
    if (!info.exists()) {
        row("Kind", "Missing: the file or folder is not there");
    } else if (info.isDir()) {
        row("Kind", "Folder");
    } else {
        // For example, "photo.jpg" gives "JPG File".
        row("Kind", info.suffix().isEmpty() ? QStringLiteral("File") : info.suffix().toUpper() + " File");
        row("Size", SizeText(info.size()));
    }
    if (info.exists()) {
        row("Modified", DateText(info.lastModified()));
        row("Created", DateText(info.birthTime()));
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
    layout->addWidget(buttons);
}

QString TItemProperties::Value(const QString& caption) const
{
    const auto* shown = findChild<QLabel*>(caption);
    // Returns empty text for a caption that has no row, such as "Size" for a folder.
    return shown ? shown->text() : QString();
}
