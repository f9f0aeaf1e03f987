/*
 * A dialog that shows one picture in a scroll area and lets the user drag a rectangle over it,
 * drawn as a frame lying on the picture label. Presses and moves on the label reach the dialog
 * through its event filter: a left press starts the frame at the press point, and each move with
 * the left button held stretches it to the pointer. SetPicture and every showing hide the frame,
 * so a rectangle exists only after a press since then. Selection normalises the frame's corners
 * and cuts them to the picture, and SelectedPicture crops to that rectangle or falls back to the
 * whole picture.
 */
#include "desktop/ui/viewers/ClipSelection.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdlib>

#include "platform/vcl/Numbers.h"

namespace {

// Height of the bottom strip that holds OK; FormResize centres the button vertically in it, e.g.
// (40 - 25) / 2 = 7.
constexpr int kButtonPanelHeight = 40;

// The rectangle from one corner to the other; a box drawn leftwards or
// upwards is turned the right way round.
QRect Box(const QPoint& from, const QPoint& to)
{
    // Width and height are plain differences of the corners, e.g. from (50,40) to (10,20) gives x
    // 10, y 20, 40 wide and 20 high; a press with no move gives 0×0, which Selection treats as
    // empty.
    return QRect(std::min(from.x(), to.x()), std::min(from.y(), to.y()), std::abs(to.x() - from.x()),
                 std::abs(to.y() - from.y()));
}

}  // namespace

Tclipselection::Tclipselection(QWidget* parent) : QDialog(parent)
{
    setObjectName("clipselection");
    setWindowTitle("Clipboard Image Selection");
    resize(520, 420);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 0);

    Label1 = new QLabel("Make a Selection or just press OK to use the entire image.", this);
    Label1->setObjectName("Label1");
    column->addWidget(Label1);

    PanelScroll = new QScrollArea(this);
    PanelScroll->setObjectName("PanelScroll");
    // The label's own size, set from the picture, is what the scroll area scrolls over.
    clipimage = new QLabel;
    clipimage->setObjectName("clipimage");
    clipimage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Filtering the label's events lets the dialog take presses and moves on the picture without a
    // label subclass.
    clipimage->installEventFilter(this);
    PanelScroll->setWidget(clipimage);
    column->addWidget(PanelScroll, 1);

    // As a child of the picture label the frame's geometry is in picture pixels and it scrolls
    // with the picture.
    BoundingBox = new QFrame(clipimage);
    BoundingBox->setObjectName("BoundingBox");
    BoundingBox->setFrameStyle(QFrame::Box | QFrame::Plain);
    BoundingBox->setLineWidth(1);
    // Without this the frame, lying over the label, would take the moves meant for the label while
    // it is dragged.
    BoundingBox->setAttribute(Qt::WA_TransparentForMouseEvents);
    BoundingBox->hide();

    Panel1 = new QWidget(this);
    Panel1->setObjectName("Panel1");
    Panel1->setFixedHeight(kButtonPanelHeight);
    OKButton = new QPushButton("OK", Panel1);
    OKButton->setObjectName("OKButton");
    OKButton->resize(75, 25);
    // As the default button OK answers Enter.
    OKButton->setDefault(true);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
    column->addWidget(Panel1);
}

void Tclipselection::SetPicture(const QImage& picture)
{
    // Kept for Selection and SelectedPicture, which cut and crop against this image rather than
    // the pixmap on screen.
    picture_ = picture;
    clipimage->setPixmap(QPixmap::fromImage(picture));
    clipimage->resize(picture.size());
    // A frame left from an earlier picture would not match the new one.
    BoundingBox->hide();
}

void Tclipselection::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void Tclipselection::FormShow()
{
    // Each showing starts without a rectangle, so pressing OK at once gives the whole picture.
    BoundingBox->hide();
    BoundingBox->setEnabled(false);
    FormResize();
}

bool Tclipselection::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == clipimage) {
        if (event->type() == QEvent::MouseButtonPress) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton)
                clipimageMouseDown(mouse->position().toPoint());
            // Every press on the picture is taken here, including right and middle presses, which
            // start no rectangle.
            return true;
        }
        if (event->type() == QEvent::MouseMove) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            clipimageMouseMove(mouse->buttons(), mouse->position().toPoint());
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Tclipselection::clipimageMouseDown(const QPoint& point)
{
    // The box lies on the picture itself, so the picture's scroll offset is already taken into account.
    start_ = point;
    end_ = point;
    BoundingBox->setGeometry(QRect(start_, QSize(0, 0)));
    BoundingBox->show();
}

void Tclipselection::clipimageMouseMove(Qt::MouseButtons buttons, const QPoint& point)
{
    // Moves without the left button, or while the frame is hidden (before a press or after
    // Escape), change nothing.
    if (!(buttons & Qt::LeftButton) || !BoundingBox->isVisible())
        return;
    end_ = point;
    BoundingBox->setGeometry(Box(start_, end_));
}

void Tclipselection::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        // FormKeyDown takes the key as a number; Escape is passed as 27.
        FormKeyDown(27);
        return;  // Escape takes the box away; it does not close the window
    }
    QDialog::keyPressEvent(event);
}

void Tclipselection::FormKeyDown(int key)
{
    if (key == 27)
        BoundingBox->hide();
}

void Tclipselection::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    FormResize();
}

void Tclipselection::FormResize()
{
    // OK is centred across the strip, e.g. a 520-wide strip gives (520 - 75) / 2 = 222.5, rounded
    // by platform::vcl::Round.
    OKButton->move(platform::vcl::Round((Panel1->width() - OKButton->width()) / 2.0),
                   (kButtonPanelHeight - OKButton->height()) / 2);
}

std::optional<QRect> Tclipselection::Selection() const
{
    if (BoundingBox->isHidden())
        return std::nullopt;
    // A rectangle dragged past the picture's edge is cut to it, e.g. (480,300) to (600,380) on a
    // 500×350 picture gives 20×50 at (480,300); one wholly outside comes out empty.
    const QRect box = Box(start_, end_).intersected(picture_.rect());
    if (box.isEmpty())
        return std::nullopt;
    return box;
}

QImage Tclipselection::SelectedPicture() const
{
    const auto box = Selection();
    // Without a usable rectangle the whole stored picture is returned.
    return box ? picture_.copy(*box) : picture_;
}
