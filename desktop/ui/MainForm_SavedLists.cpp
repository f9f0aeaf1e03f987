// TMainForm: the frame menus' commands of saving spill and cabinet
// configurations under a name and of the list manager; the view set's
// TSavedLists does the work.
#include "desktop/ui/MainForm.h"
#include "desktop/ui/SavedLists.h"

void TMainForm::SaveLists(QObject* sender) { views_->SavedLists().SaveLists(sender); }

void TMainForm::SaveThisList(int kind) { views_->SavedLists().SaveThisList(kind); }

void TMainForm::ManageList(QObject* sender) { views_->SavedLists().ManageList(sender); }
