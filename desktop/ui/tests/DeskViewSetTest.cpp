// The view set built on a context of its own, without the main window: a
// plain window lends it a bench panel and the saved-list menus, as the frame
// does, and the views' commands reach one another through the set alone.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <string>
#include <vector>

#include "desktop/components/KelvoTreeView.h"
#include "desktop/store/tests/StoreFixture.h"
#include "desktop/ui/views/BenchView.h"
#include "desktop/ui/DeskViewSet.h"
#include "desktop/ui/frame/BenchPanel.h"
#include "desktop/ui/viewers/ClipSelection.h"
#include "desktop/ui/views/CabinetPage.h"
#include "desktop/ui/views/DesktopPage.h"
#include "desktop/ui/views/HelpPage.h"
#include "desktop/ui/views/SpillPage.h"
#include "desktop/ui/wizards/LocalTree.h"
#include "desktop/ui/wizards/RenameForm.h"
#include "platform/vcl/Dialogs.h"

namespace {

class DeskViewSetAlone : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The spill menu starts with its save item, its manage item and a separator, as the frame's.
        spills1_.addAction("Save this Spill Configuration");
        manageSpills_ = spills1_.addAction("Manage my Spill Configurations");
        manageSpills_->setEnabled(false);
        spills1_.addSeparator();

        // The frame builds the views' command areas before it lends its parts.
        auto* layout = new QVBoxLayout(&window_);
        layout->addWidget(set_.Desktop().BuildCommandArea(&window_));
        layout->addWidget(set_.Cabinets().BuildCommandArea(&window_));
        layout->addWidget(set_.Spill().BuildCommandArea(&window_));
        layout->addWidget(&set_.Spill());
        layout->addWidget(bench_);
        // The window owns the other views too, as the frame's notebook does.
        for (views::TView* view : set_.Views())
            if (auto* page = dynamic_cast<QWidget*>(view); page && !page->parentWidget())
                page->setParent(&window_);
        set_.Help().setParent(&window_);

        TDeskViewSet::TFramePlaces places;
        places.BenchPanel = bench_;
        places.Spills1 = &spills1_;
        places.Spills2 = &spills2_;
        places.ManagemySpills1 = manageSpills_;
        places.ManagemyConfigurations1 = &manageConfigurations_;
        places.ClipSelection = clip_;
        places.CurrentView = [] { return static_cast<int>(ViewId::Spill); };
        set_.AttachFrame(places);
        set_.BuildBench();
        window_.show();
    }

    // Runs `action` once the next modal window is open.
    static void WhenModal(const std::function<void(QWidget* dialog)>& action)
    {
        QTimer::singleShot(0, [action] {
            if (QWidget* dialog = QApplication::activeModalWidget())
                action(dialog);
        });
    }

    static std::vector<std::string> Captions(const QMenu& menu)
    {
        std::vector<std::string> captions;
        for (const QAction* item : menu.actions())
            captions.push_back(item->text().toStdString());
        return captions;
    }

    StoreFixture store_;
    platform::vcl::RecordingDialogs dialogs_;
    QWidget window_;
    frame::TBenchPanel* bench_ = new frame::TBenchPanel(&window_);
    Tclipselection* clip_ = new Tclipselection(&window_);
    QMenu spills1_;
    QMenu spills2_;
    QAction* manageSpills_ = nullptr;
    QAction manageConfigurations_{"Manage my Cabinet Configurations"};
    TDeskViewSet set_{store_.Desk(), &window_};
};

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
    QTest::mouseClick(set_.Spill().SaveSpill, Qt::LeftButton);

    EXPECT_EQ(asked, &set_.RenameForm());
    EXPECT_EQ(Captions(spills1_), (std::vector<std::string>{"Save this Spill Configuration",
                                                           "Manage my Spill Configurations", "", "Morning"}));
    EXPECT_EQ(Captions(spills2_), std::vector<std::string>{"Morning"});
    EXPECT_TRUE(manageSpills_->isEnabled());
    EXPECT_TRUE(dialogs_.texts().empty());
}

TEST_F(DeskViewSetAlone, TheSpillLinesTreesLiveInTheLocalTreeWindowAndTheBenchSitsInTheLentPanel)
{
    for (const views::TSpillLineWidgets& line : set_.Spill().Lines)
        EXPECT_EQ(line.Tree->parentWidget(), set_.LocalTree().MainPanel);
    EXPECT_EQ(set_.Bench().BenchMain(), bench_->BenchMain);
}

}  // namespace
