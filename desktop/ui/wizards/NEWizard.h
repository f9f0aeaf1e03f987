#pragma once
// TNEWizard ("Creating Knowledge Elements"): makes a new NE under an NE that
// the user picks, with one tile for each file of a folder that the user
// ticks. Pages: "ChooseCab", "ChooseLoc" (the tree `NEWizardTree`, entry 18
// of the NE tree table), "Convert" (the NE's name and the folder's files)
// and "Create"; the NE and its tiles are made when "Next" ("Create") leaves
// "Convert".

#include <string>

#include "desktop/ui/wizards/WizardForm.h"

class QLineEdit;
struct TDeskItem;

namespace wizards {

class TNEWizard : public TWizardForm {
    Q_OBJECT
public:
    TNEWizard(TDesktop& desk, TDeskViews& views, QWidget* parent = nullptr);

    // The desk item whose popup opened the wizard: place 1 the desktop, 2 the
    // bench (its caption names the NE, its location is the folder); 0 none.
    void SetSourceItem(int place, const TDeskItem* item);
    // "Add this Folder as a Knowledge Element" of the item popup: the cabinet
    // list is loaded when it was not, and the wizard runs with the item as its source.
    void ConvertFolderClick(int place, const TDeskItem& item);

    // "&All" and "&None": every file ticked, or none.
    void BitBtn3Click();
    void BitBtn4Click();
    // "Next" on "Convert" only while the name, trimmed, is not empty.
    void EditNENameChange();

    // The folder whose files are offered.
    const std::string& Folder() const { return folder_; }

    desktop::components::TKelvoTreeView* NEWizardTree = nullptr;
    QLineEdit* EditNEName = nullptr;
    QListWidget* FileListBox = nullptr;
    QPushButton* BitBtn3 = nullptr;
    QPushButton* BitBtn4 = nullptr;

protected:
    bool NextFrom(int page) override;
    void PageEntered(int page) override;
    void PrepareShow() override;

private:
    void TickAll(bool ticked);
    // Makes the NE and its tiles; false (nothing made) on a failure.
    bool CreateFolderNE();

    int sourcePlace_ = 0;
    std::string sourceCaption_;
    std::string sourceFolder_;
    std::string folder_;
};

}  // namespace wizards
