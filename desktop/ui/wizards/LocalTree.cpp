/*
 * Implements a tool window that keeps tree views inside MainPanel and shows one of them at a time.
 * HostTree adopts a tree and keeps it hidden until ShowTree selects it. ShowTree also sets the
 * caption. The layout is placed by hand: MainPanel fills everything above a 36-pixel bottom strip,
 * and Close is centred in that strip. This layout is redone on every resize.
 */
#include "desktop/ui/wizards/LocalTree.h"

#include <QPushButton>
#include <QVBoxLayout>

#include "desktop/components/KelvoTreeView.h"
#include "platform/vcl/Numbers.h"

using desktop::components::TKelvoTreeView;

namespace wizards {

namespace {

// The strip under MainPanel that holds the Close button.
constexpr int kButtonStrip = 36;

}  // namespace

TLocalTree::TLocalTree(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName("LocalTree");
    setWindowTitle("Local Tree");
    resize(260, 420);
    MainPanel = new QWidget(this);
    MainPanel->setObjectName("MainPanel");
    auto* layout = new QVBoxLayout(MainPanel);
    layout->setContentsMargins(0, 0, 0, 0);
    ButtonClose = new QPushButton("&Close", this);
    ButtonClose->setObjectName("ButtonClose");
    ButtonClose->resize(75, 25);
    // Close only hides the window, so the window and its hosted trees remain for the next
    // ShowTree.
    connect(ButtonClose, &QPushButton::clicked, this, &QWidget::hide);
    PlaceCloseButton();
}

void TLocalTree::HostTree(TKelvoTreeView* tree)
{
    if (!tree)
        return;
    // A tree is hidden when adopted, so only ShowTree decides which tree is visible.
    tree->hide();
    tree->setParent(MainPanel);
    MainPanel->layout()->addWidget(tree);
}

void TLocalTree::ShowTree(const QString& caption, TKelvoTreeView* tree)
{
    setWindowTitle(caption);
    // Only trees hosted directly in MainPanel are visited. Passing a null or unhosted tree hides
    // every hosted tree.
    for (TKelvoTreeView* hosted : MainPanel->findChildren<TKelvoTreeView*>(Qt::FindDirectChildrenOnly))
        hosted->setVisible(hosted == tree);
    if (isHidden())
        show();
}

void TLocalTree::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    PlaceCloseButton();
}

void TLocalTree::PlaceCloseButton()
{
    // std::max keeps the panel height at 0 or more when the window is shorter than the strip.
    MainPanel->setGeometry(0, 0, width(), std::max(0, height() - kButtonStrip));
    const int left = platform::vcl::Round((width() - ButtonClose->width()) / 2.0);
    // For example, width 261, height 420 and a 75×25 button give left (261−75)/2 = 93 and top
    // 420−36+(36−25)/2 = 389.
    ButtonClose->move(left, height() - kButtonStrip + (kButtonStrip - ButtonClose->height()) / 2);
}

}  // namespace wizards
