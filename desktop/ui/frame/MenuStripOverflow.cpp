/*
 * Keeps a row of menu strip buttons usable when the strip is too narrow. Fit stores the buttons in
 * left-to-right order. Refit also runs on each resize of the strip, through the event filter. It
 * hides the buttons past the edge and lists their menus in the popup of a "»" button. Each pass
 * starts from a cleared menu and a hidden overflow button, so repeated calls never pile up
 * entries.
 */
#include "desktop/ui/frame/MenuStripOverflow.h"

#include <QEvent>
#include <QMenu>
#include <QWidget>

#include "desktop/ui/frame/FrameControls.h"

namespace frame {

TMenuStripOverflow::TMenuStripOverflow(QWidget& strip)
    : QObject(&strip), strip_(strip), more_(new TMenuStripButton("MenuStripMore", QStringLiteral("\u00BB"), &strip)),
      menu_(new QMenu(&strip))
{
    menu_->setObjectName("MenuStripMoreMenu");
    more_->setToolTip("More menus");
    more_->SetPopupMenu(menu_);
    more_->hide();
    connect(more_, &TMenuStripButton::clicked, this,
            [this] { menu_->popup(more_->mapToGlobal(QPoint(0, more_->height()))); });
    strip.installEventFilter(this);
}

void TMenuStripOverflow::Fit(std::vector<TMenuStripButton*> placed)
{
    placed_ = std::move(placed);
    Refit();
}

bool TMenuStripOverflow::eventFilter(QObject* watched, QEvent* event)
{
    // Returns the base result so the strip still handles its own resize.
    if (watched == &strip_ && event->type() == QEvent::Resize)
        Refit();
    return QObject::eventFilter(watched, event);
}

void TMenuStripOverflow::Refit()
{
    menu_->clear();
    more_->hide();
    if (placed_.empty())
        return;
    // Precondition: placed is ordered left to right, so the last button has the rightmost edge.
    // When it fits, every button is shown, even if there would be no room left for "»".
    const int right = placed_.back()->x() + placed_.back()->width();
    if (right <= strip_.width()) {
        for (TMenuStripButton* button : placed_)
            button->show();
        return;
    }
    // Buttons keep their places; the first that does not leave room for the
    // overflow button beside it, and every one after it, moves into the menu.
    const int room = strip_.width() - more_->NaturalWidth();
    bool overflowing = false;
    for (TMenuStripButton* button : placed_) {
        if (!overflowing && button->x() + button->width() > room) {
            overflowing = true;
            more_->move(button->x(), button->y());
        }
        button->setVisible(!overflowing);
        // A hidden button without a popup menu is hidden but gets no entry in the overflow menu.
        if (overflowing && button->PopupMenu())
            menu_->addAction(button->text())->setMenu(button->PopupMenu());
    }
    more_->resize(more_->NaturalWidth(), placed_.front()->height());
    more_->show();
    more_->raise();
}

}  // namespace frame
