#pragma once
// TManageLists: the list manager. It shows a list of ids and names in
// `ListGrid` (column 0 the id, hidden; column 1 the name) and lets the user
// rename ("Rename", or a double click), delete ("Delete") or reorder ("Move
// Up", "Move Down") its rows; the caller fills it, shows it and applies the
// rows after "Accept". In reorder mode (Tags 0 and 2) the move buttons show
// and "Delete" does not; in delete mode it is the other way round. An empty
// list is the single row of an empty id and "none found".

#include <QDialog>

#include <functional>
#include <string>
#include <vector>

#include "platform/vcl/RowGrid.h"

class QPushButton;
class QToolButton;
class QWidget;

namespace desktop::components {
class TStringGrid;
}

namespace wizards {

class TManageLists : public QDialog {
    Q_OBJECT
public:
    // One row of the list: its id (as text, "" for the "none found" row) and its name.
    struct TRow {
        std::string Id;
        std::string Name;
        bool operator==(const TRow&) const = default;
    };

    explicit TManageLists(QWidget* parent = nullptr);

    // The list: an empty one becomes the "none found" row.
    void SetRows(const std::vector<TRow>& rows);
    // The rows as they stand, the "none found" row left out.
    std::vector<TRow> Rows() const;
    // The rows as they were when the dialog was shown (TempGrid), "none found" left out.
    std::vector<TRow> RowsBefore() const;
    void SetHeader(const QString& header);
    // Tags 0 and 2 reorder, others delete.
    void SetTag(int tag) { tag_ = tag; }
    int Tag() const { return tag_; }
    // Shows the dialog modally; true after "Accept".
    bool Execute();

    // Asked before a row takes a new name (the row's index among the data
    // rows, the trimmed name); false keeps the old one. None: every name is taken.
    std::function<bool(int index, const std::string& name)> AcceptRename;

    void FormCreate();
    void FormShow();
    void ModifyButtonClick();
    void DeleteButtonClick();
    void MoveUpClick();
    void MoveDownClick();
    // A row was selected: the move buttons follow it.
    void ListGridSelectCell(int row);

    desktop::components::TStringGrid* ListGrid = nullptr;
    platform::vcl::RowGrid TempGrid{2, 2};
    QWidget* PanelReorder = nullptr;
    QToolButton* MoveUp = nullptr;
    QToolButton* MoveDown = nullptr;
    QPushButton* AcceptButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QPushButton* ModifyButton = nullptr;
    QPushButton* DeleteButton = nullptr;

    static constexpr const char* kNoneFound = "none found";

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool IsNoneFound() const;
    void EnableRowButtons();
    void SwapRows(int a, int b);
    std::vector<TRow> DataRows(int rowCount, const std::function<TRow(int)>& rowAt) const;

    int tag_ = 0;
};

}  // namespace wizards
