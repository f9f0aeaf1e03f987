#include "desktop/store/DeskMenus.h"

#include <QAction>
#include <QMenu>
#include <QTabBar>

#include "desktop/components/pictures/Pictures.h"
#include "desktop/store/DataModule_Cabinets.h"
#include "desktop/store/FileTypes.h"
#include "desktop/store/TileRecords.h"

namespace {

constexpr const char* kImageIndex = "ImageIndex";
constexpr int kDesktopPagePicture = 44;
constexpr int kCurrentDesktopPagePicture = 45;
constexpr int kConfigurationPicture = 12;
constexpr int kSpillConfigurationPicture = 29;

QIcon ButtonPicture(int index)
{
    const auto& list = desktop::pictures::ImagesButtons();
    if (!list.IsValidIndex(index))
        return {};
    return QIcon(QPixmap::fromImage(list.DrawImage(index)));
}

QAction* NewItem(QMenu& owner, const QString& caption, int tag, int imageIndex, const TMenuItemClick& onClick)
{
    auto* item = new QAction(caption, &owner);
    item->setData(tag);
    item->setCheckable(false);  // not a radio item
    SetMenuItemImageIndex(item, imageIndex);
    if (onClick)
        QObject::connect(item, &QAction::triggered, item, [item, onClick] { onClick(item); });
    return item;
}

// Inserts before the item at `position`, or appends when the menu is shorter.
void InsertAt(QMenu& menu, int position, QAction* item)
{
    const QList<QAction*> items = menu.actions();
    menu.insertAction(position < items.size() ? items[position] : nullptr, item);
}

}  // namespace

int MenuItemTag(const QAction* item) { return item ? item->data().toInt() : 0; }

int MenuItemImageIndex(const QAction* item)
{
    const QVariant index = item ? item->property(kImageIndex) : QVariant();
    return index.isValid() ? index.toInt() : -1;
}

void SetMenuItemImageIndex(QAction* item, int imageIndex)
{
    item->setProperty(kImageIndex, imageIndex);
    item->setIcon(ButtonPicture(imageIndex));
}

void SetTabPictures(QTabBar& tabs, int currentImage, int otherImage)
{
    const QIcon current = ButtonPicture(currentImage);
    const QIcon other = ButtonPicture(otherImage);
    for (int i = 0; i < tabs.count(); ++i)
        tabs.setTabIcon(i, i == tabs.currentIndex() ? current : other);
}

void BuildDesktopsMenu(QMenu& desktops2, const TMenuItemClick& onClick)
{
    desktops2.clear();
    auto& pages = Cab_Data->DeskPages;
    // The walk leaves the table where it stood: the current page is read from it.
    const bool hadRow = !pages.IsEmpty();
    const int standingOn = hadRow ? pages.FieldByName("Id").AsInteger() : 0;
    for (pages.First(); !pages.Eof(); pages.Next()) {
        const int id = pages.FieldByName("Id").AsInteger();
        if (id == -1)
            continue;
        desktops2.addAction(NewItem(desktops2, QString::fromStdString(pages.FieldByName("Page_Name").AsString()), id,
                                    kDesktopPagePicture, onClick));
    }
    if (hadRow)
        pages.Locate("Id", standingOn);
}

void MarkCurrentDesktopMenu(QTabBar& tabControlKelvo, QMenu& desktops2)
{
    SetTabPictures(tabControlKelvo, kCurrentDesktopPagePicture, kDesktopPagePicture);
    auto& pages = Cab_Data->DeskPages;
    const bool onRow = !pages.IsEmpty();
    const int current = onRow ? pages.FieldByName("Id").AsInteger() : 0;
    for (QAction* item : desktops2.actions())
        SetMenuItemImageIndex(item, onRow && MenuItemTag(item) == current ? kCurrentDesktopPagePicture
                                                                           : kDesktopPagePicture);
}

void BuildConfigurationsMenus(QMenu& configurations1, QMenu& configurations2, QAction& manageConfigurations,
                              const TMenuItemClick& onClick)
{
    auto& configs = Cab_Data->CabConfig;
    manageConfigurations.setEnabled(!configs.IsEmpty());
    int k = 0;
    for (configs.First(); !configs.Eof(); configs.Next(), ++k) {
        const QString caption = QString::fromStdString(configs.FieldByName("ConfigName").AsString());
        const int id = configs.FieldByName("ID").AsInteger();
        InsertAt(configurations1, k + 3, NewItem(configurations1, caption, id, kConfigurationPicture, onClick));
        InsertAt(configurations2, k, NewItem(configurations2, caption, id, kConfigurationPicture, onClick));
    }
}

void BuildSpillsMenus(QMenu& spills1, QMenu& spills2, QAction& manageSpills, const TMenuItemClick& onClick)
{
    auto& tiles = Cab_Data->TileSearch;
    int k = 0;
    for (tiles.First(); !tiles.Eof(); tiles.Next()) {
        if (tiles.FieldByName("file_type").AsInteger() != ftSpillSet || tiles.FieldByName("stop_time").AsFloat() != 0)
            continue;
        const QString caption = QString::fromStdString(TileCaption());
        const int id = tiles.FieldByName("ID").AsInteger();
        InsertAt(spills1, k + 3, NewItem(spills1, caption, id, kSpillConfigurationPicture, onClick));
        InsertAt(spills2, k, NewItem(spills2, caption, id, kSpillConfigurationPicture, onClick));
        ++k;
    }
    manageSpills.setEnabled(!tiles.IsEmpty());
}
