// The program's own look under a dark desktop theme: the texts that sit on
// the program's fixed light colours (the NE trees, the command areas' tool
// buttons, the status bar) stay dark and readable.
#include <QApplication>
#include <QLabel>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidgetItem>

#include "desktop/components/KelvoTreeView.h"
#include "desktop/ui/ProgramLook.h"
#include "desktop/ui/tests/FrameFixture.h"
#include "desktop/ui/views/DesktopPage.h"

namespace {

// A dark desktop theme's palette, as a desktop's platform theme hands it to Qt.
QPalette DarkDesktopPalette()
{
    QPalette dark;
    const struct {
        QPalette::ColorRole role;
        QColor color;
    } colors[] = {{QPalette::Window, QColor(45, 45, 45)},     {QPalette::WindowText, QColor(238, 238, 238)},
                  {QPalette::Base, QColor(30, 30, 30)},       {QPalette::Text, QColor(238, 238, 238)},
                  {QPalette::Button, QColor(53, 53, 53)},     {QPalette::ButtonText, QColor(238, 238, 238)},
                  {QPalette::Highlight, QColor(21, 83, 158)}, {QPalette::HighlightedText, Qt::white}};
    for (const auto& c : colors)
        dark.setColor(c.role, c.color);
    return dark;
}

// How many pixels of the window's picture inside the widget are dark enough
// to be read as text on the program's light grounds.
int DarkPixels(QWidget& window, QWidget* widget, QRect area = {})
{
    if (area.isNull())
        area = widget->rect();
    const QRect inWindow(widget->mapTo(&window, area.topLeft()), area.size());
    const QImage shot = window.grab(inWindow).toImage().convertToFormat(QImage::Format_RGB32);
    int dark = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            dark += qGray(shot.pixel(x, y)) < 90;
    return dark;
}

class DarkDesktop : public FrameTest {
protected:
    void SetUp() override
    {
        saved_ = QApplication::palette();
        QApplication::setPalette(DarkDesktopPalette());
        ApplyProgramLook(*qApp);
        FrameTest::SetUp();
    }
    void TearDown() override
    {
        FrameTest::TearDown();
        QApplication::setPalette(saved_);
    }

private:
    QPalette saved_;
};

}  // namespace

TEST_F(DarkDesktop, TextsOnTheProgramsOwnColoursStayReadable)
{
    EXPECT_EQ(QApplication::palette().color(QPalette::Text), QColor(0, 0, 0));
    EXPECT_EQ(QApplication::style()->name().toLower(), "fusion");

    Form().resize(1200, 700);
    Find<QLabel>("StatusBar1Version")->setText("Desktop 2.0.38");
    QApplication::processEvents();
    EXPECT_GT(DarkPixels(Form(), Find<QLabel>("StatusBar1Version")), 20) << "status bar";
    for (QToolButton* button : {DesktopView().DrawaSquare, DesktopView().DrawaCircle}) {
        SCOPED_TRACE(button->text().toStdString());
        EXPECT_GT(DarkPixels(Form(), button), 20);
    }

    Form().SwitchView(9);
    QApplication::processEvents();
    const auto found = Cabinets().CabTree->findItems("My Bench", Qt::MatchExactly | Qt::MatchRecursive);
    ASSERT_EQ(found.size(), 1);
    Cabinets().CabTree->setCurrentItem(nullptr);
    Cabinets().CabTree->clearSelection();
    const QRect item = Cabinets().CabTree->visualItemRect(found[0]);
    ASSERT_FALSE(item.isEmpty());
    EXPECT_GT(DarkPixels(Form(), Cabinets().CabTree->viewport(), item), 20) << "My Bench";
}
