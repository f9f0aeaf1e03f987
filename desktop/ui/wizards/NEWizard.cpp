/*
 * Adds a Convert page (the NE name plus the folder's files as checkable items) and the Create page
 * to the two common wizard pages. The new NE is made when Next leaves Convert. PrepareShow, run on
 * each show, starts the name at the source item's caption and the folder at its location when the
 * wizard came from a desk item; otherwise the name is undefined and there is no folder. Leaving
 * the location page lists the folder's plain files, all unticked. Leaving Convert builds a folder
 * request from the selected tree NE, the name and the ticked files. On success it adds the new
 * node to the tree and writes a summary to the Create page's memo.
 */
#include "desktop/ui/wizards/NEWizard.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

#include "desktop/components/KelvoTreeView.h"
#include "desktop/store/DeskItemModel.h"
#include "desktop/store/NERows.h"
#include "desktop/store/WizardCreation.h"
#include "desktop/ui/trees/Cabinets.h"
#include "desktop/store/NERecords.h"
#include "desktop/ui/trees/NECommands.h"
#include "desktop/ui/trees/NETrees.h"
#include "platform/vcl/Dialogs.h"

using desktop::components::TTreeNode;

namespace wizards {

namespace {

// The NE of a new name until the desk item names one.
constexpr const char* kUndefinedName = "undefined";
// The page of the NE's name and files.
constexpr int kConvertPage = 2;

}  // namespace

TNEWizard::TNEWizard(TDesktop& desk, TDeskViews& views, QWidget* parent)
    : TWizardForm(desk, views, "Creating Knowledge Elements",
                  {{"Choose a Category (Cabinet)"},
                   {"Select a Location (Knowledge Element)"},
                   {"Convert Folder to Knowledge Element"},
                   {"Include Files", true},
                   {"Open / Close", true}},
                  kNEWizardTree, "NEWizardTree", parent)
{
    setObjectName("NEWizard");
    // The base constructor made the tree; this member is the same pointer under this wizard's
    // name.
    NEWizardTree = WizardTree;

    // Added after the two base pages, so it is page 2, kConvertPage; AddCreatePage then makes page
    // 3, the last.
    QWidget* page = AddPage("Convert");
    auto* layout = new QVBoxLayout(page);
    auto* nameLabel = new QLabel("Knowledge Element Name", page);
    nameLabel->setObjectName("LabelNEName");
    layout->addWidget(nameLabel);
    EditNEName = new QLineEdit(page);
    EditNEName->setObjectName("EditNEName");
    layout->addWidget(EditNEName);
    auto* filesLabel = new QLabel("Include these files in the Knowledge Element", page);
    filesLabel->setObjectName("LabelFiles");
    layout->addWidget(filesLabel);
    FileListBox = new QListWidget(page);
    FileListBox->setObjectName("FileListBox");
    layout->addWidget(FileListBox, 1);
    auto* buttons = new QHBoxLayout;
    BitBtn3 = new QPushButton("&All", page);
    BitBtn3->setObjectName("BitBtn3");
    BitBtn4 = new QPushButton("&None", page);
    BitBtn4->setObjectName("BitBtn4");
    for (QPushButton* button : {BitBtn3, BitBtn4}) {
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    buttons->addStretch();
    layout->addLayout(buttons);
    connect(BitBtn3, &QPushButton::clicked, this, &TNEWizard::BitBtn3Click);
    connect(BitBtn4, &QPushButton::clicked, this, &TNEWizard::BitBtn4Click);
    // Each edit of the name re-checks whether Next may be pressed.
    connect(EditNEName, &QLineEdit::textChanged, this, &TNEWizard::EditNENameChange);

    AddCreatePage();
}

void TNEWizard::SetSourceItem(int place, const TDeskItem* item)
{
    // Without an item, the place is 0 and caption and folder are emptied, so PrepareShow falls
    // back to the undefined name.
    sourcePlace_ = item ? place : 0;
    sourceCaption_ = item ? item->Caption : std::string();
    sourceFolder_ = item ? item->Location : std::string();
}

void TNEWizard::ConvertFolderClick(int place, const TDeskItem& item)
{
    // The cabinet page is filled from the desk's cabinet lists, so they are loaded first when the
    // desk has not loaded them and a loader is set.
    if (!desk_.CabinetsLoaded && Calls.LoadCabinetList)
        Calls.LoadCabinetList();
    SetSourceItem(place, &item);
    // Runs modally. The source item stays set for later shows until SetSourceItem is called again.
    Execute();
}

void TNEWizard::PrepareShow()
{
    // Defaults first, then overridden for places 1 and 2; any other place keeps undefined and an
    // empty folder.
    EditNEName->setText(kUndefinedName);
    folder_.clear();
    if (sourcePlace_ == 1 || sourcePlace_ == 2) {
        EditNEName->setText(QString::fromStdString(sourceCaption_));
        folder_ = sourceFolder_;
    }
    // The file list is filled only when Next leaves the location page.
    FileListBox->clear();
}

void TNEWizard::BitBtn3Click() { TickAll(true); }

void TNEWizard::BitBtn4Click() { TickAll(false); }

void TNEWizard::TickAll(bool ticked)
{
    for (int row = 0; row < FileListBox->count(); ++row)
        FileListBox->item(row)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

void TNEWizard::EditNENameChange()
{
    // Other pages keep the Next state that the base class set, since PageEntered calls this on
    // every page.
    if (PageIndex() == kConvertPage)
        ButtonNext->setEnabled(!EditNEName->text().trimmed().isEmpty());
}

void TNEWizard::PageEntered(int page)
{
    // Convert's Next reads Create because leaving that page makes the NE. A blank name then
    // disables it at once.
    ButtonNext->setText(page == kConvertPage ? "Create" : "Next");
    EditNENameChange();
}

bool TNEWizard::NextFrom(int page)
{
    // Page 1 is the location page; the files are listed as it is left, just before Convert shows.
    if (page == 1) {
        // The folder's plain files, none ticked.
        FileListBox->clear();
        for (const std::string& name : FolderPlainFiles(folder_)) {
            auto* item = new QListWidgetItem(QString::fromStdString(name), FileListBox);
            // Checkable items start unticked, so unless the user ticks some, the NE gets no tiles.
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
        return true;
    }
    // A false return keeps the wizard on Convert.
    if (page == kConvertPage)
        return CreateFolderNE();
    return true;
}

bool TNEWizard::CreateFolderNE()
{
    // 0 means no NE node is selected, and SelectedTreeNE has already told the user.
    const int parentId = SelectedTreeNE();
    if (parentId == 0)
        return false;
    // The parent's row gives its level: the new NE goes one level below it.
    const std::optional<TNERow> parent = LocateNERow(desk_, parentId);
    if (!parent) {
        platform::vcl::ShowMessage("Could not find Knowledge Element");
        return false;
    }
    TFolderNERequest request;
    request.Name = EditNEName->text().toStdString();
    request.ParentId = parentId;
    request.Level = parent->level + 1;
    request.Folder = folder_;
    // Only ticked files go into the request, by the text each item shows.
    for (int row = 0; row < FileListBox->count(); ++row)
        if (FileListBox->item(row)->checkState() == Qt::Checked)
            request.FileNames.push_back(FileListBox->item(row)->text().toStdString());

    TFolderNE made;
    try {
        // CreateNEFromFolder is handed CreateNE as the way to make the NE. An exception ends in
        // the message below and a false return, which leaves the wizard on Convert.
        made = CreateNEFromFolder(desk_, request, [this](const std::string& name, int level, int parent) {
            return CreateNE(desk_, name, level, parent);
        });
    } catch (const std::exception& e) {
        platform::vcl::ShowMessage("The Knowledge Element " + request.Name + " could not be created; nothing was changed.\r"
                                   + e.what());
        return false;
    }

    // The new NE under its parent's node (found again: the creation let events run).
    TTreeNode* parentNode = NEWizardTree->Selected();
    // The selected node is reused only while it still carries the parent id; otherwise the tree is
    // searched. If neither finds it, no node is added.
    if (NodeNEId(parentNode) != parentId)
        parentNode = FindNENode(NEWizardTree, parentId);
    if (parentNode) {
        NEWizardTree->AddChild(parentNode, QString::fromStdString(request.Name),
                               TNENode{request.Name, made.NEId, parentId});
        parentNode->Expand(false);
    }
    // Other trees showing the parent are refreshed, given this wizard's tree index.
    RefreshTreesShowingNE(views_, parentId, treeIndex_);

    // The Create page summary: the NE's name, the cabinet chosen on page 0 and how many tiles were
    // made.
    Memo1->clear();
    Memo1->appendPlainText(QString::fromStdString("Created Knowledge Element: " + request.Name));
    Memo1->appendPlainText("in Cabinet: " + ChosenCabinetName());
    Memo1->appendPlainText(QString::number(made.CreatedCount()) + " Tiles generated from Files");
    return true;
}

}  // namespace wizards
