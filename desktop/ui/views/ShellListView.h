#pragma once
// TShellListView: the shell folder view of the main window (`DesktopView`).
// It lists one folder of the file system through a QFileSystemModel (the
// shell folder component `KelvoShell`) in one of four styles: large icons,
// small icons, a list, or details (name, size, type and date under a column
// header). A double click opens a folder in the view and a file with the
// user's program for it. A failure while it opens an item ends in the view
// itself, before returning into Qt, and shows no message box (the program's
// error report leaves this class alone as well).

#include <QListView>
#include <QString>

class QFileSystemModel;
class QHeaderView;

class TShellListView : public QListView {
    Q_OBJECT
public:
    enum TViewStyle { vsIcon, vsSmallIcon, vsList, vsReport };

    explicit TShellListView(QFileSystemModel* shell, QWidget* parent = nullptr);

    TViewStyle ViewStyle() const { return style_; }
    void SetViewStyle(TViewStyle style);

    // The folder shown; "" while no folder is shown.
    QString Root() const { return showing_ ? root_ : QString(); }
    // The folder last shown (kept while no folder is shown).
    QString LastRoot() const { return root_; }
    void SetRoot(const QString& folder);
    // Shows no folder (the model is detached) until SetRoot.
    void ShowNoFolder();
    // Shows the folder above the one shown; false at the top or with no folder shown.
    bool UpOneLevel();
    // Reads the folder shown again.
    void Refresh();

    QHeaderView* Header() const { return header_; }

signals:
    void RootChanged(const QString& folder);

protected:
    void updateGeometries() override;

private:
    void Activated(const QModelIndex& index);
    void Attach();

    QFileSystemModel* shell_;
    QHeaderView* header_;
    TViewStyle style_ = vsIcon;
    QString root_;
    bool showing_ = false;
};
