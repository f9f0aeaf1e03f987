#include "desktop/ui/views/MapsPage.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "desktop/components/StringGrid.h"
#include "desktop/components/pictures/Pictures.h"
#include "desktop/ui/frame/FrameControls.h"
#include "desktop/ui/Startup.h"

namespace views {

namespace pictures = desktop::pictures;
using desktop::components::TStringGrid;

TMapsPage::TMapsPage(QWidget* parent) : QWidget(parent)
{
    setObjectName("Maps");
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    BackgroundMapFileList = new QWidget(this);
    BackgroundMapFileList->setObjectName("BackgroundMapFileList");
    auto* list = new QVBoxLayout(BackgroundMapFileList);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(0);
    auto* titleBar = new frame::TFramePanel("MapListTitleBar", pictures::fpMenuPanel, BackgroundMapFileList);
    titleBar->setFixedHeight(24);
    auto* titleRow = new QHBoxLayout(titleBar);
    titleRow->setContentsMargins(6, 0, 6, 0);
    LabelMapsinSystem = new QLabel("Local Maps", titleBar);
    LabelMapsinSystem->setObjectName("LabelMapsinSystem");
    QFont bold = LabelMapsinSystem->font();
    bold.setBold(true);
    LabelMapsinSystem->setFont(bold);
    titleRow->addWidget(LabelMapsinSystem);
    list->addWidget(titleBar);
    MapsinSystemGrid = new TStringGrid(BackgroundMapFileList);
    MapsinSystemGrid->setObjectName("MapsinSystemGrid");
    MapsinSystemGrid->SetColCount(3);
    MapsinSystemGrid->SetRowCount(2);
    MapsinSystemGrid->SetFixedRows(1);
    MapsinSystemGrid->SetFixedCols(0);
    MapsinSystemGrid->SetOptions(desktop::components::goRowSelect);
    MapsinSystemGrid->SetDefaultRowHeight(16);
    MapsinSystemGrid->SetColor(0x00DDE3DF);
    MapsinSystemGrid->setCursor(Qt::PointingHandCursor);
    MapsinSystemGrid->installEventFilter(this);
    list->addWidget(MapsinSystemGrid, 1);
    row->addWidget(BackgroundMapFileList);
    MapListSizer = new frame::TPanelSizer("MapListSizer", Qt::Vertical, BackgroundMapFileList, 1, this);
    MapListSizer->SetLimits(80, 1000);
    row->addWidget(MapListSizer);
    SetListPanelWidth(300);

    MapScrollBox = new QScrollArea(this);
    MapScrollBox->setObjectName("MapScrollBox");
    MapScrollBox->setAlignment(Qt::AlignCenter);
    MapScrollBox->setFrameShape(QFrame::NoFrame);
    QPalette paper = MapScrollBox->viewport()->palette();
    paper.setColor(QPalette::Window, Qt::white);
    MapScrollBox->viewport()->setPalette(paper);
    MapScrollBox->viewport()->setAutoFillBackground(true);
    row->addWidget(MapScrollBox, 1);

    WebLink = new QLabel(this);
    WebLink->setObjectName("WebLink");
    WebLink->setText(QString("<a href=\"http://%1\">%1</a>").arg(startup::kMakerWebAddress));
    WebLink->setOpenExternalLinks(true);
    WebLink->hide();
}

int TMapsPage::ListPanelWidth() const { return BackgroundMapFileList->minimumWidth(); }

void TMapsPage::SetListPanelWidth(int width) { BackgroundMapFileList->setFixedWidth(std::max(0, width)); }

void TMapsPage::BackgroundMapFileListResize()
{
    MapsinSystemGrid->SetColWidths(2, 0);
    MapsinSystemGrid->SetColWidths(1, 60);
    MapsinSystemGrid->SetColWidths(0, MapsinSystemGrid->width() - 60 - 20);
}

bool TMapsPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == MapsinSystemGrid && event->type() == QEvent::Resize)
        BackgroundMapFileListResize();
    return false;
}

QWidget* TMapsPage::BuildCommandArea(QWidget* parent)
{
    MenuMaps = new QWidget(parent);
    MenuMaps->setObjectName("MenuMaps");
    auto* row = new QHBoxLayout(MenuMaps);
    row->setContentsMargins(4, 0, 4, 0);
    row->setSpacing(2);
    ButtonZoomin = frame::ToolButton(MenuMaps, "ButtonZoomin", pictures::biZoomIn, "Zoom in");
    ButtonZoomout = frame::ToolButton(MenuMaps, "ButtonZoomout", pictures::biZoomOut, "Zoom out");
    row->addWidget(ButtonZoomin);
    row->addWidget(ButtonZoomout);
    return MenuMaps;
}

bool TMapsPage::IsView(ViewId id) const { return id == ViewId::Maps; }

int TMapsPage::NotebookPage() const { return 7; }

QWidget* TMapsPage::CommandArea() const { return MenuMaps; }

void TMapsPage::Activate(ViewId) {}

}  // namespace views
