/*
 * Builds the Settings dialog's three tab pages (desktop, cabinets, spill) in code, and moves
 * values between its controls and a TSettingValues record. FillFrom sets the controls from the
 * record and WriteInto reads them back, both by position: each combo box and radio group answers
 * with its item index, and the snap list turns into pixels through kSnapSteps. Each tab-location
 * group is tied to its tab-style group. The constructor connects the location group's idClicked to
 * a click handler, which forces Tabs and disables the style box unless Top is chosen, and FillFrom
 * calls the same handlers itself.
 */
#include "desktop/ui/SettingsForm.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <iterator>

#include "desktop/store/Settings.h"

namespace {

// The snap-to-grid steps of the list, by item.
constexpr int kSnapSteps[] = {0, 12, 24, 48, 96};

// Makes a combo box that can be found by its object name, with the items in order so that item i
// is current index i.
QComboBox* List(QWidget* parent, const QString& name, const QStringList& items)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->addItems(items);
    return combo;
}

// Gives nine items, so a depth list's index is its number of levels and index 0 is All; for
// example, index 3 reads "3 Levels".
QStringList DepthItems()
{
    QStringList items{"All", "1 Level"};
    for (int i = 2; i <= 8; ++i)
        items << QString("%1 Levels").arg(i);
    return items;
}

}  // namespace

TSettingsForm::TSettingsForm(QWidget* parent) : QDialog(parent)
{
    setObjectName("SettingsForm");
    setWindowTitle("Settings");
    // The tab order set below (Desktop 0, Kelvo Cabinets 1, Spill 2) is what ShowPageOfView's
    // indexes refer to.
    SettingPages = new QTabWidget(this);
    SettingPages->setObjectName("SettingPages");

    // "Desktop"
    auto* desktop = new QWidget;
    // The page has no parent until addTab below takes it into the tab widget. Its layout must
    // exist before RadioGroup runs, because RadioGroup adds its box to page->layout().
    auto* dl = new QVBoxLayout(desktop);
    OpenFolder = new QCheckBox("Open Windows folders showing the folders toolbar", desktop);
    OpenFolder->setObjectName("OpenFolder");
    dl->addWidget(OpenFolder);
    // Both pages use the same four locations, so index 0 means Top on each, which is what the
    // click handlers test.
    const QStringList locations{"Top", "Left", "Bottom", "Right"};
    DesktopTabLocation = RadioGroup(desktop, "Tab Page Location", locations, "DesktopTabLocation", nullptr);
    // Only the style groups hand back their box, because the click handlers enable and disable it;
    // the location boxes are not kept.
    DesktopTabStyle = RadioGroup(desktop, "Tab Page Style", {"Tabs", "Buttons"}, "DesktopTabStyle", &DesktopTabStyleBox);
    CascadeDragnDrop = new QCheckBox("Cascade files and folders when dragging in files from Windows", desktop);
    CascadeDragnDrop->setObjectName("CascadeDragnDrop");
    dl->addWidget(CascadeDragnDrop);
    auto* desktopForm = new QFormLayout;
    // The five items match kSnapSteps by position: item 2, "24 pixels", is step 24.
    SnapSize = List(desktop, "SnapSize",
                    {"None", "12 pixels (small box)", "24 pixels (4x4 boxes)", "48 pixels (one quadrant)",
                     "96 pixels (entire box)"});
    desktopForm->addRow("Snap to Grid", SnapSize);
    // Item 0 is On: WriteInto stores index 0 as true, and FillFrom maps true back to 0.
    ConnPoints = List(desktop, "ConnPoints", {"On", "Off"});
    desktopForm->addRow("Connection Points", ConnPoints);
    dl->addLayout(desktopForm);
    ShowImages = new QCheckBox("Show image instead of Icon when possible", desktop);
    ShowImages->setObjectName("ShowImages");
    dl->addWidget(ShowImages);
    dl->addStretch();
    SettingPages->addTab(desktop, "Desktop");

    // "Kelvo Cabinets"
    auto* cabinets = new QWidget;
    auto* cl = new QVBoxLayout(cabinets);
    CabinetTabLocation = RadioGroup(cabinets, "Tab Page Location", locations, "CabinetTabLocation", nullptr);
    CabinetTabStyle = RadioGroup(cabinets, "Tab Page Style", {"Tabs", "Buttons"}, "CabinetTabStyle", &CabinetTabStyleBox);
    auto* cabinetForm = new QFormLayout;
    CabDepth = List(cabinets, "CabDepth", DepthItems());
    cabinetForm->addRow("Cabinet Depth", CabDepth);
    CabConfigDepth = List(cabinets, "CabConfigDepth", DepthItems());
    cabinetForm->addRow("Cabinet Configuration Depth", CabConfigDepth);
    cl->addLayout(cabinetForm);
    cl->addStretch();
    SettingPages->addTab(cabinets, "Kelvo Cabinets");

    // "Spill"
    auto* spill = new QWidget;
    auto* sl = new QVBoxLayout(spill);
    auto* frames = new QGroupBox("Video Frame Selector", spill);
    auto* fl = new QVBoxLayout(frames);
    for (const char* line : {"How many frames would", "you like to load?", "Most videos are 30 frames per second"})
        fl->addWidget(new QLabel(line, frames));
    QStringList frameItems;
    // Makes six items, 30 to 180 in steps of 30. SpillVideoDepth stores the index, so 2 means 90
    // frames.
    for (int n = 30; n <= 180; n += 30)
        frameItems << QString("%1 frames").arg(n);
    VideoPreviewDepth = List(frames, "VideoPreviewDepth", frameItems);
    fl->addWidget(VideoPreviewDepth);
    sl->addWidget(frames);
    auto* spillForm = new QFormLayout;
    SpillConfigDepth = List(spill, "SpillConfigDepth", DepthItems());
    spillForm->addRow("Spill Configuration Depth", SpillConfigDepth);
    sl->addLayout(spillForm);
    sl->addStretch();
    SettingPages->addTab(spill, "Spill");

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName("OK");
    buttons->button(QDialogButtonBox::Cancel)->setObjectName("Cancel");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(SettingPages);
    layout->addWidget(buttons);

    // idClicked fires only when the user clicks, not when setChecked is called, which is why
    // FillFrom runs these handlers itself.
    connect(DesktopTabLocation, &QButtonGroup::idClicked, this, [this] { DesktopTabLocationClick(); });
    connect(CabinetTabLocation, &QButtonGroup::idClicked, this, [this] { CabinetTabLocationClick(); });
}

// Lays the items out in a row inside a titled group box, which is added to the page's layout. Each
// button gets its position as its id, so checkedId is the item index. The box and the group both
// take the given name. Button 0 starts checked, so items must not be empty, or button(0) is null.
QButtonGroup* TSettingsForm::RadioGroup(QWidget* page, const QString& title, const QStringList& items,
                                         const QString& name, QGroupBox** boxOut)
{
    auto* box = new QGroupBox(title, page);
    box->setObjectName(name);
    auto* layout = new QHBoxLayout(box);
    auto* group = new QButtonGroup(box);
    group->setObjectName(name);
    for (int i = 0; i < items.size(); ++i) {
        auto* button = new QRadioButton(items[i], box);
        layout->addWidget(button);
        group->addButton(button, i);
    }
    group->button(0)->setChecked(true);
    page->layout()->addWidget(box);
    if (boxOut)
        *boxOut = box;
    return group;
}

// Returns the id given in RadioGroup, which is the item index, or -1 when no button is checked.
int TSettingsForm::ItemIndex(const QButtonGroup* group) { return group->checkedId(); }

// An index with no button, such as -1 or one past the last item, leaves the group unchanged.
void TSettingsForm::SetItemIndex(QButtonGroup* group, int index)
{
    if (QAbstractButton* button = group->button(index))
        button->setChecked(true);
}

// With location 0 (Top), the style box is enabled and the style is kept. Any other location checks
// Tabs (index 0) before disabling the box, so WriteInto then stores style 0.
void TSettingsForm::DesktopTabLocationClick()
{
    // Buttons are only possible with the tabs at the top.
    const bool top = ItemIndex(DesktopTabLocation) == 0;
    if (!top)
        SetItemIndex(DesktopTabStyle, 0);
    DesktopTabStyleBox->setEnabled(top);
}

// Applies the same rule as DesktopTabLocationClick to the cabinet page's groups.
void TSettingsForm::CabinetTabLocationClick()
{
    const bool top = ItemIndex(CabinetTabLocation) == 0;
    if (!top)
        SetItemIndex(CabinetTabStyle, 0);
    CabinetTabStyleBox->setEnabled(top);
}

// Maps a notebook page number to a tab index in the constructor's addTab order; for example,
// notebook page 8 opens tab 2, Spill.
void TSettingsForm::ShowPageOfView(int notebookPage)
{
    switch (notebookPage) {
    case 0: SettingPages->setCurrentIndex(0); break;
    case 2: SettingPages->setCurrentIndex(1); break;
    case 8: SettingPages->setCurrentIndex(2); break;
    default: break;
    }
}

// Order matters here: each location is set and its handler run before its style is set.
void TSettingsForm::FillFrom(const TSettingValues& v)
{
    // The check boxes show the inverted options as on or off.
    OpenFolder->setChecked(v.HideFolder);
    CascadeDragnDrop->setChecked(v.CascadeDrop);
    ShowImages->setChecked(v.ShowImages);
    // Setting a location runs its click, as choosing it in the dialog does.
    SetItemIndex(DesktopTabLocation, v.Desktop_Location);
    DesktopTabLocationClick();
    SetItemIndex(DesktopTabStyle, v.Desktop_Style);
    SetItemIndex(CabinetTabLocation, v.Cabinet_Location);
    CabinetTabLocationClick();
    SetItemIndex(CabinetTabStyle, v.Cabinet_Style);
    // Searches kSnapSteps for the stored pixel step and selects its position; for example, step 48
    // selects item 3.
    for (int i = 0; i < static_cast<int>(std::size(kSnapSteps)); ++i)
        if (kSnapSteps[i] == v.SnapStep)
            SnapSize->setCurrentIndex(i);
    ConnPoints->setCurrentIndex(v.ConnectionPoints ? 0 : 1);
    // The cabinet depth list is put on item 0, All.
    CabDepth->setCurrentIndex(0);
    VideoPreviewDepth->setCurrentIndex(v.SpillVideoDepth);
}

// Reads each control back into the record by item index. Only the snap and frame lists are guarded
// against index -1 (no current item), since -1 would index kSnapSteps out of range; when the guard
// fails, the record keeps its value.
void TSettingsForm::WriteInto(TSettingValues& v) const
{
    v.Desktop_Location = ItemIndex(DesktopTabLocation);
    v.Desktop_Style = ItemIndex(DesktopTabStyle);
    v.Cabinet_Location = ItemIndex(CabinetTabLocation);
    v.Cabinet_Style = ItemIndex(CabinetTabStyle);
    if (SnapSize->currentIndex() >= 0)
        v.SnapStep = kSnapSteps[SnapSize->currentIndex()];
    v.ConnectionPoints = ConnPoints->currentIndex() == 0;
    if (VideoPreviewDepth->currentIndex() >= 0)
        v.SpillVideoDepth = VideoPreviewDepth->currentIndex();
    // OpenFolder's checked state goes back into HideFolder directly, the same mapping FillFrom
    // uses.
    v.HideFolder = OpenFolder->isChecked();
    v.CascadeDrop = CascadeDragnDrop->isChecked();
    v.ShowImages = ShowImages->isChecked();
}
