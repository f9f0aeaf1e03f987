/*
 * Two tab helpers for the views. TPictureTabBar is a tab bar that gives each tab a picture and
 * picks that picture again each time the tab is drawn. PlaceTabs puts a tab bar on one of four
 * sides of its box layout and gives it a plain or button look. It stores both choices as
 * properties on the bar, and TabLocation and TabStyle read them back, so a later call can keep the
 * bar where it already is.
 */
#include "desktop/ui/views/TabStyle.h"

#include <QBoxLayout>
#include <QStyleOptionTab>
#include <QTabBar>

#include "desktop/ui/frame/FrameControls.h"

namespace views {

// Keeps the two picture indexes for later drawing. Tabs use 16x16 icons, keep their natural width
// instead of stretching across the bar, and scroll when they overflow.
TPictureTabBar::TPictureTabBar(const QString& name, int currentPicture, int otherPicture, QWidget* parent)
    : QTabBar(parent), currentPicture_(currentPicture), otherPicture_(otherPicture)
{
    setObjectName(name);
    setIconSize(QSize(16, 16));
    setExpanding(false);
    setUsesScrollButtons(true);
}

void TPictureTabBar::tabInserted(int index)
{
    QTabBar::tabInserted(index);
    // A tab with a picture of its own is sized for it; which picture shows is decided when it is drawn.
    setTabIcon(index, frame::ButtonIcon(otherPicture_));
    // The bar's size hint changes with each added or removed tab, so the layout holding it is told
    // to recompute.
    updateGeometry();
}

void TPictureTabBar::tabRemoved(int index)
{
    QTabBar::tabRemoved(index);
    updateGeometry();
}

void TPictureTabBar::initStyleOption(QStyleOptionTab* option, int tabIndex) const
{
    QTabBar::initStyleOption(option, tabIndex);
    // Replaces the icon in the style option on each paint, so a change of current tab changes the
    // pictures without calling setTabIcon again.
    option->icon = frame::ButtonIcon(TabImageIndex(tabIndex));
}

namespace {

// Buttons: every tab a raised button of its own, the current one pressed in.
constexpr const char* kButtonStyle =
    "QTabBar::tab { border: 1px solid #8d9cae; border-radius: 3px; margin: 2px 1px; padding: 3px 12px;"
    " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #ffffff, stop:1 #dde4eb); }"
    "QTabBar::tab:hover { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #f4f9ff, stop:1 #cfe0f2); }"
    "QTabBar::tab:selected { border-color: #3d6f9e;"
    " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #bcd6ee, stop:1 #e6f0f9); }";

}  // namespace

// Place indexes both tables: 0 north with the layout top-to-bottom, 1 west left-to-right, 2 south
// bottom-to-top, 3 east right-to-left. Any style other than 1 counts as 0. For example, location 2
// with style 5 gives south tabs, a plain look and a drawn base.
void PlaceTabs(QTabBar& tabs, QBoxLayout& layout, int location, int style)
{
    static const QBoxLayout::Direction directions[] = {QBoxLayout::TopToBottom, QBoxLayout::LeftToRight,
                                                       QBoxLayout::BottomToTop, QBoxLayout::RightToLeft};
    static const QTabBar::Shape shapes[] = {QTabBar::RoundedNorth, QTabBar::RoundedWest, QTabBar::RoundedSouth,
                                            QTabBar::RoundedEast};
    // A location other than 0..3 leaves the tabs where they are.
    const int place = location >= 0 && location <= 3 ? location : TabLocation(tabs);
    const int look = style == 1 ? 1 : 0;
    tabs.setProperty("TabLocation", place);
    tabs.setProperty("TabStyle", look);
    tabs.setShape(shapes[place]);
    layout.setDirection(directions[place]);
    // Keeps the tabs packed at the start of the side they sit on: left for top and bottom bars,
    // top for side bars.
    const Qt::Alignment along = place == 0 || place == 2 ? Qt::AlignLeft : Qt::AlignTop;
    layout.setAlignment(&tabs, along);
    tabs.setDrawBase(look == 0);
    // Only the button look has a style sheet; the plain look clears any earlier sheet.
    tabs.setStyleSheet(look == 1 ? kButtonStyle : "");
}

int TabLocation(const QTabBar& tabs) { return tabs.property("TabLocation").toInt(); }

int TabStyle(const QTabBar& tabs) { return tabs.property("TabStyle").toInt(); }

}  // namespace views
