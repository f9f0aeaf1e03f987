/*
 * Builds the modal hint bubble: a frameless, translucent dialog whose painting and window shape
 * both come from BubblePath. The constructor makes the four pages through AddPage in the order of
 * the Page enum, so ShowPage can select a page by casting the enum to a stack index. ShowPage
 * centres the dialog and blocks in exec until the OK button accepts it. The static helpers turn a
 * page into its number and pass it to the hint file in the start folder.
 */
#include "desktop/ui/frame/HintCenter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "desktop/store/MapFiles.h"
#include "platform/paths/Paths.h"

namespace frame {

namespace {

const QColor kBubbleColour(255, 255, 128);
// The tail of the bubble hangs below its body at the bottom left.
constexpr int kTailHeight = 36;

// The outline of the thought bubble: a rounded body and, below its left
// part, two small circles trailing off.
QPainterPath BubblePath(QSize size)
{
    QPainterPath path;
    // The body takes the full width and leaves kTailHeight free at the bottom for the circles. For
    // a 380×260 dialog the body is 380×224.
    const QRectF body(0, 0, size.width(), size.height() - kTailHeight);
    path.addRoundedRect(body, 40, 40);
    // The circles span body.bottom()+4 to +20 and +22 to +32. Both lie inside the 36-pixel tail
    // strip, so the painting and the mask stay within the widget.
    path.addEllipse(QRectF(36, body.bottom() + 4, 22, 16));
    path.addEllipse(QRectF(14, body.bottom() + 22, 12, 10));
    // simplified() merges the rounded rect and the circles into one path without overlapping
    // parts.
    return path.simplified();
}

}  // namespace

THintCenter::THintCenter(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName("HintCenter");
    setWindowTitle("Hint Center");
    setModal(true);
    // With a translucent background, everything outside the path stays unpainted, so only the
    // bubble shows.
    setAttribute(Qt::WA_TranslucentBackground);

    auto* layout = new QVBoxLayout(this);
    // The bottom margin adds kTailHeight so the pages and the buttons stay inside the body and
    // never sit over the tail.
    layout->setContentsMargins(36, 28, 36, 28 + kTailHeight);
    Notebook = new QStackedWidget(this);
    Notebook->setObjectName("Notebook");
    layout->addWidget(Notebook);

    AutoImage = new QCheckBox("Automatically generate image previews", this);
    AutoImage->setObjectName("AutoImage");
    AutoTile = new QCheckBox("Tile my file(s) and folder(s)", this);
    AutoTile->setObjectName("AutoTile");
    CreateShortcuts = new QComboBox(this);
    CreateShortcuts->setObjectName("CreateShortcuts");
    // Item order: index 0 moves, 1 creates shortcuts, 2 copies.
    CreateShortcuts->addItems({"Move my files/folders", "Create shortcuts", "Copy my files/folders"});

    const char* changeInSettings = "You can change this setting from the Settings menu.";
    // Pages must be added in the order of Page's values (0 to 3), because ShowPage uses the enum
    // value as the stack index.
    AddPage("Generate-Image", "Topic: Drag n Drop Images",
            {"Would you like to generate image previews", "instead of the image icon?", "Bitmap, jpeg and jpg files can be",
             "automatically converted for you.", "", changeInSettings},
            AutoImage);
    AddPage("Tile-Cascade", "Topic: Drag n Drop multiple files/folders",
            {"Would you like to Tile or Cascade these", "file(s)/folder(s)?", "Tiling will go left to right, top to bottom.",
             "Cascading will go bottom right.", "", changeInSettings},
            AutoTile);
    AddPage("CopyMove", "Topic: Shortcut or Move Files and Folders",
            {"Would you like to create a shortcut", "instead of moving this/these files/folders?",
             "Moved files and folders will be stored in folder", "\\My Files\\{Kelvo Desktop Name}", "",
             "You can change this setting from the menu bar."},
            CreateShortcuts);
    // This page has no control; AddPage skips the control when it is null.
    AddPage("ShowShapeProperties", "Topic: Show Shape Properties",
            {"Double click a shape", "to show the Shape Properties window.", "", "Press OK or click off the shape",
             "to hide the Shape Properties window."},
            nullptr);

    auto* bottom = new QHBoxLayout;
    DontShow = new QCheckBox("Do not show this hint again", this);
    DontShow->setObjectName("DontShow");
    bottom->addWidget(DontShow);
    bottom->addStretch();
    LMD3DEffectButton1 = new QPushButton("OK", this);
    LMD3DEffectButton1->setObjectName("LMD3DEffectButton1");
    LMD3DEffectButton1->setDefault(true);
    connect(LMD3DEffectButton1, &QPushButton::clicked, this, &THintCenter::LMD3DEffectButton1Click);
    bottom->addWidget(LMD3DEffectButton1);
    layout->addLayout(bottom);
    // Keeps the dialog at least 380×260 even when the layout asks for less. The resize also runs
    // resizeEvent, which sets the first mask.
    resize(sizeHint().expandedTo(QSize(380, 260)));
}

QWidget* THintCenter::AddPage(const char* name, const char* topic, std::initializer_list<const char*> lines,
                              QWidget* control)
{
    // The page is a child of Notebook, and the control passed in is reparented into it, so the
    // page owns everything it shows.
    auto* page = new QWidget(Notebook);
    page->setObjectName(name);
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(topic, page);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    column->addWidget(label);
    QStringList text;
    for (const char* line : lines)
        text << line;
    // The lines are joined with newlines into one label, and an empty string in the list gives a
    // blank line.
    auto* memo = new QLabel(text.join('\n'), page);
    memo->setObjectName(QString(name) + "Memo");
    column->addWidget(memo);
    if (control) {
        control->setParent(page);
        column->addWidget(control);
    }
    column->addStretch();
    Notebook->addWidget(page);
    return page;
}

void THintCenter::ShowPage(Page page)
{
    // The stack index is the enum value, which is valid only while the pages stay in enum order.
    Notebook->setCurrentIndex(static_cast<int>(page));
    // Centred on the screen.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // exec blocks until accept() is called from the OK button or the dialog is closed another way.
    exec();
}

void THintCenter::LMD3DEffectButton1Click() { accept(); }

std::string THintCenter::IniFile(const std::string& startFolder)
{
    return platform::paths::Join(startFolder, "HintCenter.ini");
}

// The page is passed on as its number; what the stored value means is up to HintWanted.
bool THintCenter::HintShows(const std::string& iniFile, Page page) { return HintWanted(iniFile, static_cast<int>(page)); }

void THintCenter::NeverShowAgain(const std::string& iniFile, Page page)
{
    HintNeverAgain(iniFile, static_cast<int>(page));
}

void THintCenter::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(kBubbleColour);
    painter.drawPath(BubblePath(size()));
}

void THintCenter::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // The mask follows a polygon approximation of the bubble, so the window takes its shape and
    // clicks outside the bubble do not reach the dialog. It is rebuilt on each resize because the
    // path depends on the size.
    setMask(QRegion(BubblePath(size()).toFillPolygon().toPolygon()));
}

}  // namespace frame
