// The view of a page's desk items follows its model: controls with their
// labels for every row, renumbered when a row goes, captions and bounds as
// the model has them.
#include <gtest/gtest.h>

#include <QLabel>
#include <QWidget>

#include "desktop/components/KelvoDeskImage.h"
#include "desktop/store/DeskItemModel.h"
#include "desktop/store/tests/DesktopFixture.h"
#include "desktop/ui/views/DeskItemsView.h"
#include "tests/support/Pictures.h"

using desktop::components::TKelvoDeskImage;

namespace {

using kelvo::test::Picture;

// Builds an NE desk item, 48 by 48, at (left, 10) and location "7". Only the caption and the left
// edge vary, so each row differs in its place and its label.
TDeskItem Item(const std::string& caption, int left)
{
    TDeskItem item;
    item.Kind = dkNE;
    item.Location = "7";
    item.Bounds = QRect(left, 10, 48, 48);
    item.Caption = caption;
    return item;
}

}  // namespace

// Each control takes the ConnectionPoints setting as it stands when its row is appended. The row
// added with the setting off has no handles, and the row added after the setting is turned on has
// them.
TEST(DeskItemsView, ItemsShowCornerHandlesAsTheConnectionPointsSettingSays)
{
    QWidget panel;
    panel.resize(400, 200);
    TDeskItemModel page(12);
    TDesktopFixture context;
    TDeskItemsView view(context.Desk(), page, &panel);
    for (bool on : {false, true}) {
        context.Desk().SettingVars.ConnectionPoints = on;
        const int row = page.Append(Item(on ? "with handles" : "without", on ? 60 : 0), Picture(Qt::red));
        ASSERT_NE(view.Control(row), nullptr);
        EXPECT_EQ(view.Control(row)->ConnectionPoints(), on);
    }
}

TEST(DeskItemsView, APageViewDrawsItsModelAndFollowsIt)
{
    QWidget panel;
    panel.resize(400, 200);
    TDeskItemModel page(12);
    page.Append(Item("loaded before the view", 0), Picture(Qt::red));
    TDesktopFixture context;
    TDeskItemsView view(context.Desk(), page, &panel);
    EXPECT_EQ(view.Control(1), nullptr);  // a view draws what is there once it is built
    // The row loaded before the view gets its control only from this explicit draw. The appends
    // below are drawn by the view as the model reports them.
    view.DrawDeskItems(1, 1, false);
    ASSERT_NE(view.Control(1), nullptr);

    // Appending with TItemArrival::Selected marks this row's control as selected. The other rows
    // stay unselected, as the table below expects.
    page.Append(Item("second", 60), Picture(Qt::green), TItemArrival::Selected);
    page.Append(Item("third", 120), Picture(Qt::blue));
    const struct {
        int row;
        int left;
        bool selected;
    } drawn[] = {{1, 0, false}, {2, 60, true}, {3, 120, false}};
    for (const auto& d : drawn) {
        SCOPED_TRACE(d.row);
        TKelvoDeskImage* control = view.Control(d.row);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->parentWidget(), &panel);
        EXPECT_EQ(control->Location(), DeskWhere);
        EXPECT_EQ(control->x(), d.left);
        EXPECT_EQ(control->Selected(), d.selected);
        EXPECT_EQ(control->KelvoLabel()->text().toStdString(), page.Item(d.row).Caption);
    }

    // Removing row 1 shifts the rows up: green becomes row 1, blue becomes row 2, and no control
    // is left at row 3.
    page.Remove(1);
    ASSERT_EQ(view.Control(3), nullptr);
    for (int row : {1, 2}) {
        TKelvoDeskImage* control = view.Control(row);
        // Tag and the label's "Tag" property follow the 1-based row, while ListIndex is 0-based
        // into the image list. For example, row 2 gives index 1, which holds the blue picture.
        EXPECT_EQ(control->Tag(), row);
        EXPECT_EQ(control->ListIndex(), row - 1);
        EXPECT_EQ(control->KelvoLabel()->property("Tag").toInt(), row);
        EXPECT_EQ(control->ImageList()->Bitmap(control->ListIndex()).pixelColor(0, 0),
                  row == 1 ? QColor(Qt::green) : QColor(Qt::blue));
    }

    page.SetCaption(2, "renamed");
    page.SetBounds(2, QRect(200, 40, 48, 48));
    EXPECT_EQ(view.Control(2)->KelvoLabel()->text(), "renamed");
    EXPECT_EQ(view.Control(2)->pos(), QPoint(200, 40));
    // The label sits under its control: top 40 plus height 48 gives 88.
    EXPECT_EQ(view.Control(2)->KelvoLabel()->y(), 40 + 48);

    page.Clear();
    EXPECT_EQ(view.Control(1), nullptr);
}
