#pragma once
// TWizardForm: what the tile wizard and the NE wizard share. A sizable tool
// window with the read-only step list `TreeView1` on the left, the notebook
// `Notebook1` on the right, `ButtonCancel`, `ButtonPrevious` and `ButtonNext`
// at the bottom and a status bar. Its first pages are the cabinet choice
// "ChooseCab" (`CabCheckList` and "New") and the NE tree "ChooseLoc"; its
// last page "Create" holds the report `Memo1` with "Open the NE and Close"
// and Close. A wizard adds its own pages between them.
//
// Each item of the cabinet list carries its cabinet's id: two cabinets may
// share a name, and the one chosen is the one whose item was chosen.

#include <QDialog>

#include <functional>
#include <string>
#include <vector>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QStatusBar;
class QTreeWidget;
class QTreeWidgetItem;
class TDesktop;
class TDeskViews;

namespace desktop::components {
class TKelvoTreeView;
class TTreeNode;
}  // namespace desktop::components

namespace wizards {

// States of a step in the step list.
inline constexpr int kStepAhead = 0;    // no state picture
inline constexpr int kStepDone = 2;
inline constexpr int kStepCurrent = 3;

// A step of the step list: its text and whether it sits under the step before.
struct TWizardStep {
    const char* text;
    bool child = false;
};

// The calls a wizard makes into the views around it (the composition sets
// them); a call left empty does nothing.
struct TWizardCallbacks {
    // A press on the wizard's tree: the NE menu acts on that tree from now on.
    std::function<void(desktop::components::TKelvoTreeView* tree)> TreePressed;
    // Pops the main window's NE menu up at a screen point.
    std::function<void(desktop::components::TKelvoTreeView* tree, const QPoint& global)> PopupNETree;
    // Shows a view of the main window (its number).
    std::function<void(int view)> SwitchView;
    // Reads the cabinet list into the cabinet view (its tabs and tree 0).
    std::function<void()> LoadCabinetList;
};

class TWizardForm : public QDialog {
    Q_OBJECT
public:
    TWizardCallbacks Calls;

    // Shows the wizard modally from its first page.
    int Execute();

    // Prepares a showing: the step list, page 0 and the cabinet list.
    void FormShow();
    void ButtonNextClick();
    void ButtonPreviousClick();
    void ButtonCancelClick();
    // "New": asks for a cabinet's name and adds the cabinet.
    void BitBtn1Click();
    // "Open the NE and Close".
    void BitBtn5Click();
    // Close.
    void BitBtn7Click();

    // The wizard's tree: a press, whether a node may be renamed, a name typed in place.
    void WizardTreeMouseDown(const QPoint& at);
    bool WizardTreeEditing(desktop::components::TTreeNode* node) const;
    void WizardTreeEdited(desktop::components::TTreeNode* node, const QString& text);

    int PageIndex() const;
    int StepCount() const;
    int StepState(int step) const;
    QTreeWidgetItem* Step(int step) const;

    // The cabinet of the selected item of CabCheckList (0 for none), and its text.
    int ChosenCabinet() const;
    QString ChosenCabinetName() const;
    // The item of a cabinet id; none when the list has none.
    QListWidgetItem* CabinetItem(int cabinetId) const;

    QTreeWidget* TreeView1 = nullptr;
    QStackedWidget* Notebook1 = nullptr;
    QPushButton* ButtonCancel = nullptr;
    QPushButton* ButtonPrevious = nullptr;
    QPushButton* ButtonNext = nullptr;
    QStatusBar* StatusBar1 = nullptr;
    // "ChooseCab"
    QListWidget* CabCheckList = nullptr;
    QPushButton* BitBtn1 = nullptr;
    // "ChooseLoc"
    desktop::components::TKelvoTreeView* WizardTree = nullptr;
    QLabel* TreeHint = nullptr;
    // "Create"
    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* BitBtn5 = nullptr;
    QPushButton* BitBtn7 = nullptr;

protected:
    // Builds the window, its step list and the first two pages; the wizard's
    // tree is entry `treeIndex` of the NE tree table, named `treeName`.
    TWizardForm(TDesktop& desk, TDeskViews& views, const QString& caption, const std::vector<TWizardStep>& steps,
                int treeIndex, const char* treeName, QWidget* parent);

    // Adds a page of the wizard's own; AddCreatePage adds the last one.
    QWidget* AddPage(const char* caption);
    void AddCreatePage();

    // What the wizard does when "Next" leaves a page; false stays on it.
    virtual bool NextFrom(int page) = 0;
    // A page has just been shown (by "Next" or "Previous").
    virtual void PageEntered(int /*page*/) {}
    // The wizard's part of a showing.
    virtual void PrepareShow() {}

    bool IsLastPage(int page) const;
    void SetStepState(int step, int state);
    // The NE of the tree's selected node; 0 (with the message shown) without one.
    int SelectedTreeNE();

    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    TDesktop& desk_;
    TDeskViews& views_;
    const int treeIndex_;

private:
    QWidget* BuildCabinetPage();
    QWidget* BuildTreePage(const char* treeName);
    void FillCabinetList();
    QListWidgetItem* AddCabinetItem(const std::string& name, int id);
    void UpdateNextOnCabinetPage();

};

}  // namespace wizards
