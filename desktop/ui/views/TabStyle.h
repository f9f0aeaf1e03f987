#pragma once
// The place and look of a page's tab strip (the desktop tabs and the cabinet
// tabs): location 0 above the page, 1 at its left, 2 below it, 3 at its
// right (another value leaves them where they are); style 1 draws the tabs
// as buttons, any other value as tabs. The
// tab bar and the page body are the two items of `layout`. The tab bar
// keeps the values as its properties "TabLocation" and "TabStyle".

class QBoxLayout;
class QTabBar;

namespace views {

void PlaceTabs(QTabBar& tabs, QBoxLayout& layout, int location, int style);

int TabLocation(const QTabBar& tabs);
int TabStyle(const QTabBar& tabs);

}  // namespace views
