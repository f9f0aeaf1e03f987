#pragma once
// TItemProperties: the properties of a desk item's file or folder (the
// item popup's "Properties"): its name, folder, size, dates and kind, in a
// small window of the program's own. It shows without blocking and frees
// itself when closed.

#include <QDialog>

#include <string>

class QLabel;

class TItemProperties : public QDialog {
    Q_OBJECT
public:
    TItemProperties(const std::string& location, QWidget* parent = nullptr);

    // The value shown beside a caption ("Name", "Folder", "Size", "Modified", "Created", "Kind").
    QString Value(const QString& caption) const;
};
