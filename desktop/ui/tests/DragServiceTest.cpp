// The drag service: whole drags run through real drag and drop events without
// a window system: the threshold, DragOver per target, the target's drop
// before the source's end, a refused drop ending without a target, files from
// outside passing by, and the NE trees as drag sources.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

#include <algorithm>
#include <string>
#include <vector>

#include "desktop/components/KelvoTreeView.h"
#include "desktop/ui/trees/NETrees.h"
#include "desktop/ui/drag/DragService.h"
#include "desktop/ui/drag/NETreeDrag.h"

using desktop::components::TKelvoTreeView;

namespace {

// A drop target that also takes files from outside through its own handlers.
class FileTarget : public QWidget {
public:
    FileTarget() { setAcceptDrops(true); }
    std::vector<QString> files;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override
    {
        if (event->mimeData()->hasUrls())
            event->acceptProposedAction();
    }
    void dropEvent(QDropEvent* event) override
    {
        for (const QUrl& url : event->mimeData()->urls())
            files.push_back(url.toLocalFile());
        event->acceptProposedAction();
    }
};

class DragService : public testing::Test {
protected:
    DragService()
    {
        source.resize(200, 100);
        target.resize(200, 100);
        // A bench item as its source makes it: a drag object with the hot spot at the press.
        drags.AddSource(&source, {[this](QPoint press) -> std::optional<TDrag> {
                                      log.push_back("start");
                                      TDrag drag;
                                      TTextDragObject object;
                                      object.Control = &source;
                                      object.DragText = "Plan";
                                      object.ItemIndex = 2;
                                      object.SourceKind = TDragSourceKind::BenchItem;
                                      object.ImageWidth = 48;
                                      object.ImageHeight = 48;
                                      object.GridRow = 3;
                                      object.ItemKind = 3;
                                      drag.Object = object;
                                      drag.Picture = QImage(48, 48, QImage::Format_ARGB32);
                                      drag.HotSpot = press;
                                      return drag;
                                  },
                                  [this](const TDrag& drag, QWidget* to, QPoint at) {
                                      EXPECT_EQ(drags.Current(), nullptr);  // the drag is over
                                      log.push_back("end " + Name(to) + " " + Point(at) + " " + drag.Object->DragText);
                                  }});
        // The target takes drags on its right half only.
        drags.AddTarget(&target, {[this](const TDrag& drag, QPoint at) {
                                      log.push_back("over " + Point(at));
                                      return drag.Object && at.x() >= 100;
                                  },
                                  [this](const TDrag& drag, QPoint at) {
                                      EXPECT_EQ(drags.Current(), &drag);  // the drag still runs at the drop
                                      log.push_back("drop " + Point(at) + " " + drag.Object->DragText);
                                  }});
        target.setObjectName("target");
    }

    static std::string Point(QPoint p) { return std::to_string(p.x()) + "," + std::to_string(p.y()); }
    static std::string Name(QWidget* w) { return w ? w->objectName().toStdString() : "none"; }

    TDragService drags;
    QWidget source;
    FileTarget target;
    std::vector<std::string> log;
};

}  // namespace

TEST_F(DragService, AWholeDragAsksEachMoveAndDropsBeforeTheSourceHearsTheEnd)
{
    drags.SetRunner(DragAlong({{&target, {20, 10}}, {&target, {150, 40}}}));
    EXPECT_TRUE(drags.BeginDrag(&source, QPoint(7, 9)));
    // The drag enter asks too; every move asks again.
    EXPECT_EQ(log, (std::vector<std::string>{"start", "over 20,10", "over 20,10", "over 150,40", "over 150,40",
                                             "drop 150,40 Plan", "end target 150,40 Plan"}));
    EXPECT_EQ(drags.Current(), nullptr);
}

TEST_F(DragService, ADropThatNoTargetTakesEndsWithoutATarget)
{
    QWidget elsewhere;  // no target of the service
    const struct {
        const char* name;
        std::vector<TDragStop> stops;
        bool drop;
    } cases[] = {
        {"refused where it is let go", {{&target, {150, 10}}, {&target, {30, 10}}}, true},
        {"given up over a target", {{&target, {150, 10}}}, false},
        {"let go over no target", {{&elsewhere, {5, 5}}}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        drags.SetRunner(DragAlong(c.stops, c.drop));
        EXPECT_TRUE(drags.BeginDrag(&source));
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.back(), "end none 0,0 Plan");
        EXPECT_TRUE(std::none_of(log.begin(), log.end(), [](const std::string& l) { return l.rfind("drop", 0) == 0; }));
    }
}

TEST_F(DragService, ADragStartsPastTheThresholdWhileTheLeftButtonIsHeld)
{
    int starts = 0;
    drags.SetRunner([&](QWidget*, QMimeData*, const TDrag& drag) {
        ++starts;
        EXPECT_EQ(drag.HotSpot, QPoint(10, 10));  // the picture's hot spot is the press
        EXPECT_EQ(drag.Source, &source);
    });
    const int far = QApplication::startDragDistance() + 1;
    drags.Arm(&source, {10, 10});
    drags.MouseMove(&target, Qt::LeftButton, {10 + far, 10});  // another control's move
    drags.MouseMove(&source, Qt::LeftButton, {11, 10});
    EXPECT_EQ(starts, 0);
    EXPECT_TRUE(drags.IsArmed(&source));
    drags.MouseMove(&source, Qt::LeftButton, {10 + far, 10});
    EXPECT_EQ(starts, 1);
    EXPECT_FALSE(drags.IsArmed(&source));

    drags.Arm(&source, {10, 10});
    drags.MouseMove(&source, Qt::NoButton, {10 + far, 10});  // the button was let go elsewhere
    EXPECT_FALSE(drags.IsArmed(&source));
    drags.Arm(&source, {10, 10});
    drags.Disarm(&source);
    drags.MouseMove(&source, Qt::LeftButton, {10 + far, 10});
    EXPECT_EQ(starts, 1);

    // A control that is no source makes no drag; a source that makes none neither.
    EXPECT_FALSE(drags.BeginDrag(&target));
    drags.AddSource(&target, {[](QPoint) { return std::optional<TDrag>(); }, {}});
    EXPECT_FALSE(drags.BeginDrag(&target));
    EXPECT_EQ(starts, 1);
}

TEST_F(DragService, FilesFromOutsideReachTheTargetsOwnHandlers)
{
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile("/tmp/notes.txt")});
    const Qt::DropActions actions = Qt::CopyAction;
    QDragEnterEvent enter(QPoint(150, 10), actions, &files, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(150, 10), actions, &files, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &drop);
    EXPECT_EQ(target.files, std::vector<QString>{"/tmp/notes.txt"});
    EXPECT_TRUE(log.empty());  // the service asked nothing

    // Data of the private type that belongs to no running drag is not taken either.
    QMimeData stale;
    stale.setData(kKelvoDragMimeType, "1");
    QDropEvent late(QPointF(150, 10), actions, &stale, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&target, &late);
    EXPECT_TRUE(log.empty());
}

TEST_F(DragService, AnNETreeDragsItsSelectedNEAsADragObject)
{
    TKelvoTreeView tree;
    tree.resize(200, 200);
    AddNETreeDragSource(drags, &tree);
    std::optional<TTextDragObject> carried;
    drags.SetRunner([&](QWidget*, QMimeData*, const TDrag& drag) { carried = drag.Object; });
    EXPECT_FALSE(drags.BeginDrag(&tree));  // no node selected

    auto* node = tree.AddChild(nullptr, "Reports", TNENode{"Reports", 42, 7});
    tree.SetSelected(node);
    // The tree's own drag start goes through the service.
    emit tree.OnStartDrag(&tree);
    ASSERT_TRUE(carried.has_value());
    EXPECT_EQ(carried->Control, &tree);
    EXPECT_EQ(carried->DragText, "Reports");
    EXPECT_EQ(carried->SourceKind, TDragSourceKind::NETreeNode);
    EXPECT_EQ(carried->ItemIndex, 0);
    EXPECT_EQ(carried->GridRow, 0);
    EXPECT_EQ(carried->ItemKind, 4);
    EXPECT_GT(carried->ImageWidth, 0);
    EXPECT_GT(carried->ImageHeight, 0);
}
