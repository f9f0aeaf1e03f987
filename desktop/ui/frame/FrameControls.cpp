/*
 * Each frame control paints itself from the pictures module and turns Qt's mouse and hover events
 * into signals of its own or into a repaint. Panels and picture buttons report screen positions,
 * so a handler can move the window while the mouse moves; section triggers report positions in
 * their own coordinates. The stateful controls keep the state their painting reads: the
 * animation's frame range stepped by a timer, the sizer's start position and start size taken at
 * the press, and the elided label's full text, shortened again on every resize.
 */
#include "desktop/ui/frame/FrameControls.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

#include <algorithm>

namespace frame {

namespace pictures = desktop::pictures;
using pictures::ButtonState;

// --- TFramePanel -------------------------------------------------------------

TFramePanel::TFramePanel(const QString& name, int background, QWidget* parent)
    : QWidget(parent), background_(background)
{
    setObjectName(name);
}

void TFramePanel::SetBackground(int index)
{
    // The next paint reads the new index; -1 leaves the panel undrawn.
    background_ = index;
    update();
}

void TFramePanel::paintEvent(QPaintEvent*)
{
    // A negative index, or one with no picture, paints nothing, so the parent shows through.
    if (background_ < 0)
        return;
    const QPixmap tile = pictures::FramePanelBackground(background_);
    if (tile.isNull())
        return;
    QPainter painter(this);
    // These two pictures are stretched to the panel's width and keep their height, so the tiling
    // repeats them only downwards: a 20 x 40 tile on a panel 300 wide becomes 300 x 40. The width
    // is at least 1, so a zero-width panel still gets a valid scale.
    if (background_ == pictures::fpLMDBackPanel1 || background_ == pictures::fpBackgroundRightWall)
        painter.drawTiledPixmap(rect(), tile.scaled(std::max(1, width()), tile.height()));
    else
        painter.drawTiledPixmap(rect(), tile);
}

void TFramePanel::mousePressEvent(QMouseEvent* event)
{
    // Screen positions stay steady while the window moves under the pointer, where positions local
    // to the panel would shift with it.
    emit MouseDown(event->button(), event->buttons(), event->modifiers(), event->globalPosition().toPoint());
}

void TFramePanel::mouseMoveEvent(QMouseEvent* event)
{
    // A move has no button of its own, so only the buttons held are sent.
    emit MouseMove(event->buttons(), event->modifiers(), event->globalPosition().toPoint());
}

void TFramePanel::mouseReleaseEvent(QMouseEvent* event)
{
    emit MouseUp(event->button(), event->buttons(), event->modifiers(), event->globalPosition().toPoint());
}

// --- TPictureButton ----------------------------------------------------------

TPictureButton::TPictureButton(const QString& name, FrameButtonKind kind, const QString& hint, QWidget* parent)
    : QAbstractButton(parent), kind_(kind)
{
    setObjectName(name);
    setToolTip(hint);
    setFocusPolicy(Qt::NoFocus);
    // The button is fixed to the square FrameButtonSize.
    setFixedSize(sizeHint());
}

QSize TPictureButton::sizeHint() const { return {pictures::FrameButtonSize, pictures::FrameButtonSize}; }

void TPictureButton::paintEvent(QPaintEvent*)
{
    // Disabled wins over pressed, pressed over hot: a disabled button under the mouse still draws
    // as disabled.
    ButtonState state = ButtonState::Normal;
    if (!isEnabled())
        state = ButtonState::Disabled;
    else if (isDown())
        state = ButtonState::Pressed;
    else if (underMouse())
        state = ButtonState::Hot;
    QPainter painter(this);
    painter.drawPixmap(0, 0, pictures::FrameButton(kind_, state));
}

void TPictureButton::enterEvent(QEnterEvent* event)
{
    QAbstractButton::enterEvent(event);
    // The hot picture depends on underMouse(), so entering and leaving must repaint.
    update();
}

void TPictureButton::leaveEvent(QEvent* event)
{
    QAbstractButton::leaveEvent(event);
    update();
}

// The base class lets a move or release it does not act on go on to the
// parent (the panel that drags the window); the button keeps them.
void TPictureButton::mousePressEvent(QMouseEvent* event)
{
    QAbstractButton::mousePressEvent(event);
    event->accept();
}

void TPictureButton::mouseMoveEvent(QMouseEvent* event)
{
    QAbstractButton::mouseMoveEvent(event);
    event->accept();
}

void TPictureButton::mouseReleaseEvent(QMouseEvent* event)
{
    // The screen position is read before the base class handles the release; Released follows the
    // base class's own signals and fires only for the left button.
    const QPoint global = event->globalPosition().toPoint();
    QAbstractButton::mouseReleaseEvent(event);
    event->accept();
    if (event->button() == Qt::LeftButton)
        emit Released(global);
}

// --- TMenuStripButton --------------------------------------------------------

TMenuStripButton::TMenuStripButton(const QString& name, const QString& caption, QWidget* parent)
    : QAbstractButton(parent)
{
    setObjectName(name);
    setText(caption);
    setFocusPolicy(Qt::NoFocus);
    // The button starts at its natural width and 22 pixels high, the same as sizeHint.
    resize(NaturalWidth(), 22);
}

void TMenuStripButton::SetPopupMenu(QMenu* menu)
{
    popup_ = menu;
    // The button shows itself pressed while its menu is open.
    if (menu) {
        // qOverload picks the update() that takes no arguments, so a bare slot can be connected.
        connect(menu, &QMenu::aboutToShow, this, qOverload<>(&QWidget::update));
        connect(menu, &QMenu::aboutToHide, this, qOverload<>(&QWidget::update));
    }
}

int TMenuStripButton::NaturalWidth() const
{
    // The caption, room for the arrow at the right and a margin at the left.
    return std::max(54, fontMetrics().horizontalAdvance(text()) + 30);
}

QSize TMenuStripButton::sizeHint() const { return {NaturalWidth(), 22}; }

void TMenuStripButton::paintEvent(QPaintEvent*)
{
    // A button of zero width draws nothing, so no picture is asked for at an empty size.
    if (width() <= 0)
        return;
    ButtonState state = ButtonState::Normal;
    if (!isEnabled())
        state = ButtonState::Disabled;
    else if (isDown() || (popup_ && popup_->isVisible()))
        state = ButtonState::Pressed;
    else if (underMouse())
        state = ButtonState::Hot;
    QPainter painter(this);
    painter.drawPixmap(0, 0, pictures::MenuStripButton(size(), state));
    painter.setPen(state == ButtonState::Disabled ? QColor(150, 158, 168) : QColor(32, 44, 60));
    // The text box starts 8 pixels in and ends 14 short of the right edge, where the arrow lies.
    painter.drawText(QRect(8, 0, width() - 22, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
}

void TMenuStripButton::enterEvent(QEnterEvent* event)
{
    QAbstractButton::enterEvent(event);
    update();
}

void TMenuStripButton::leaveEvent(QEvent* event)
{
    QAbstractButton::leaveEvent(event);
    update();
}

// --- TSectionPicture and TSectionTrigger -------------------------------------

TSectionPicture::TSectionPicture(const QString& name, int imageIndex, QWidget* parent)
    : QWidget(parent), imageIndex_(imageIndex)
{
    setObjectName(name);
    setFixedSize(pictures::SectionWidth, pictures::SectionHeight);
    // Made now, the pictures are drawn on another thread while the rest of
    // the window is built, and are ready for its first paint.
    pictures::SectionPictures();
}

void TSectionPicture::SetImageIndex(int index)
{
    // Setting the index already shown causes no repaint.
    if (index == imageIndex_)
        return;
    imageIndex_ = index;
    update();
}

void TSectionPicture::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    pictures::SectionPictures().Draw(painter, QPoint(0, 0), imageIndex_);
}

TSectionTrigger::TSectionTrigger(const QString& name, int tag, TSectionPicture* picture)
    : QLabel(picture), tag_(tag), picture_(picture)
{
    setObjectName(name);
    setGeometry(0, 0, pictures::SectionWidth, pictures::SectionHeight);
    // The translucent background lets the section picture show through the label.
    setAttribute(Qt::WA_TranslucentBackground);
    // Mouse tracking reports moves even when no button is held.
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
}

void TSectionTrigger::enterEvent(QEnterEvent* event)
{
    QLabel::enterEvent(event);
    emit MouseEnter(this);
}

void TSectionTrigger::leaveEvent(QEvent* event)
{
    QLabel::leaveEvent(event);
    emit MouseExit(this);
}

void TSectionTrigger::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    emit MouseMove(this, at.x(), at.y());
}

void TSectionTrigger::mouseReleaseEvent(QMouseEvent* event)
{
    // Presses are not overridden and go to the label's default handling; only the release is
    // reported.
    emit MouseUp(this, event->button(), event->globalPosition().toPoint());
}

// --- TAnimation --------------------------------------------------------------

TAnimation::TAnimation(const QString& name, const desktop::components::TBitmapList& frames, int interval,
                       QWidget* parent)
    : QWidget(parent), frames_(frames), timer_(new QTimer(this))
{
    setObjectName(name);
    timer_->setInterval(interval);
    // Each tick moves on one frame and wraps from `last_` back to `first_`: Start(2, 4) shows 2,
    // 3, 4, 2 and so on. A frame set above `last_` jumps to `first_` on the next tick.
    connect(timer_, &QTimer::timeout, this, [this] { SetFrame(frame_ >= last_ ? first_ : frame_ + 1); });
    setFixedSize(sizeHint());
}

void TAnimation::SetFrame(int frame)
{
    frame_ = frame;
    update();
}

bool TAnimation::Animate() const { return timer_->isActive(); }

void TAnimation::Start(int first, int last)
{
    first_ = first;
    // `last` is never below `first`: Start(5, 3) shows frame 5 alone and repaints it on every
    // tick.
    last_ = std::max(first, last);
    SetFrame(first);
    // The first frame is shown before the timer starts, so it lasts a whole interval.
    timer_->start();
}

void TAnimation::Stop() { timer_->stop(); }

QSize TAnimation::sizeHint() const
{
    // An empty picture list gives a 16 x 16 widget.
    return frames_.Count() > 0 ? frames_.Bitmap(0).size() : QSize(16, 16);
}

void TAnimation::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    frames_.Draw(painter, QPoint(0, 0), frame_);
}

void TAnimation::mouseReleaseEvent(QMouseEvent* event)
{
    // Only a left release inside the widget counts as a click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit Clicked();
}

// --- TPanelSizer -------------------------------------------------------------

TPanelSizer::TPanelSizer(const QString& name, Qt::Orientation orientation, QWidget* panel, int direction,
                         QWidget* parent)
    : QWidget(parent), orientation_(orientation), panel_(panel), direction_(direction)
{
    setObjectName(name);
    if (orientation == Qt::Vertical) {
        // A vertical bar is 5 pixels wide and sizes along x; a horizontal one is 5 pixels high and
        // sizes along y.
        setFixedWidth(5);
        setCursor(Qt::SplitHCursor);
    } else {
        setFixedHeight(5);
        setCursor(Qt::SplitVCursor);
    }
}

void TPanelSizer::SetLimits(int minimum, int maximum)
{
    minimum_ = minimum;
    // The maximum is never below the minimum, so the clamp in mouseMoveEvent always has a valid
    // range.
    maximum_ = std::max(minimum, maximum);
}

void TPanelSizer::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(214, 220, 228));
    painter.setPen(QColor(176, 186, 198));
    if (orientation_ == Qt::Vertical) {
        painter.drawLine(0, 0, 0, height());
        painter.drawLine(width() - 1, 0, width() - 1, height());
    } else {
        painter.drawLine(0, 0, width(), 0);
        painter.drawLine(0, height() - 1, width(), height() - 1);
    }
}

void TPanelSizer::mousePressEvent(QMouseEvent* event)
{
    const QPoint global = event->globalPosition().toPoint();
    // A press with any button records the pointer's start coordinate and the panel's start size
    // along the bar's axis.
    startPos_ = orientation_ == Qt::Vertical ? global.x() : global.y();
    startSize_ = orientation_ == Qt::Vertical ? panel_->width() : panel_->height();
}

void TPanelSizer::mouseMoveEvent(QMouseEvent* event)
{
    // Moves size the panel only while the left button is held.
    if (!(event->buttons() & Qt::LeftButton))
        return;
    const QPoint global = event->globalPosition().toPoint();
    const int now = orientation_ == Qt::Vertical ? global.x() : global.y();
    // Start width 200, press at x 500, pointer now at x 530, direction -1: 200 - 30 gives 170,
    // then clamped to the limits (0 to 100000 unless set).
    const int size = std::clamp(startSize_ + direction_ * (now - startPos_), minimum_, maximum_);
    if (orientation_ == Qt::Vertical)
        panel_->setFixedWidth(size);
    else
        panel_->setFixedHeight(size);
    // Moved fires on every move with the left button held, even when the clamp leaves the size as
    // it was.
    emit Moved();
}

// --- Tool buttons ------------------------------------------------------------

QIcon ButtonIcon(int index) { return pictures::ButtonImageIcon(index); }

QToolButton* ToolButton(QWidget* parent, const QString& name, int imageIndex, const QString& hint,
                        const QString& caption)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setToolTip(hint);
    button->setIcon(ButtonIcon(imageIndex));
    button->setIconSize(QSize(16, 16));
    // With a caption the text is drawn beside the 16 x 16 icon; without one the button shows the
    // icon alone.
    if (!caption.isEmpty()) {
        button->setText(caption);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    }
    return button;
}

void TElidedLabel::SetFullText(const QString& text)
{
    full_ = text;
    setToolTip(text);
    // The size hint depends on the full text, so the layout is told to ask again before the shown
    // text is shortened.
    updateGeometry();
    Elide();
}

QSize TElidedLabel::sizeHint() const
{
    // The whole text's width, the margin on both sides and 4 pixels more.
    return {fontMetrics().horizontalAdvance(full_) + 2 * margin() + 4, QLabel::sizeHint().height()};
}

QSize TElidedLabel::minimumSizeHint() const
{
    // Room for a few characters around the ellipsis.
    return {fontMetrics().horizontalAdvance(QStringLiteral("M...M")), QLabel::minimumSizeHint().height()};
}

void TElidedLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    // The shown text is shortened again on every resize, from the full text kept in `full_`.
    Elide();
}

void TElidedLabel::Elide()
{
    // The middle is cut to fit the contents rect's width; text() then holds the shortened form,
    // not the full text.
    setText(fontMetrics().elidedText(full_, Qt::ElideMiddle, contentsRect().width()));
}

}  // namespace frame
