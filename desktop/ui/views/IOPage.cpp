#include "desktop/ui/views/IOPage.h"

#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

#include "desktop/components/pictures/Pictures.h"
#include "desktop/ui/frame/FrameControls.h"

namespace views {

namespace pictures = desktop::pictures;
using frame::ToolButton;

TIOPage::TIOPage(QWidget* parent) : QWidget(parent)
{
    setObjectName("IO");
    PanelIO = new QWidget(this);
    PanelIO->setObjectName("PanelIO");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(PanelIO);
    // The recorder's panel fills PanelIO once it is moved in.
    auto* inside = new QVBoxLayout(PanelIO);
    inside->setContentsMargins(0, 0, 0, 0);
}

QWidget* TIOPage::BuildCommandArea(QWidget* parent)
{
    MenuIO = new QWidget(parent);
    MenuIO->setObjectName("MenuIO");
    auto* row = new QHBoxLayout(MenuIO);
    row->setContentsMargins(4, 0, 4, 0);
    row->setSpacing(2);
    btn_record_start = ToolButton(MenuIO, "btn_record_start", pictures::biStartRecording, "Start Recording",
                                  "Start Recording");
    btn_record_stop =
        ToolButton(MenuIO, "btn_record_stop", pictures::biStopRecording, "Stop Recording", "Stop Recording");
    btn_record_stop->hide();
    btn_open = ToolButton(MenuIO, "btn_open", pictures::biOpen, "Open a Saved Browse Session");
    btn_save = ToolButton(MenuIO, "btn_save", pictures::biSave, "Save Session");
    btn_clear = ToolButton(MenuIO, "btn_clear", pictures::biClear, "Clear Session");
    btn_delete = ToolButton(MenuIO, "btn_delete", pictures::biDelete, "Delete Session");
    btn_delete->setEnabled(false);
    for (QWidget* w : {btn_record_start, btn_record_stop, btn_open, btn_save, btn_clear, btn_delete})
        row->addWidget(w);
    return MenuIO;
}

bool TIOPage::IsView(ViewId id) const { return id == ViewId::InternetManager; }

int TIOPage::NotebookPage() const { return 11; }

QWidget* TIOPage::CommandArea() const { return MenuIO; }

void TIOPage::Activate(ViewId) {}

}  // namespace views
