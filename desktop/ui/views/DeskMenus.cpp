/*
 * Fills and updates the main window's menus from entries that the store functions supply. Every
 * item is a QAction owned by its menu. It carries the entry's Tag as data and its picture number
 * as the "ImageIndex" property with the matching button icon, and it passes itself to the click
 * handler. Paired menus get the same entries, but the first keeps three fixed actions at its top,
 * so saved entries start at position 3 there and at 0 in the second. The paired builders only
 * insert, so RemoveSavedItems has to run before a rebuild or entries appear twice.
 */
#include "desktop/ui/views/DeskMenus.h"

#include <QAction>
#include <QMenu>
#include <QTabBar>

#include "desktop/components/pictures/Pictures.h"
#include "desktop/store/DeskMenus.h"
#include "desktop/store/Desktop.h"

namespace {

// The property name that SetMenuItemImageIndex writes and MenuItemImageIndex reads back.
constexpr const char* kImageIndex = "ImageIndex";

QIcon ButtonPicture(int index) { return desktop::pictures::ButtonImageIcon(index); }

QAction* NewItem(QMenu& owner, const TMenuEntry& entry, const TMenuItemClick& onClick)
{
    auto* item = new QAction(QString::fromStdString(entry.Caption), &owner);
    item->setData(entry.Tag);
    item->setCheckable(false);  // not a radio item
    SetMenuItemImageIndex(item, entry.ImageIndex);
    if (onClick)
        QObject::connect(item, &QAction::triggered, item, [item, onClick] { onClick(item); });
    return item;
}

// Inserts before the item at `position`, or appends when the menu is shorter.
void InsertAt(QMenu& menu, int position, QAction* item)
{
    const QList<QAction*> items = menu.actions();
    // A null "before" action makes insertAction append, so a position past the end appends, e.g.
    // position 5 in a four-item menu.
    menu.insertAction(position < items.size() ? items[position] : nullptr, item);
}

// The k-th entry goes to position k + 3 of the first menu (after its three
// fixed items) and to position k of the second.
void AddToBothMenus(QMenu& first, QMenu& second, const std::vector<TMenuEntry>& entries, const TMenuItemClick& onClick)
{
    for (int k = 0; k < static_cast<int>(entries.size()); ++k) {
        const TMenuEntry& entry = entries[static_cast<size_t>(k)];
        // Each menu gets an action of its own, owned by that menu, so either menu can remove and
        // delete its items without touching the other.
        InsertAt(first, k + 3, NewItem(first, entry, onClick));
        InsertAt(second, k, NewItem(second, entry, onClick));
    }
}

}  // namespace

// An item with no data converts to 0, the same value returned for a null item.
int MenuItemTag(const QAction* item) { return item ? item->data().toInt() : 0; }

int MenuItemImageIndex(const QAction* item)
{
    const QVariant index = item ? item->property(kImageIndex) : QVariant();
    // An item that was never given a picture has no such property and reads -1; a stored number is
    // returned as it is.
    return index.isValid() ? index.toInt() : -1;
}

void SetMenuItemImageIndex(QAction* item, int imageIndex)
{
    item->setProperty(kImageIndex, imageIndex);
    // The number is kept beside the icon so that the picture shown can be read back as a number.
    item->setIcon(ButtonPicture(imageIndex));
}

void SetTabPictures(QTabBar& tabs, int currentImage, int otherImage)
{
    const QIcon current = ButtonPicture(currentImage);
    const QIcon other = ButtonPicture(otherImage);
    for (int i = 0; i < tabs.count(); ++i)
        tabs.setTabIcon(i, i == tabs.currentIndex() ? current : other);
}

void BuildDesktopsMenu(TDesktop& desk, QMenu& desktops2, const TMenuItemClick& onClick)
{
    // clear() drops every action first, so afterwards the menu holds only the page entries.
    desktops2.clear();
    for (const TMenuEntry& entry : DesktopPageEntries(desk))
        desktops2.addAction(NewItem(desktops2, entry, onClick));
}

void MarkCurrentDesktopMenu(TDesktop& desk, QTabBar& tabControlKelvo, QMenu& desktops2)
{
    SetTabPictures(tabControlKelvo, kCurrentDesktopPagePicture, kDesktopPagePicture);
    // With no current page every item gets the plain picture, because the empty optional fails the
    // test.
    const std::optional<int> current = CurrentDeskPageId(desk);
    for (QAction* item : desktops2.actions())
        SetMenuItemImageIndex(item, current && MenuItemTag(item) == *current ? kCurrentDesktopPagePicture
                                                                             : kDesktopPagePicture);
}

void BuildConfigurationsMenus(TDesktop& desk, QMenu& configurations1, QMenu& configurations2, QAction& manageConfigurations,
                              const TMenuItemClick& onClick)
{
    const std::vector<TMenuEntry> entries = ConfigurationEntries(desk);
    // With no configuration rows there is nothing to manage, so the action is disabled.
    manageConfigurations.setEnabled(!entries.empty());
    AddToBothMenus(configurations1, configurations2, entries, onClick);
}

void BuildSpillsMenus(TDesktop& desk, QMenu& spills1, QMenu& spills2, QAction& manageSpills, const TMenuItemClick& onClick)
{
    AddToBothMenus(spills1, spills2, SpillConfigurationEntries(desk), onClick);
    // The test is whether any tile row exists, not the number of spill entries, so the action can
    // be enabled while the spill list is empty.
    manageSpills.setEnabled(HasTileRows(desk));
}

void RemoveSavedItems(QMenu& first, QMenu& second)
{
    // The list is copied before any removal, so its indices stay fixed while actions leave the
    // menu; starting at 3 keeps the fixed items.
    const QList<QAction*> fixedAndSaved = first.actions();
    for (qsizetype i = 3; i < fixedAndSaved.size(); ++i) {
        first.removeAction(fixedAndSaved[i]);
        // Deletion waits for the event loop, so an action that is still handling its triggered
        // signal stays valid until that returns.
        fixedAndSaved[i]->deleteLater();
    }
    for (QAction* item : second.actions()) {
        second.removeAction(item);
        item->deleteLater();
    }
}

void AddSavedItemFirst(QMenu& first, QMenu& second, const TMenuEntry& entry, const TMenuItemClick& onClick)
{
    // Position 3 is just after the fixed items, so the new entry comes before the saved entries
    // already there.
    InsertAt(first, 3, NewItem(first, entry, onClick));
    InsertAt(second, 0, NewItem(second, entry, onClick));
}
