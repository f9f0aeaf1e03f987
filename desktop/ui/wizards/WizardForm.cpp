/*
 * Base of the wizards that go from a cabinet to a location. It has a step list on the left, a
 * stack of pages on the right, and Cancel, Previous and Next below. The constructor adds page 0,
 * the cabinet list, and page 1, the NE tree; subclasses add further pages through AddPage and
 * AddCreatePage. showEvent runs FormShow, which resets steps and buttons and fills the cabinet
 * list before the subclass's PrepareShow. ButtonNextClick fills the tree from the chosen cabinet
 * on page 0 and asks NextFrom on later pages, moving on only when it agrees. PageEntered follows
 * every move, and page numbers double as step numbers.
 */
#include "desktop/ui/wizards/WizardForm.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <optional>

#include "desktop/components/KelvoTreeView.h"
#include "desktop/store/Desktop.h"
#include "desktop/store/GridFunctions.h"
#include "desktop/store/NERows.h"
#include "desktop/ui/trees/Cabinets.h"
#include "desktop/store/NERecords.h"
#include "desktop/ui/trees/NECommands.h"
#include "desktop/ui/trees/NETrees.h"
#include "platform/vcl/Dialogs.h"

using desktop::components::TKelvoTreeView;
using desktop::components::TTreeNode;

namespace wizards {

namespace {

// Both roles are Qt::UserRole, but they sit on different items: steps of the step tree and rows of
// the cabinet list.
constexpr int kStateRole = Qt::UserRole;
constexpr int kCabinetIdRole = Qt::UserRole;
// The NE map view that "Open the NE and Close" shows.
constexpr int kNEMapView = 10;

constexpr int kStatePictureSize = 16;

// The state pictures of the step list: an arrow for the current step, a tick for a step done.
QIcon StatePicture(int state)
{
    // States other than current and done draw nothing, though SetStepState gives steps ahead no
    // icon at all.
    QPixmap picture(kStatePictureSize, kStatePictureSize);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    if (state == kStepCurrent) {
        QPainterPath arrow;
        arrow.moveTo(4, 3);
        arrow.lineTo(13, 8);
        arrow.lineTo(4, 13);
        arrow.closeSubpath();
        p.fillPath(arrow, QColor(0x1F, 0x4E, 0xA8));
    } else if (state == kStepDone) {
        p.setPen(QPen(QColor(0x1E, 0x8A, 0x3C), 2.5));
        p.drawPolyline(QPolygonF({QPointF(3, 8.5), QPointF(6.5, 12), QPointF(13, 4)}));
    }
    return QIcon(picture);
}

// Case-insensitive order of a sorted list box; equal texts keep their order.
bool SortsBefore(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; }

}  // namespace

TWizardForm::TWizardForm(TDesktop& desk, TDeskViews& views, const QString& caption,
                         const std::vector<TWizardStep>& steps, int treeIndex, const char* treeName, QWidget* parent)
    : QDialog(parent, Qt::Tool), desk_(desk), views_(views), treeIndex_(treeIndex)
{
    setWindowTitle(caption);
    setSizeGripEnabled(true);
    resize(620, 420);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 0);
    auto* body = new QHBoxLayout;
    TreeView1 = new QTreeWidget(this);
    TreeView1->setObjectName("TreeView1");
    TreeView1->setHeaderHidden(true);
    TreeView1->setRootIsDecorated(false);
    TreeView1->setSelectionMode(QAbstractItemView::NoSelection);
    TreeView1->setFocusPolicy(Qt::NoFocus);
    TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Steps cannot be collapsed; FormShow expands them all.
    TreeView1->setItemsExpandable(false);
    QTreeWidgetItem* top = nullptr;
    // The list is 220 pixels, or as wide as its longest step in the user's
    // font: the step's indent, its state picture and its text with the
    // item's margins, inside the list's frame.
    const QFontMetrics metrics(TreeView1->font());
    // The style's focus margin on one side of an item, plus one.
    const int margin = TreeView1->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, TreeView1) + 1;
    int stepsWidth = 0;
    for (const TWizardStep& step : steps) {
        // A child step hangs under the last top-level step; a child with no top step before it
        // becomes a top step.
        const bool child = step.child && top;
        auto* item = child ? new QTreeWidgetItem(top) : new QTreeWidgetItem(TreeView1);
        item->setText(0, step.text);
        // Every step starts ahead; FormShow sets the states again on each show.
        item->setData(0, kStateRole, kStepAhead);
        if (!step.child)
            top = item;
        const int indent = child ? TreeView1->indentation() : 0;
        // For example, a child step with indentation 20, margin 3 and text 150 pixels wide needs
        // 20 + 16 + 12 + 150 = 198.
        stepsWidth = std::max(stepsWidth, indent + kStatePictureSize + 4 * margin + metrics.horizontalAdvance(step.text));
    }
    TreeView1->setIconSize(QSize(kStatePictureSize, kStatePictureSize));
    // With a frame width of 1, 198 + 2 = 200 stays below 220, so that list is 220 wide.
    TreeView1->setFixedWidth(std::max(220, stepsWidth + 2 * TreeView1->frameWidth()));
    body->addWidget(TreeView1);
    Notebook1 = new QStackedWidget(this);
    Notebook1->setObjectName("Notebook1");
    body->addWidget(Notebook1, 1);
    layout->addLayout(body, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    ButtonCancel = new QPushButton("Cancel", this);
    ButtonCancel->setObjectName("ButtonCancel");
    ButtonPrevious = new QPushButton("Previous", this);
    ButtonPrevious->setObjectName("ButtonPrevious");
    ButtonNext = new QPushButton("Next", this);
    ButtonNext->setObjectName("ButtonNext");
    for (QPushButton* button : {ButtonCancel, ButtonPrevious, ButtonNext}) {
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName("StatusBar1");
    StatusBar1->setSizeGripEnabled(false);
    layout->addWidget(StatusBar1);

    connect(ButtonCancel, &QPushButton::clicked, this, &TWizardForm::ButtonCancelClick);
    connect(ButtonPrevious, &QPushButton::clicked, this, &TWizardForm::ButtonPreviousClick);
    connect(ButtonNext, &QPushButton::clicked, this, &TWizardForm::ButtonNextClick);

    // Pages 0 and 1 always exist; subclass pages follow from index 2.
    Notebook1->addWidget(BuildCabinetPage());
    Notebook1->addWidget(BuildTreePage(treeName));
}

QWidget* TWizardForm::AddPage(const char* caption)
{
    // Made without a parent; addWidget puts the page in the stack.
    auto* page = new QWidget;
    page->setObjectName(caption);
    Notebook1->addWidget(page);
    return page;
}

QWidget* TWizardForm::BuildCabinetPage()
{
    auto* page = new QWidget;
    page->setObjectName("ChooseCab");
    auto* layout = new QVBoxLayout(page);
    CabCheckList = new QListWidget(page);
    CabCheckList->setObjectName("CabCheckList");
    CabCheckList->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(CabCheckList, 1);
    BitBtn1 = new QPushButton("New", page);
    BitBtn1->setObjectName("BitBtn1");
    BitBtn1->setToolTip("Create a new Category (Cabinet)");
    BitBtn1->setAutoDefault(false);
    layout->addWidget(BitBtn1, 0, Qt::AlignLeft);
    connect(BitBtn1, &QPushButton::clicked, this, &TWizardForm::BitBtn1Click);
    // Each selection change re-checks Next on the cabinet page.
    connect(CabCheckList, &QListWidget::itemSelectionChanged, this, &TWizardForm::UpdateNextOnCabinetPage);
    return page;
}

QWidget* TWizardForm::BuildTreePage(const char* treeName)
{
    auto* page = new QWidget;
    page->setObjectName("ChooseLoc");
    auto* layout = new QVBoxLayout(page);
    WizardTree = new TKelvoTreeView(page);
    WizardTree->setObjectName(treeName);
    layout->addWidget(WizardTree, 1);
    TreeHint = new QLabel("Right click to Add / Modify or Delete", page);
    TreeHint->setObjectName("TreeHint");
    layout->addWidget(TreeHint);

    // A press records the tree for the NE menu and selects the node under the
    // mouse; a right-click pops the NE menu up while the tree shows an NE.
    WizardTree->viewport()->installEventFilter(this);
    WizardTree->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(WizardTree, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        // No popup while the tree shows no NE.
        if (WizardTree->NE_Id() == 0)
            return;
        // The right-click also selects the node under it, so the menu acts on that node.
        WizardTreeMouseDown(pos);
        if (Calls.PopupNETree)
            Calls.PopupNETree(WizardTree, WizardTree->viewport()->mapToGlobal(pos));
    });
    WizardTree->SetReadOnly(false);
    // Any node but the first, Item(0), may have its label edited.
    WizardTree->OnEditing = [this](TTreeNode* node) { return WizardTreeEditing(node); };
    connect(WizardTree, &TKelvoTreeView::OnEdited, this,
            [this](TTreeNode* node, const QString& text) { WizardTreeEdited(node, text); });
    return page;
}

void TWizardForm::AddCreatePage()
{
    QWidget* page = AddPage("Create");
    auto* layout = new QVBoxLayout(page);
    Memo1 = new QPlainTextEdit(page);
    Memo1->setObjectName("Memo1");
    Memo1->setReadOnly(true);
    layout->addWidget(Memo1, 1);
    auto* buttons = new QHBoxLayout;
    BitBtn5 = new QPushButton("Open the NE and Close", page);
    BitBtn5->setObjectName("BitBtn5");
    BitBtn7 = new QPushButton("Close", page);
    BitBtn7->setObjectName("BitBtn7");
    for (QPushButton* button : {BitBtn5, BitBtn7}) {
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    buttons->addStretch();
    layout->addLayout(buttons);
    connect(BitBtn5, &QPushButton::clicked, this, &TWizardForm::BitBtn5Click);
    connect(BitBtn7, &QPushButton::clicked, this, &TWizardForm::BitBtn7Click);
}

int TWizardForm::Execute() { return exec(); }

void TWizardForm::showEvent(QShowEvent* event)
{
    // FormShow runs before the base event, so pages and lists are reset before the window appears.
    // The centring below applies only to shows the program asked for, not to spontaneous ones from
    // the window system.
    FormShow();
    // Centred on the main window.
    if (const QWidget* owner = parentWidget(); owner && !event->spontaneous())
        move(owner->geometry().center() - rect().center());
    QDialog::showEvent(event);
}

void TWizardForm::FormShow()
{
    TreeView1->expandAll();
    for (int step = 0; step < StepCount(); ++step)
        SetStepState(step, step == 0 ? kStepCurrent : kStepAhead);
    Notebook1->setCurrentIndex(0);
    ButtonPrevious->setEnabled(false);
    ButtonCancel->setEnabled(true);
    ButtonNext->setText("Next");
    FillCabinetList();
    // Called again for an empty list, where no selection change fires and Next has to go off.
    UpdateNextOnCabinetPage();
    // The subclass hook runs last, so it may override the defaults above.
    PrepareShow();
}

void TWizardForm::FillCabinetList()
{
    CabCheckList->clear();
    // Names and ids are parallel lists; only the pairs both lists have are listed.
    const size_t count = std::min(desk_.CabinetNames.size(), desk_.CabinetIds.size());
    for (size_t i = 0; i < count; ++i)
        AddCabinetItem(desk_.CabinetNames[i], std::atoi(desk_.CabinetIds[i].c_str()));
    QListWidgetItem* chosen = nullptr;
    // The first row whose trimmed text is kMyKnowledgeElements is preselected, or else the first
    // row.
    for (int row = 0; row < CabCheckList->count() && !chosen; ++row)
        if (CabCheckList->item(row)->text().trimmed() == kMyKnowledgeElements)
            chosen = CabCheckList->item(row);
    if (!chosen && CabCheckList->count() > 0)
        chosen = CabCheckList->item(0);
    if (chosen)
        CabCheckList->setCurrentItem(chosen);
}

QListWidgetItem* TWizardForm::AddCabinetItem(const std::string& name, int id)
{
    const QString text = QString::fromStdString(name);
    int row = 0;
    // Insertion sort: the new item goes after every item it does not sort before, so it lands
    // after equal texts. Adding b to a, c stops at c and inserts at row 1.
    while (row < CabCheckList->count() && !SortsBefore(text, CabCheckList->item(row)->text()))
        ++row;
    auto* item = new QListWidgetItem(text);
    item->setData(kCabinetIdRole, id);
    CabCheckList->insertItem(row, item);
    return item;
}

void TWizardForm::UpdateNextOnCabinetPage()
{
    if (PageIndex() == 0)
        ButtonNext->setEnabled(ChosenCabinet() != 0);
}

int TWizardForm::ChosenCabinet() const
{
    const QList<QListWidgetItem*> chosen = CabCheckList->selectedItems();
    // 0 when nothing is selected.
    return chosen.isEmpty() ? 0 : chosen.front()->data(kCabinetIdRole).toInt();
}

QString TWizardForm::ChosenCabinetName() const
{
    const QList<QListWidgetItem*> chosen = CabCheckList->selectedItems();
    return chosen.isEmpty() ? QString() : chosen.front()->text();
}

QListWidgetItem* TWizardForm::CabinetItem(int cabinetId) const
{
    for (int row = 0; row < CabCheckList->count(); ++row)
        if (CabCheckList->item(row)->data(kCabinetIdRole).toInt() == cabinetId)
            return CabCheckList->item(row);
    return nullptr;
}

int TWizardForm::PageIndex() const { return Notebook1->currentIndex(); }

// With four pages, the last is page 3.
bool TWizardForm::IsLastPage(int page) const { return page == Notebook1->count() - 1; }

int TWizardForm::StepCount() const
{
    int count = 0;
    // The iterator visits children too, in preorder, so step numbers run through nested steps.
    for (QTreeWidgetItemIterator it(TreeView1); *it; ++it)
        ++count;
    return count;
}

QTreeWidgetItem* TWizardForm::Step(int step) const
{
    int index = 0;
    for (QTreeWidgetItemIterator it(TreeView1); *it; ++it, ++index)
        if (index == step)
            return *it;
    return nullptr;
}

int TWizardForm::StepState(int step) const
{
    const QTreeWidgetItem* item = Step(step);
    // A missing step reads as ahead.
    return item ? item->data(0, kStateRole).toInt() : kStepAhead;
}

void TWizardForm::SetStepState(int step, int state)
{
    QTreeWidgetItem* item = Step(step);
    if (!item)
        return;
    item->setData(0, kStateRole, state);
    // Steps ahead lose their picture.
    item->setIcon(0, state == kStepAhead ? QIcon() : StatePicture(state));
}

void TWizardForm::ButtonNextClick()
{
    const int page = PageIndex();
    if (page == 0) {
        // The cabinet of the chosen item, by the id the item carries.
        const int cabinet = ChosenCabinet();
        // The page needs no NextFrom; the chosen cabinet's tree is loaded into this wizard's tree,
        // treeIndex_.
        if (cabinet == 0)
            return;
        FillNETree(views_, desk_.SettingVars.Cabinet_Last, treeIndex_, cabinet, cabinet, true);
    } else if (!NextFrom(page)) {
        return;
    }
    // The page left is done and the page entered current, with page numbers used as step numbers.
    SetStepState(page, kStepDone);
    Notebook1->setCurrentIndex(page + 1);
    SetStepState(page + 1, kStepCurrent);
    ButtonPrevious->setEnabled(true);
    ButtonNext->setEnabled(!IsLastPage(page + 1));
    // On the last page, only that page's own buttons can close the wizard.
    if (IsLastPage(page + 1)) {
        ButtonPrevious->setEnabled(false);
        ButtonCancel->setEnabled(false);
    }
    PageEntered(page + 1);
}

void TWizardForm::ButtonPreviousClick()
{
    const int page = PageIndex();
    if (page == 0)
        return;
    // Going back marks the page left as ahead again, not done.
    SetStepState(page, kStepAhead);
    Notebook1->setCurrentIndex(page - 1);
    SetStepState(page - 1, kStepCurrent);
    ButtonPrevious->setEnabled(page - 1 > 0);
    ButtonCancel->setEnabled(true);
    // Next is enabled here, then narrowed on page 0 to whether a cabinet is chosen.
    ButtonNext->setEnabled(true);
    UpdateNextOnCabinetPage();
    PageEntered(page - 1);
}

void TWizardForm::ButtonCancelClick() { reject(); }

void TWizardForm::BitBtn1Click()
{
    const std::optional<std::string> name = platform::vcl::InputBox("New Cabinet Name", "Cabinet Name", "");
    // A cancelled box or a blank name makes nothing.
    if (!name || IsBlank(*name))
        return;
    int id = 0;
    try {
        // A cabinet is made as an NE at level 0 with parent 0; on an exception, the list is left
        // as it was.
        id = CreateNE(desk_, *name, 0, 0);
    } catch (const std::exception& e) {
        platform::vcl::ShowMessage("The cabinet " + *name + " could not be created.\r" + e.what());
        return;
    }
    // The new cabinet is the one chosen, even where another has its name.
    CabCheckList->clearSelection();
    // Inserted in sorted position, then made current.
    CabCheckList->setCurrentItem(AddCabinetItem(*name, id));
}

void TWizardForm::BitBtn5Click()
{
    // Marks the Create step done before the view switches.
    SetStepState(PageIndex(), kStepDone);
    if (Calls.SwitchView)
        Calls.SwitchView(kNEMapView);
    ShowNotImplemented();
    accept();
}

void TWizardForm::BitBtn7Click() { accept(); }

bool TWizardForm::eventFilter(QObject* watched, QEvent* event)
{
    // Presses reach WizardTreeMouseDown before the tree handles them; the event is still passed
    // on, not eaten.
    if (watched == WizardTree->viewport() && event->type() == QEvent::MouseButtonPress)
        WizardTreeMouseDown(static_cast<QMouseEvent*>(event)->position().toPoint());
    return QDialog::eventFilter(watched, event);
}

void TWizardForm::WizardTreeMouseDown(const QPoint& at)
{
    if (Calls.TreePressed)
        Calls.TreePressed(WizardTree);
    // A press on empty space keeps the current selection.
    if (auto* node = static_cast<TTreeNode*>(WizardTree->itemAt(at)))
        WizardTree->SetSelected(node);
}

bool TWizardForm::WizardTreeEditing(TTreeNode* node) const { return node && node != WizardTree->Item(0); }

void TWizardForm::WizardTreeEdited(TTreeNode* node, const QString& text)
{
    const std::string name = text.trimmed().toStdString();
    TNENode* ne = NodeNE(node);
    // A blank name, or a node without an NE, changes nothing.
    if (name.empty() || !ne)
        return;
    // RenameTreeNE gets the tree, not the node, so the edited node is reported and selected first.
    if (Calls.TreePressed)
        Calls.TreePressed(WizardTree);
    WizardTree->SetSelected(node);
    RenameTreeNE(desk_, WizardTree, name);
    // The node shows the name the NE has now (a locked NE keeps its own).
    if (const std::optional<TNERow> row = LocateNERow(desk_, ne->ID)) {
        ne->name = row->name;
        node->SetText(QString::fromStdString(row->name));
    }
}

int TWizardForm::SelectedTreeNE()
{
    // 0 when no node, or a node without an NE, is selected. The message is shown here, so callers
    // only need to return.
    const int id = NodeNEId(WizardTree->Selected());
    if (id == 0)
        platform::vcl::ShowMessage("Select a Knowledge Element first");
    return id;
}

}  // namespace wizards
