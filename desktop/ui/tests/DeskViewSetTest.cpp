// The view set built on a context of its own, without the main window: a
// plain window lends it a bench panel and the saved-list menus, as the frame
// does, and the views' commands reach one another through the set alone.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <string>
#include <vector>

#include "desktop/components/KelvoTreeView.h"
#include "desktop/ui/tests/ViewSetFixture.h"
#include "desktop/ui/views/BenchView.h"
#include "desktop/ui/wizards/LocalTree.h"
#include "desktop/ui/wizards/RenameForm.h"
#include "platform/vcl/Dialogs.h"

namespace {

class DeskViewSetAlone : public ViewSetFixture {};

TEST_F(DeskViewSetAlone, TheSpillViewsSaveButtonAsksForANameAndListsTheConfigurationInTheLentMenus)
{
    QWidget* asked = nullptr;
    WhenModal([&](QWidget* dialog) {
        asked = dialog;
        auto* form = qobject_cast<wizards::TRenameForm*>(dialog);
        ASSERT_NE(form, nullptr);
        form->EditName->clear();
        QTest::keyClicks(form->EditName, "Morning");
        QTest::mouseClick(form->ButtonAccept, Qt::LeftButton);
    });
    QTest::mouseClick(Views().Spill().SaveSpill, Qt::LeftButton);

    EXPECT_EQ(asked, &Views().RenameForm());
    EXPECT_EQ(Captions(spills1_), (std::vector<std::string>{"Save this Spill Configuration",
                                                           "Manage my Spill Configurations", "", "Morning"}));
    EXPECT_EQ(Captions(spills2_), std::vector<std::string>{"Morning"});
    EXPECT_TRUE(manageSpills_->isEnabled());
    EXPECT_TRUE(dialogs_.texts().empty());
}

TEST_F(DeskViewSetAlone, TheSpillLinesTreesLiveInTheLocalTreeWindowAndTheBenchSitsInTheLentPanel)
{
    for (const views::TSpillLineWidgets& line : Views().Spill().Lines)
        EXPECT_EQ(line.Tree->parentWidget(), Views().LocalTree().MainPanel);
    EXPECT_EQ(Views().Bench().BenchMain(), bench_->BenchMain);
}

}  // namespace
