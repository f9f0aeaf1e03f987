/*
 * Adds picture and link entries to a shared item popup and runs them against whichever item list
 * the popup's Tag points at: Tag 2 means the bench's model and selected bench row, and any other
 * value means the desk page's. Before the popup shows, UpdateEntries enables the entries for the
 * current row and stores that item's desk id in four picture actions. Their click handlers read
 * the stored id back rather than the row. Each handler hands the work to a store function and
 * passes the rows it returns to Select, which highlights them in the same view.
 */
#include "desktop/ui/views/ItemPictureCommands.h"

#include <QAction>
#include <QMenu>


#include "desktop/components/KelvoDeskImage.h"
#include "desktop/store/DeskItemModel.h"
#include "desktop/store/DeskItems.h"
#include "desktop/store/Desktop.h"
#include "desktop/store/ItemPictures.h"
#include "desktop/store/PreviewPictures.h"
#include "desktop/ui/views/BenchView.h"
#include "desktop/ui/views/PreviewImageMenus.h"
#include "desktop/ui/views/DeskPageView.h"
#include "platform/paths/Paths.h"

TItemPictureCommands::TItemPictureCommands(TDesktop& desk, QMenu& mapFilePopup, TDeskPageView& page,
                                           TBenchView& bench, Tclipselection& clipDialog, QObject* parent)
    : QObject(parent), desk_(desk), popup_(mapFilePopup), page_(page), bench_(bench), clipDialog_(clipDialog)
{
    setObjectName("ItemPictureCommands");
    // Each entry gets an object name, a caption and a member slot on its triggered signal; the
    // action is returned so the public fields can hold it.
    const auto add = [this](QMenu* menu, const char* name, const char* caption, void (TItemPictureCommands::*click)()) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(name);
        connect(action, &QAction::triggered, this, click);
        return action;
    };
    // These two go straight on the popup, ahead of the submenu added below.
    RefreshImage1 = add(&popup_, "RefreshImage1", "Refresh Image", &TItemPictureCommands::RefreshImage1Click);
    ChangeThisLink1 = add(&popup_, "ChangeThisLink1", "Change this Link", &TItemPictureCommands::ChangeThisLink1Click);
    clipboard_ = new TClipboardPreview(desk_, this);
    // The submenu's entry names end in 2; help is wired inside AddPreviewImageMenu, so only the
    // clipboard item and Clear are connected here.
    const TPreviewImageMenu menu = AddPreviewImageMenu(popup_, "RemovetheThumbnailpreview1", 2, *clipboard_);
    RemovetheThumbnailpreview1 = menu.Menu;
    NoImageAvailable2 = menu.NoImageAvailable;
    HelponSettingImages2 = menu.HelponSettingImages;
    ClearCurrentImage2 = menu.ClearCurrentImage;
    connect(NoImageAvailable2, &QAction::triggered, this, &TItemPictureCommands::NoImageAvailable2Click);
    connect(ClearCurrentImage2, &QAction::triggered, this, &TItemPictureCommands::ClearCurrentImage2Click);
    // Added after the clipboard item and the help and Clear entries, so these two come last in the
    // submenu.
    Usetheimage1 = add(RemovetheThumbnailpreview1, "Usetheimage1", "Use the Image", &TItemPictureCommands::Usetheimage1Click);
    SelectaPreviewImage1 = add(RemovetheThumbnailpreview1, "SelectaPreviewImage1", "Select a Preview Image",
                               &TItemPictureCommands::SelectaPreviewImage1Click);
    // Refreshing on aboutToShow fixes each action's desk id before the user can click one.
    connect(&popup_, &QMenu::aboutToShow, this, &TItemPictureCommands::UpdateEntries);
}

bool TItemPictureCommands::OnBench() const { return popup_.property("Tag").toInt() == 2; }

TDeskItemModel& TItemPictureCommands::Items() const { return OnBench() ? bench_.Model() : page_.Model(); }

TDeskItemsView& TItemPictureCommands::View() const
{
    if (OnBench())
        return bench_;
    return page_;
}

// May be out of range for the model, so callers check IsRow.
int TItemPictureCommands::Row() const { return OnBench() ? bench_.SelectedBenchRow : page_.SelectedDeskRow; }

void TItemPictureCommands::UpdateEntries()
{
    const TDeskItemModel& items = Items();
    const int row = Row();
    const bool known = items.IsRow(row);
    // With no valid row a default item stands in, and every picture action gets id 0.
    const TDeskItem item = known ? items.Item(row) : TDeskItem{};
    ChangeThisLink1->setEnabled(known && item.Kind == dkFile);
    for (QAction* action : {Usetheimage1, SelectaPreviewImage1, static_cast<QAction*>(NoImageAvailable2), ClearCurrentImage2})
        action->setData(known ? item.DeskId : 0);
    // Use the Image is enabled only for a target that IsItemPictureFile accepts, and only then
    // does its caption add the file name.
    const bool picture = known && IsItemPictureFile(item.Location);
    Usetheimage1->setEnabled(picture);
    Usetheimage1->setText(picture ? QString::fromStdString("Use the Image: " + platform::paths::FileName(item.Location))
                                  : QString("Use the Image"));
    SelectaPreviewImage1->setEnabled(known);
    NoImageAvailable2->setEnabled(known);
    ClearCurrentImage2->setEnabled(known);
    RefreshImage1->setEnabled(known);
}

void TItemPictureCommands::Select(const std::vector<int>& rows)
{
    if (OnBench()) {
        bench_.SelectRows(rows);
        return;
    }
    // On the page each returned row's control is marked selected with style 1 and repainted; rows
    // without a control are skipped, and earlier selections are not cleared.
    for (int row : rows)
        if (auto* control = page_.Control(row)) {
            control->SetSelected(true);
            control->SetSelectedStyle(1);
            control->update();
        }
}

void TItemPictureCommands::RefreshImage1Click() { Select(RefreshDeskItemImages(desk_, Items(), Row(), 0)); }

void TItemPictureCommands::ChangeThisLink1Click()
{
    const int row = Row();
    if (!Items().IsRow(row))
        return;
    // The row is selected only when the change succeeded, the row still exists afterwards, and it
    // is not a file item whose location no longer exists.
    if (ChangeDeskItemLink(desk_, Items(), row, std::to_string(Items().Item(row).Kind)) && Items().IsRow(row)
        && !(Items().Item(row).Kind == dkFile && !platform::paths::FileExists(Items().Item(row).Location)))
        Select({row});
}

void TItemPictureCommands::Usetheimage1Click()
{
    // Uses the desk id stored when the menu opened, not the current row.
    Select(SetDeskItemImageFromTarget(desk_, Usetheimage1->data().toInt(), Items()));
}

void TItemPictureCommands::SelectaPreviewImage1Click()
{
    Select(ChooseDeskItemImage(desk_, SelectaPreviewImage1->data().toInt(), Items(), SelectPreviewFolder));
}

void TItemPictureCommands::NoImageAvailable2Click()
{
    // Picture() reads the clipboard again if it changed since the submenu opened, and waits for
    // the working files to be written.
    const QImage picture = clipboard_->Picture();
    if (picture.isNull())
        return;
    // A marked part replaces the working bitmap; without one the squared
    // picture the submenu wrote is used.
    const std::string file = ClipboardBitmapFile(desk_);
    ClipboardImageToFile(clipDialog_, picture, file, true);
    // Returns when neither the crop dialog nor the submenu left a file there.
    if (!platform::paths::FileExists(file))
        return;
    Select(SetDeskItemPictureFromFile(desk_, NoImageAvailable2->data().toInt(), Items(), file));
}

void TItemPictureCommands::ClearCurrentImage2Click()
{
    Select(ClearDeskItemPicture(desk_, ClearCurrentImage2->data().toInt(), Items()));
}
