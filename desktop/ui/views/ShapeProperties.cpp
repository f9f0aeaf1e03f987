/*
 * Builds the frameless "Shape Properties" tool window and its fill-colour list, and turns every
 * edit into one callback. TShapeColorBox keeps the standard colours first, then any custom
 * colours, then "Custom..." last. It tracks that last entry's index in customEntry_ and the last
 * real choice in lastIndex_, so a cancelled colour dialog can put the old choice back.
 * TShapeProperties stacks its own title strip, a scroll area holding the groups, and an OK row;
 * every control ends in ShapeClick, which calls OnShapeChange. The window has no system frame, so
 * the title strip moves it and its edges and corner grip size it, asking the window manager first
 * and otherwise following the pointer by hand.
 */
#include "desktop/ui/views/ShapeProperties.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHideEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QSizeGrip>
#include <QVBoxLayout>
#include <QPainter>
#include <QWindow>

#include "desktop/components/pictures/Pictures.h"
#include "desktop/ui/frame/FrameControls.h"
#include "platform/vcl/QtConvert.h"

namespace views {
namespace {

// The width of the window's edges that size it.
constexpr int kEdge = 4;

// The standard colours of a colour list, by name.
struct TNamedColor {
    const char* name;
    TColor color;
};
constexpr TNamedColor kStandardColors[] = {
    {"Black", 0x000000},  {"Maroon", 0x000080}, {"Green", 0x008000}, {"Olive", 0x008080},
    {"Navy", 0x800000},   {"Purple", 0x800080}, {"Teal", 0x808000},  {"Gray", 0x808080},
    {"Silver", 0xC0C0C0}, {"Red", 0x0000FF},    {"Lime", 0x00FF00},  {"Yellow", 0x00FFFF},
    {"Blue", 0xFF0000},   {"Fuchsia", 0xFF00FF}, {"Aqua", 0xFFFF00}, {"White", 0xFFFFFF},
};

// A 14 by 14 pixel square filled with the colour, used as an entry's icon in the list.
QIcon Swatch(TColor color)
{
    QPixmap swatch(14, 14);
    swatch.fill(platform::vcl::ToQColor(color));
    return QIcon(swatch);
}

// Every spin box has a minimum of 0; step and maximum come from the caller, e.g. the angles step
// by 5 up to 360.
QSpinBox* Spin(QWidget* parent, const char* name, int step, int maximum)
{
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(name);
    spin->setSingleStep(step);
    spin->setRange(0, maximum);
    return spin;
}

}  // namespace

TShapeColorBox::TShapeColorBox(QWidget* parent) : QComboBox(parent)
{
    // Each colour's value is stored as the entry's data as an int; Selected and findData read it
    // back the same way, so a colour is found again only when its value matches exactly.
    for (const TNamedColor& c : kStandardColors)
        addItem(Swatch(c.color), c.name, static_cast<int>(c.color));
    addItem("Custom...");
    // With the 16 standard colours this is index 16; SetSelected moves it down by one each time it
    // inserts a custom colour above it.
    customEntry_ = count() - 1;
    // No entry is selected at first, which reads as no fill until SetSelected is called.
    setCurrentIndex(-1);
    // A cancelled dialog gives an invalid QColor, which becomes nullopt so that Activated restores
    // the previous entry.
    ChooseColor = [this](TColor initial) -> std::optional<TColor> {
        const QColor chosen = QColorDialog::getColor(platform::vcl::ToQColor(initial), this, "Fill Color");
        if (!chosen.isValid())
            return std::nullopt;
        return platform::vcl::FromQColor(chosen);
    };
    connect(this, &QComboBox::activated, this, &TShapeColorBox::Activated);
}

TColor TShapeColorBox::Selected() const
{
    const int index = currentIndex();
    // Both "no entry" and the "Custom..." entry read as clNone; the latter is current only from
    // the click on it until Activated changes the selection.
    if (index < 0 || index == customEntry_)
        return platform::vcl::clNone;
    return static_cast<TColor>(itemData(index).toInt());
}

void TShapeColorBox::SetSelected(TColor color)
{
    // lastIndex_ follows selections made by the program too, so a cancelled dialog returns to
    // whatever was set last.
    if (color == platform::vcl::clNone) {
        setCurrentIndex(-1);
        lastIndex_ = -1;
        return;
    }
    int index = findData(static_cast<int>(color));
    // Example: with customEntry_ at 16, a new colour is inserted at 16, "Custom..." moves to 17
    // and the new entry is selected; setting the same colour again finds it by its data and adds
    // nothing.
    if (index < 0) {
        // A colour of its own, kept above "Custom...".
        insertItem(customEntry_, Swatch(color), QString("#%1").arg(color, 6, 16, QChar('0')), static_cast<int>(color));
        index = customEntry_++;
    }
    setCurrentIndex(index);
    lastIndex_ = index;
}

void TShapeColorBox::Activated(int index)
{
    // Connected to activated, which fires only for a user's choice and never for setCurrentIndex,
    // so ColorChanged reports only changes the user made.
    if (index == customEntry_) {
        const std::optional<TColor> chosen = ChooseColor ? ChooseColor(Selected()) : std::nullopt;
        if (!chosen) {
            // Cancelled: the previous entry, or none when lastIndex_ is -1, is shown again and no
            // change is reported.
            setCurrentIndex(lastIndex_);
            return;
        }
        SetSelected(*chosen);
    } else {
        lastIndex_ = index;
    }
    emit ColorChanged();
}

TShapeProperties::TShapeProperties(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::FramelessWindowHint)
{
    setObjectName("ShapeProperties");
    setWindowTitle("Shape Properties");
    setModal(false);
    resize(163, 616);
    auto* outer = new QVBoxLayout(this);
    // One pixel for the border the window draws around itself above the
    // title strip; at the other sides room for the edges that size the window.
    outer->setContentsMargins(kEdge, 1, kEdge, kEdge);
    outer->setSpacing(4);
    BuildTitleStrip();
    outer->addWidget(TitleStrip);
    // The groups scroll on a screen lower than the window would be; OK stays below them.
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName("ShapeGroups");
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Kept in groups_ so that FullSize can ask for the column's full height, which the scroll area
    // otherwise hides.
    auto* groups = new QWidget(scroll);
    groups_ = groups;
    auto* column = new QVBoxLayout(groups);
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(4);

    auto* shapeGroup = new QGroupBox("Shape", this);
    auto* shapeRows = new QVBoxLayout(shapeGroup);
    ShapeShape = new QButtonGroup(this);
    ShapeShape->setObjectName("ShapeShape");
    ShapeRectangle = new QRadioButton("Rectangle", shapeGroup);
    ShapeRectangle->setObjectName("ShapeRectangle");
    ShapeEllipse = new QRadioButton("Ellipse", shapeGroup);
    ShapeEllipse->setObjectName("ShapeEllipse");
    // The ids 0 and 1 are what ShapeShapeIndex returns and SetShapeShapeIndex takes.
    ShapeShape->addButton(ShapeRectangle, 0);
    ShapeShape->addButton(ShapeEllipse, 1);
    ShapeRectangle->setChecked(true);
    shapeRows->addWidget(ShapeRectangle);
    shapeRows->addWidget(ShapeEllipse);
    column->addWidget(shapeGroup);

    auto* sizeGroup = new QGroupBox("Size and Position", this);
    auto* sizeRows = new QFormLayout(sizeGroup);
    ShapeLeft = Spin(sizeGroup, "ShapeLeft", 1, 10000);
    ShapeTop = Spin(sizeGroup, "ShapeTop", 1, 10000);
    ShapeWidth = Spin(sizeGroup, "ShapeWidth", 1, 10000);
    ShapeHeight = Spin(sizeGroup, "ShapeHeight", 1, 10000);
    sizeRows->addRow("Left", ShapeLeft);
    sizeRows->addRow("Top", ShapeTop);
    sizeRows->addRow("Width", ShapeWidth);
    sizeRows->addRow("Height", ShapeHeight);
    column->addWidget(sizeGroup);

    auto* borderGroup = new QGroupBox("Border", this);
    auto* borderRows = new QVBoxLayout(borderGroup);
    ShapeBorder = new QComboBox(borderGroup);
    ShapeBorder->setObjectName("ShapeBorder");
    ShapeBorder->addItems({"None", "Solid", "Dashed", "Dotted"});
    // The border list starts at "Solid", index 1.
    ShapeBorder->setCurrentIndex(1);
    borderRows->addWidget(ShapeBorder);
    column->addWidget(borderGroup);

    auto* fillGroup = new QGroupBox("Fill Color", this);
    auto* fillRows = new QVBoxLayout(fillGroup);
    ShapeColor = new TShapeColorBox(fillGroup);
    ShapeColor->setObjectName("ShapeColor");
    Transparentbutton = new QPushButton("Transparent / None", fillGroup);
    Transparentbutton->setObjectName("Transparentbutton");
    fillRows->addWidget(ShapeColor);
    fillRows->addWidget(Transparentbutton);
    column->addWidget(fillGroup);

    auto* centreGroup = new QGroupBox("Shape Center", this);
    auto* centreRows = new QFormLayout(centreGroup);
    ShapeCenterX = Spin(centreGroup, "ShapeCenterX", 1, 10000);
    ShapeCenterY = Spin(centreGroup, "ShapeCenterY", 1, 10000);
    ResetButton = new QPushButton("Reset to Center", centreGroup);
    ResetButton->setObjectName("ResetButton");
    centreRows->addRow("X", ShapeCenterX);
    centreRows->addRow("Y", ShapeCenterY);
    centreRows->addRow(ResetButton);
    column->addWidget(centreGroup);

    auto* ringGroup = new QGroupBox("# of Concentric Rings", this);
    auto* ringRows = new QVBoxLayout(ringGroup);
    ShapeRings = Spin(ringGroup, "ShapeRings", 1, 10000);
    ShowRings = new QCheckBox("Show Rings", ringGroup);
    ShowRings->setObjectName("ShowRings");
    ringRows->addWidget(ShapeRings);
    ringRows->addWidget(ShowRings);
    column->addWidget(ringGroup);

    auto* angleGroup = new QGroupBox("Cross Section (0..360)", this);
    auto* angleRows = new QFormLayout(angleGroup);
    ShapeAngle1 = Spin(angleGroup, "ShapeAngle1", 5, 360);
    ShapeAngle2 = Spin(angleGroup, "ShapeAngle2", 5, 360);
    // The initial values are set before the change signals are connected at the end of the
    // constructor, so building the window calls nothing.
    ShapeAngle1->setValue(180);
    ShapeAngle2->setValue(180);
    angleRows->addRow("From Angle", ShapeAngle1);
    angleRows->addRow("To Angle", ShapeAngle2);
    column->addWidget(angleGroup);
    column->addStretch(1);
    scroll->setWidget(groups);
    // The groups' own minimum width plus a vertical scroll bar's width; horizontal scrolling is
    // off, so without this the scroll bar would cover part of the groups when it appears.
    scroll->setMinimumWidth(groups->minimumSizeHint().width() + scroll->verticalScrollBar()->sizeHint().width());
    outer->addWidget(scroll, 1);

    okbutton = new QPushButton("OK", this);
    okbutton->setObjectName("okbutton");
    okbutton->setFixedWidth(75);
    auto* okRow = new QHBoxLayout;
    okRow->addWidget(okbutton, 0, Qt::AlignHCenter);
    outer->addLayout(okRow);

    // The window has no frame of the window manager's to size it by: the
    // grip in its corner and its edges do.
    SizeGrip = new QSizeGrip(this);
    SizeGrip->setObjectName("ShapePropertiesGrip");
    // The grip is outside every layout; resizeEvent places it in the bottom right corner.
    SizeGrip->resize(SizeGrip->sizeHint());
    // Mouse tracking delivers mouseMoveEvent without a button held, so the cursor can change over
    // the sizing edges.
    setMouseTracking(true);

    // Every change applies at once.
    connect(ShapeShape, &QButtonGroup::idClicked, this, [this](int) { ShapeClick(); });
    connect(ShowRings, &QCheckBox::clicked, this, [this] { ShapeClick(); });
    for (QSpinBox* spin : {ShapeLeft, ShapeTop, ShapeWidth, ShapeHeight, ShapeCenterX, ShapeCenterY, ShapeRings,
                           ShapeAngle1, ShapeAngle2})
        connect(spin, &QSpinBox::valueChanged, this, [this](int) { ShapeClick(); });
    connect(ShapeBorder, &QComboBox::currentIndexChanged, this, [this](int) { ShapeClick(); });
    connect(ShapeColor, &TShapeColorBox::ColorChanged, this, [this] { ShapeClick(); });
    connect(Transparentbutton, &QPushButton::clicked, this, &TShapeProperties::TransparentbuttonClick);
    connect(ResetButton, &QPushButton::clicked, this, &TShapeProperties::ResetButtonClick);
    connect(okbutton, &QPushButton::clicked, this, &TShapeProperties::okbuttonClick);
}

// checkedId is -1 when no button is checked; max turns that into 0, Rectangle.
int TShapeProperties::ShapeShapeIndex() const { return std::max(0, ShapeShape->checkedId()); }

void TShapeProperties::SetShapeShapeIndex(int index)
{
    // Any index other than 1 selects Rectangle, e.g. 2 or -1 both give button 0; setChecked does
    // not emit idClicked, so this reports no change.
    if (QAbstractButton* button = ShapeShape->button(index == 1 ? 1 : 0))
        button->setChecked(true);
}

void TShapeProperties::ShapeClick()
{
    if (OnShapeChange)
        OnShapeChange();
}

void TShapeProperties::TransparentbuttonClick()
{
    // SetSelected does not emit ColorChanged, so ShapeClick is called by hand to apply the change.
    ShapeColor->SetSelected(platform::vcl::clNone);
    ShapeClick();
}

void TShapeProperties::ResetButtonClick()
{
    if (OnResetCenter)
        OnResetCenter();
}

// Hiding reaches hideEvent, which calls OnHide.
void TShapeProperties::okbuttonClick() { hide(); }

QSize TShapeProperties::FullSize() const
{
    // The title strip, the groups and the OK row, with the spacing between
    // them and the margins around them.
    const QMargins margins = layout()->contentsMargins();
    const int spacing = layout()->spacing();
    // Example: with margins 1 at the top and 4 at the bottom, the 22-pixel strip and spacing 4,
    // the height is the groups' hint plus the OK button's hint plus 35. expandedTo takes the
    // larger of this and the current size in each dimension.
    const int height = margins.top() + TitleStrip->height() + spacing + groups_->sizeHint().height() + spacing
                       + okbutton->sizeHint().height() + margins.bottom();
    return size().expandedTo(QSize(minimumSizeHint().width(), height));
}

void TShapeProperties::BuildTitleStrip()
{
    TitleStrip = new frame::TFramePanel("ShapePropertiesTitle", desktop::pictures::fpLMDBackPanel1, this);
    TitleStrip->setFixedHeight(22);
    auto* row = new QHBoxLayout(TitleStrip);
    row->setContentsMargins(6, 0, 6, 0);
    TitleCaption = new QLabel(windowTitle(), TitleStrip);
    TitleCaption->setObjectName("ShapePropertiesCaption");
    QFont bold = TitleCaption->font();
    bold.setBold(true);
    TitleCaption->setFont(bold);
    TitleCaption->setStyleSheet("color: #1e3246;");
    // Mouse events pass through the caption, so a press on the text still reaches the strip and
    // starts a drag.
    TitleCaption->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(TitleCaption);
    row->addStretch();
    // Dragging the strip moves the window: the window manager's own move
    // where it offers one, else the window follows the pointer.
    connect(TitleStrip, &frame::TFramePanel::MouseDown, this,
            [this](Qt::MouseButton button, Qt::MouseButtons, Qt::KeyboardModifiers, QPoint global) {
                if (button != Qt::LeftButton)
                    return;
                // startSystemMove returns false where the platform offers no move; only then is
                // dragPoint_ set, so the handlers below move the window by hand only in that case.
                if (QWindow* window = windowHandle(); window && window->startSystemMove())
                    return;
                dragPoint_ = global;
            });
    connect(TitleStrip, &frame::TFramePanel::MouseMove, this,
            [this](Qt::MouseButtons buttons, Qt::KeyboardModifiers, QPoint global) {
                if (!dragPoint_ || !(buttons & Qt::LeftButton))
                    return;
                // Moves the window by the pointer's motion since the last event, e.g. from 100,50
                // to 104,53 moves it by 4,3.
                move(pos() + (global - *dragPoint_));
                dragPoint_ = global;
            });
    connect(TitleStrip, &frame::TFramePanel::MouseUp, this,
            [this](Qt::MouseButton, Qt::MouseButtons, Qt::KeyboardModifiers, QPoint global) {
                if (!dragPoint_)
                    return;
                // Applies the last bit of motion, then ends the drag.
                move(pos() + (global - *dragPoint_));
                dragPoint_.reset();
            });
}

void TShapeProperties::paintEvent(QPaintEvent* event)
{
    QDialog::paintEvent(event);
    // Draws a one-pixel line in the palette's dark colour around the window as its border; the -1
    // adjustment keeps the right and bottom lines inside the widget.
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TShapeProperties::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // One pixel in from the corner so the border line stays visible, and raised above the scroll
    // area that shares the corner.
    SizeGrip->move(width() - SizeGrip->width() - 1, height() - SizeGrip->height() - 1);
    SizeGrip->raise();
}

Qt::Edges TShapeProperties::EdgesAt(QPoint point) const
{
    // There is no top edge, because the title strip moves the window. Example: in a window 163
    // pixels wide, x from 0 to 3 is the left edge and x from 159 to 162 is the right edge.
    Qt::Edges edges;
    if (point.x() < kEdge)
        edges |= Qt::LeftEdge;
    if (point.x() >= width() - kEdge)
        edges |= Qt::RightEdge;
    if (point.y() >= height() - kEdge)
        edges |= Qt::BottomEdge;
    return edges;
}

void TShapeProperties::mousePressEvent(QMouseEvent* event)
{
    const Qt::Edges edges = EdgesAt(event->position().toPoint());
    // Presses away from the edges, or with another button, go to QDialog as usual.
    if (event->button() != Qt::LeftButton || !edges) {
        QDialog::mousePressEvent(event);
        return;
    }
    // The window manager's own sizing where it offers one, else the edges
    // follow the pointer.
    if (QWindow* window = windowHandle(); window && window->startSystemResize(edges))
        return;
    // Records the edges, the press point on the screen and the starting bounds; each move is
    // computed from these rather than from the previous move.
    sizing_ = edges;
    sizeFrom_ = event->globalPosition().toPoint();
    sizeStart_ = geometry();
}

void TShapeProperties::mouseMoveEvent(QMouseEvent* event)
{
    if (!sizing_) {
        const Qt::Edges edges = EdgesAt(event->position().toPoint());
        // Diagonal cursors are used for the bottom corners, a vertical cursor for the bottom edge,
        // and a horizontal cursor for the left or right edge.
        if (edges == (Qt::LeftEdge | Qt::BottomEdge))
            setCursor(Qt::SizeBDiagCursor);
        else if (edges == (Qt::RightEdge | Qt::BottomEdge))
            setCursor(Qt::SizeFDiagCursor);
        else if (edges & Qt::BottomEdge)
            setCursor(Qt::SizeVerCursor);
        else if (edges)
            setCursor(Qt::SizeHorCursor);
        else
            unsetCursor();
        QDialog::mouseMoveEvent(event);
        return;
    }
    const QPoint moved = event->globalPosition().toPoint() - sizeFrom_;
    QRect bounds = sizeStart_;
    // The larger of the set minimum and the layout's minimum hint, in each dimension.
    const QSize least = minimumSize().expandedTo(minimumSizeHint());
    if (sizing_ & Qt::LeftEdge)
        bounds.setLeft(std::min(bounds.left() + moved.x(), bounds.right() + 1 - least.width()));
    if (sizing_ & Qt::RightEdge)
        bounds.setWidth(std::max(sizeStart_.width() + moved.x(), least.width()));
    if (sizing_ & Qt::BottomEdge)
        bounds.setHeight(std::max(sizeStart_.height() + moved.y(), least.height()));
    setGeometry(bounds);
}

void TShapeProperties::mouseReleaseEvent(QMouseEvent* event)
{
    if (sizing_) {
        // The release position is applied as a final move before sizing ends.
        mouseMoveEvent(event);
        sizing_ = {};
        return;
    }
    QDialog::mouseReleaseEvent(event);
}

void TShapeProperties::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    // Hidden by the program or the user, not by the window system minimising.
    if (!event->spontaneous() && OnHide)
        OnHide();
}

}  // namespace views
