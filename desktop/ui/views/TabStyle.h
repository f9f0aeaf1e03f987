#pragma once
// The place and look of a page's tab strip (the desktop tabs and the cabinet
// tabs): location 0 above the page, 1 at its left, 2 below it, 3 at its
// right (another value leaves them where they are); style 1 draws the tabs
// as buttons, any other value as tabs. The
// tab bar and the page body are the two items of `layout`. The tab bar
// keeps the values as its properties "TabLocation" and "TabStyle".

#include <QTabBar>

class QBoxLayout;

namespace views {

// A tab strip whose tabs show a picture of the button pictures: one for the
// current tab and one for the others, asked for each time a tab is drawn.
class TPictureTabBar : public QTabBar {
    Q_OBJECT
public:
    TPictureTabBar(const QString& name, int currentPicture, int otherPicture, QWidget* parent = nullptr);

    // The picture of tab `index` (ImagesButtons).
    int TabImageIndex(int index) const { return index == currentIndex() ? currentPicture_ : otherPicture_; }

protected:
    void initStyleOption(QStyleOptionTab* option, int tabIndex) const override;
    // The strip's size follows its tabs also while its page is not shown.
    void tabInserted(int index) override;
    void tabRemoved(int index) override;

private:
    int currentPicture_;
    int otherPicture_;
};

void PlaceTabs(QTabBar& tabs, QBoxLayout& layout, int location, int style);

int TabLocation(const QTabBar& tabs);
int TabStyle(const QTabBar& tabs);

}  // namespace views
