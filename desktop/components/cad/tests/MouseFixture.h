#pragma once
// A shown surface driven by real mouse events, for the tests of the mouse
// editing: presses, moves and releases go through the window as a user's do.
// Snapping is off unless a test turns it on.

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "desktop/components/cad/BoxShapes.h"
#include "desktop/components/cad/LineShapes.h"
#include "desktop/components/cad/MyCAD.h"
#include "desktop/components/cad/tests/ProbeShapes.h"

namespace desktop::components::cad::test {

// A group box around the members, which join it.
inline TMyGroup* AddGroup(TMyCAD& cad, std::initializer_list<TMyShape*> members)
{
    std::vector<TMyShape*> list(members);
    const TMyRect b = cad.BoundsOfShapes(list);
    TMyGroup* group = AddFigure<TMyGroup>(cad, BoxNodes(b.Left, b.Top, b.Right - b.Left, b.Bottom - b.Top));
    for (TMyShape* member : list) {
        group->Members().push_back(member->ArrayIndex());
        member->SetParentIndex(group->ArrayIndex());
    }
    return group;
}

inline void ExpectNear(TMyPoint actual, TMyPoint expected)
{
    EXPECT_NEAR(actual.X, expected.X, 1e-3);
    EXPECT_NEAR(actual.Y, expected.Y, 1e-3);
}

class MouseFixture : public ::testing::Test {
protected:
    TMyCAD cad{nullptr, 96};

    void SetUp() override
    {
        cad.SetSnap(false);
        cad.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&cad));
    }

    void Press(QPoint p, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::mousePress(&cad, Qt::LeftButton, m, p); }
    void Move(QPoint p) { QTest::mouseMove(&cad, p); }
    void Release(QPoint p, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QTest::mouseRelease(&cad, Qt::LeftButton, m, p);
    }
    void Click(QPoint p, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        Press(p, m);
        Release(p, m);
    }
    // A press at A, moves half-way and to B, and the release at B.
    void Drag(QPoint a, QPoint b, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        Press(a, m);
        Move((a + b) / 2);
        Move(b);
        Release(b, m);
    }

    TMyRectangle* AddRect(float x, float y, float w, float h)
    {
        return AddFigure<TMyRectangle>(cad, BoxNodes(x, y, w, h));
    }

    TMyGroup* AddGroup(std::initializer_list<TMyShape*> members) { return test::AddGroup(cad, members); }

    void Select(TMyShape* shape)
    {
        cad.DeselectAll();
        cad.AddToSelection(shape);
    }
};

}  // namespace desktop::components::cad::test
