#include "desktop/ui/drag/NETreeDrag.h"

#include "desktop/components/KelvoTreeView.h"
#include "desktop/components/pictures/Pictures.h"
#include "desktop/store/DeskItems.h"
#include "desktop/ui/trees/NETrees.h"

using desktop::components::TKelvoTreeView;

TDrag NEDrag(QWidget* control, const std::string& name, TDragSourceKind kind)
{
    const QImage picture = desktop::pictures::NormalTileList().Bitmap(0);
    TDrag drag;
    TTextDragObject object;
    object.Control = control;
    object.DragText = name;
    object.ItemIndex = 0;
    object.SourceKind = kind;
    object.ImageWidth = picture.width();
    object.ImageHeight = picture.height();
    object.GridRow = 0;
    object.ItemKind = dkNE;
    drag.Object = object;
    drag.Picture = picture;
    drag.HotSpot = QPoint(0, 0);
    return drag;
}

std::optional<TDrag> NETreeDrag(TKelvoTreeView& tree)
{
    const TNENode* node = NodeNE(tree.Selected());
    if (!node)
        return std::nullopt;
    return NEDrag(&tree, node->name, TDragSourceKind::NETreeNode);
}

void AddNETreeDragSource(TDragService& drags, TKelvoTreeView* tree)
{
    if (!tree)
        return;
    drags.AddSource(tree, {[tree](QPoint) { return NETreeDrag(*tree); }, {}});
    QObject::connect(tree, &TKelvoTreeView::OnStartDrag, &drags,
                     [&drags](TKelvoTreeView* sender) { drags.BeginDrag(sender); });
}
