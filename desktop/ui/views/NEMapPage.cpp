/*
 * Shows an empty drawing surface inside a coloured background panel. The surface is not in a
 * layout, so the page filters the panel's resize events and places the surface itself.
 */
#include "desktop/ui/views/NEMapPage.h"
#include "desktop/components/cad/MyCAD.h"

#include <QEvent>
#include <QVBoxLayout>

namespace views {

namespace {

// Setting the palette alone does not paint the widget; autoFillBackground makes it fill with the
// Window colour.
void Ground(QWidget* widget, const QColor& colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

}  // namespace

TNEMapPage::TNEMapPage(QWidget* parent) : QWidget(parent)
{
    setObjectName("NE");
    BackgroundPhysicalMap = new QWidget(this);
    BackgroundPhysicalMap->setObjectName("BackgroundPhysicalMap");
    Ground(BackgroundPhysicalMap, QColor(0xC8, 0xD2, 0xDC));
    // A child of the panel but not of a layout, so its bounds come only from
    // BackgroundPhysicalMapResize.
    PhysicalMap = new desktop::components::cad::TMyCAD(BackgroundPhysicalMap);
    PhysicalMap->setObjectName("PhysicalMap");
    PhysicalMap->setToolTip("Shared Objects");
    PhysicalMap->SetColorOfBackGround(platform::vcl::clWhite);
    BackgroundPhysicalMap->installEventFilter(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(BackgroundPhysicalMap);
}

void TNEMapPage::BackgroundPhysicalMapResize()
{
    // For example, a 400 by 300 panel gives the surface 396 by 296 at (2, 2).
    PhysicalMap->setGeometry(2, 2, BackgroundPhysicalMap->width() - 4, BackgroundPhysicalMap->height() - 4);
}

bool TNEMapPage::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == BackgroundPhysicalMap && event->type() == QEvent::Resize)
        BackgroundPhysicalMapResize();
    return false;
}

bool TNEMapPage::IsView(ViewId id) const { return id == ViewId::NEMap; }

int TNEMapPage::NotebookPage() const { return 5; }

void TNEMapPage::Activate(ViewId) {}

}  // namespace views
