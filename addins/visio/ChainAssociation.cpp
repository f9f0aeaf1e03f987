// The tie of a results-chain node to the desktop program's current knowledge
// element (AssociateWithKelvo) and the request to open that element later
// (OpenWithKelvo).
#include "addins/visio/AddonPictures.h"
#include "addins/visio/AddonRoutines.h"
#include "addins/visio/AutomationCalls.h"
#include "addins/visio/ResultsChain.h"
#include "addins/visio/VisioAddon.h"
#include "pexolib/KelvoMacro.h"
#include "platform/paths/Paths.h"

namespace addins::visio {
namespace vis = platform::office::visio;
using platform::office::AutomationError;
using platform::vcl::Icon;

namespace {

// The label across a node's bottom edge is 0.2 inches high.
constexpr double kLabelHeight = 0.2;

}  // namespace

std::shared_ptr<vis::Shape> ResultsChain::SingleNode(vis::Application* application, bool forOpening)
{
    std::shared_ptr<vis::Shape> shape;
    std::string base;
    int type = 0;
    if (application) {
        Try([&] {
            const auto page = application->ActivePage();
            const auto window = application->ActiveWindow();
            if (!page || !window)
                return;
            const auto selection = window->Selection();
            if (selection->Count() != 1)
                return;
            shape = selection->Item(1);
            base = BaseShapeName(shape->Name());
            type = shape->Type();
        });
    }
    const bool node = base == kInitiative || base == kOutcome || base == kAssumption;
    if (!shape || (!forOpening && (!node || type == vis::visTypeGroup))) {
        addon_.Message(kSelectSingleObject, kSelectionErrorCaption, Icon::Information);
        return nullptr;
    }
    if (!node) {
        addon_.Message(kNotAKelvoObject, kSelectionErrorCaption, Icon::Information);
        return nullptr;
    }
    return shape;
}

void ResultsChain::AssociateWithKelvo(vis::Application* application)
{
    const auto node = SingleNode(application, false);
    if (!node)
        return;
    try {
        const auto page = application->ActivePage();
        const auto window = application->ActiveWindow();
        const std::string base = BaseShapeName(node->Name());
        const double pinX = node->Cells("PinX")->ResultIU();
        const double pinY = node->Cells("PinY")->ResultIU();
        const double width = node->Cells("Width")->ResultIU();
        const double height = node->Cells("Height")->ResultIU();
        const double bottom = pinY - height / 2;

        // The Kelvo mark sits on the node's bottom edge; a second attempt
        // when the first import fails. Without an install root there is no
        // picture to take.
        std::shared_ptr<vis::Shape> picture;
        const auto& folders = addon_.folders();
        if (folders.installRoot) {
            const std::string file = platform::paths::FindNoCase(folders.programs, kAssociationPicture)
                                         .value_or(platform::paths::Join(folders.programs, kAssociationPicture));
            for (int attempt = 0; attempt < 2 && !picture; ++attempt)
                Try([&] { picture = page->Import(file); });
        }
        if (picture) {
            SetValue(*picture, "PinX", pinX);
            Try([&] { picture->Cells("PinY")->SetResultIU(bottom + picture->Cells("Width")->ResultIU() / 2); });
        }
        const double half = kLabelHeight / 2;
        const auto label = page->DrawRectangle(pinX - width / 2, bottom - half, pinX + width / 2, bottom + half);

        window->DeselectAll();
        window->Select(*node, vis::visSelect);
        if (picture)
            window->Select(*picture, vis::visSelect);
        window->Select(*label, vis::visSelect);
        window->Group();
        const auto shapes = page->Shapes();
        const auto group = shapes->Item(shapes->Count());
        if (group->Type() != vis::visTypeGroup)
            return;
        group->SetName(base);
        const std::string name = group->Name();

        // The knowledge element the desktop program last made current.
        const std::string id = ReadMachineString(kDdeKey, "Id");
        const std::string elementName = ReadMachineString(kDdeKey, "Name");
        Try([&] { group->SetData1(id); });
        Try([&] { group->SetData2(elementName); });
        Try([&] { label->SetText(elementName); });
        Try([&] { label->SetLineStyle("None"); });
        Try([&] { label->SetFillStyle("None"); });
        SetValue(*label, "LockTextEdit", 1);
        SetValue(*label, "LockSelect", 1);
        if (picture)
            SetValue(*picture, "LockSelect", 1);
        SetValue(*group, "LockGroup", 1);
        DecorateChainNode(*group);
        AddActionRow(*group, "Open with the Kelvo", "Open the NE in the Kelvo", "Open with the Kelvo");

        // The connectors glued to the node are glued to the group instead, at
        // the end that lay on the node.
        const std::string glue =
            "=PAR(PNT(" + name + "!Connections.Center.X," + name + "!Connections.Center.Y))";
        const auto glued = node->FromConnects();
        std::vector<std::shared_ptr<vis::Shape>> connectors;
        for (int i = 1; i <= glued->Count(); ++i)
            connectors.push_back(glued->Item(i)->FromSheet());
        for (const auto& connector : connectors) {
            Try([&] {
                const bool beginAtNode = connector->Cells("EndX")->ResultIU() != pinX;
                connector->Cells(beginAtNode ? "BeginX" : "EndX")->SetFormula(glue);
                connector->Cells(beginAtNode ? "BeginY" : "EndY")->SetFormula(glue);
            });
        }
    } catch (const AutomationError&) {
    }
}

void ResultsChain::OpenWithKelvo(vis::Application* application)
{
    const auto node = SingleNode(application, true);
    if (!node)
        return;
    std::string id;
    Try([&] { id = node->Data1(); });
    // The id comes from the drawing: one that does not fit a request, or
    // that holds a line break, is no id of the desktop program's.
    switch (SendKelvoRequest(pexo::OpenElementCommand, id)) {
    case RequestResult::Sent:
        break;
    case RequestResult::NoServer:
        addon_.Message(kKelvoNotRunning, kSelectionErrorCaption, Icon::Information);
        break;
    case RequestResult::Refused:
        addon_.Message(kNotAKelvoObject, kSelectionErrorCaption, Icon::Information);
        break;
    }
}

}  // namespace addins::visio
