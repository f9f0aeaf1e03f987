/*
 * Tests TKelvoTreeView, a tree widget whose nodes carry a std::any value, through a fixed six-node
 * tree. Each test builds its own Fixture; it checks list-order navigation, how long node values
 * live, selection and expansion with real clicks, node icons drawn from a TBitmapList, the
 * background colour and in-place renaming. Every NodeRecord holds a copy of the fixture's
 * shared_ptr, so its use count shows how many node values the tree still keeps.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QIcon>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>

#include <memory>
#include <vector>

#include "desktop/components/KelvoTreeView.h"

using namespace desktop::components;

namespace {

// What the store hangs on a node; alive counts the records still held.
struct NodeRecord {
    int ID;
    // Copy of Fixture::alive; its use count goes down by one as each node value is freed.
    std::shared_ptr<int> alive;
};

// Returns 0 for a null node, so the tables below can write 0 for "no such neighbour", and -1 when
// the value is not a NodeRecord.
int IdOf(const TTreeNode* node)
{
    if (!node)
        return 0;
    // The pointer form of any_cast yields null on a type mismatch instead of throwing.
    const auto* record = std::any_cast<NodeRecord>(&node->Data());
    return record ? record->ID : -1;
}

// R(1) with A(2) { A1(4), A2(5) } and B(3) { B1(6) }.
struct Fixture {
    TKelvoTreeView tree;
    std::shared_ptr<int> alive = std::make_shared<int>(0);
    // These pointers are owned by the tree and dangle once their nodes are deleted or cleared.
    TTreeNode* r;
    TTreeNode* a;
    TTreeNode* b;
    TTreeNode* a1;
    TTreeNode* a2;
    TTreeNode* b1;

    // Parents are added before their children; a null parent makes a top-level node.
    Fixture()
    {
        r = Add(nullptr, "R", 1);
        a = Add(r, "A", 2);
        b = Add(r, "B", 3);
        a1 = Add(a, "A1", 4);
        a2 = Add(a, "A2", 5);
        b1 = Add(b, "B1", 6);
    }
    TTreeNode* Add(TTreeNode* parent, const char* text, int id)
    {
        return tree.AddChild(parent, text, NodeRecord{id, alive});
    }
    // The fixture's own copy is subtracted: with six nodes use_count is 7, so this gives 6.
    long Records() const { return alive.use_count() - 1; }
};

// The test pictures are one solid colour, so any pixel inside the 4x4 pixmap shows which picture
// the icon uses.
QColor IconColour(const TTreeNode* node, QIcon::Mode mode)
{
    return node->icon(0).pixmap(QSize(4, 4), mode).toImage().pixelColor(1, 1);
}

}  // namespace

// List order is depth-first: R, A, A1, A2, B, B1. So A2's next node is B (id 3), and R has no
// previous node (0).
TEST(KelvoTreeView, WalksNodesInListOrderAllLevelsIncluded)
{
    Fixture f;
    EXPECT_EQ(f.tree.ItemCount(), 6);
    EXPECT_EQ(f.tree.GetFirstNode(), f.r);

    // next, prev and parent are node ids as IdOf gives them; count is the number of direct
    // children.
    const struct {
        TTreeNode* node;
        int absoluteIndex;
        int level;
        int index;
        int next;
        int prev;
        int parent;
        int count;
    } rows[] = {
        {f.r, 0, 0, 0, 2, 0, 0, 2},  {f.a, 1, 1, 0, 4, 1, 1, 2},  {f.a1, 2, 2, 0, 5, 2, 2, 0},
        {f.a2, 3, 2, 1, 3, 4, 2, 0}, {f.b, 4, 1, 1, 6, 5, 1, 1}, {f.b1, 5, 2, 0, 0, 3, 3, 0},
    };
    for (const auto& row : rows) {
        const int id = IdOf(row.node);
        EXPECT_EQ(row.node->AbsoluteIndex(), row.absoluteIndex) << id;
        EXPECT_EQ(f.tree.Item(row.absoluteIndex), row.node) << id;
        EXPECT_EQ(row.node->Level(), row.level) << id;
        EXPECT_EQ(row.node->Index(), row.index) << id;
        EXPECT_EQ(IdOf(row.node->GetNext()), row.next) << id;
        EXPECT_EQ(IdOf(row.node->GetPrev()), row.prev) << id;
        EXPECT_EQ(IdOf(row.node->Parent()), row.parent) << id;
        EXPECT_EQ(row.node->Count(), row.count) << id;
    }
    // One past the last absolute index gives no node.
    EXPECT_EQ(f.tree.Item(6), nullptr);
    EXPECT_EQ(f.a->GetNextSibling(), f.b);
    EXPECT_EQ(f.b->GetPrevSibling(), f.a);
    EXPECT_EQ(f.a->GetPrevSibling(), nullptr);
    EXPECT_EQ(f.b->GetNextSibling(), nullptr);
}

TEST(KelvoTreeView, NodeValuesCanBeChangedAndAreFreedWithTheirNodes)
{
    // Held in a unique_ptr so the fixture, and with it the tree, can be destroyed while the test
    // still reads the count.
    auto f = std::make_unique<Fixture>();
    // Changes the stored record in place through the pointer; Item(3) is A2 in list order.
    std::any_cast<NodeRecord>(&f->a2->Data())->ID = 50;
    EXPECT_EQ(IdOf(f->tree.Item(3)), 50);
    EXPECT_EQ(f->Records(), 6);

    // Removes A, A1 and A2, so 6 records drop to 3 and R's next node becomes B (id 3).
    f->a->Delete();  // with its two children
    EXPECT_EQ(f->Records(), 3);
    EXPECT_EQ(f->tree.ItemCount(), 3);
    EXPECT_EQ(IdOf(f->r->GetNext()), 3);

    std::shared_ptr<int> alive = f->alive;
    f->tree.ClearItems();
    // All three remaining values are freed; only this copy and the fixture's are left.
    EXPECT_EQ(alive.use_count(), 2);  // this copy and the fixture's
    EXPECT_EQ(f->tree.GetFirstNode(), nullptr);
    // A fresh node after clearing, so the last check shows that destroying the tree frees values
    // on its own.
    f->Add(nullptr, "again", 7);
    f.reset();
    EXPECT_EQ(alive.use_count(), 1) << "destroying the tree frees its nodes' values";
}

TEST(KelvoTreeView, SelectsExpandsAndShowsNodes)
{
    Fixture f;
    // Shown with a size so visualItemRect and GetNodeAt have real geometry.
    f.tree.resize(200, 300);
    f.tree.show();
    EXPECT_EQ(f.tree.Selected(), nullptr);

    // Expands the ancestors R and A, but not B, which is off the path.
    f.a2->MakeVisible();
    EXPECT_TRUE(f.r->Expanded());
    EXPECT_TRUE(f.a->Expanded());
    EXPECT_FALSE(f.b->Expanded());

    f.tree.SetSelected(f.a2);
    EXPECT_EQ(f.tree.Selected(), f.a2);
    EXPECT_TRUE(f.a2->Selected());
    f.tree.SetSelected(nullptr);
    EXPECT_EQ(f.tree.Selected(), nullptr);

    // A click on a node selects it; GetNodeAt finds it at that point.
    const QPoint at = f.tree.visualItemRect(f.a1).center();
    EXPECT_EQ(f.tree.GetNodeAt(at.x(), at.y()), f.a1);
    // Mouse events go to the viewport, where a Qt item view receives them.
    QMouseEvent press(QEvent::MouseButtonPress, at, f.tree.viewport()->mapToGlobal(at), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(f.tree.viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, f.tree.viewport()->mapToGlobal(at), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(f.tree.viewport(), &release);
    EXPECT_EQ(f.tree.Selected(), f.a1);
    // Only R, A, A1, A2 and B are visible, so the bottom edge of the 300-pixel viewport lies below
    // every row.
    EXPECT_EQ(f.tree.GetNodeAt(at.x(), f.tree.viewport()->height() - 1), nullptr);

    f.tree.FullCollapse();
    // Expand(false) opens only R; Expand(true) opens its whole subtree; Collapse(false) leaves the
    // children's own state as it was.
    f.r->Expand(false);
    EXPECT_TRUE(f.r->Expanded());
    EXPECT_FALSE(f.a->Expanded());
    f.r->Expand(true);
    EXPECT_TRUE(f.a->Expanded() && f.b->Expanded());
    f.r->Collapse(false);
    EXPECT_FALSE(f.r->Expanded());
    EXPECT_TRUE(f.a->Expanded());
    f.tree.FullExpand();
    EXPECT_TRUE(f.r->Expanded() && f.a->Expanded() && f.b->Expanded());
}

TEST(KelvoTreeView, NodePicturesComeFromTheImagesAndFollowThem)
{
    Fixture f;
    TBitmapList images;
    for (const QColor colour : {QColor(Qt::red), QColor(Qt::green)}) {
        QImage picture(4, 4, QImage::Format_RGB32);
        picture.fill(colour);
        images.Add(picture);
    }
    // The indexes are set before the tree has Images, so the icons stay empty until SetImages.
    f.r->SetImageIndex(0);
    f.r->SetSelectedIndex(1);
    EXPECT_TRUE(f.r->icon(0).isNull()) << "no pictures before the tree has Images";
    f.tree.SetImages(&images);
    EXPECT_EQ(f.r->ImageIndex(), 0);
    EXPECT_EQ(f.r->SelectedIndex(), 1);
    EXPECT_EQ(IconColour(f.r, QIcon::Normal), QColor(Qt::red));
    EXPECT_EQ(IconColour(f.r, QIcon::Selected), QColor(Qt::green));
    // A was never given an index and shows no picture.
    EXPECT_TRUE(f.a->icon(0).isNull());

    QImage blue(4, 4, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    // Replacing picture 0 in the list changes R's icon without setting its index again.
    images.Replace(0, blue);
    EXPECT_EQ(IconColour(f.r, QIcon::Normal), QColor(Qt::blue));
}

TEST(KelvoTreeView, ColourFillsTheBackground)
{
    Fixture f;
    f.tree.resize(200, 300);
    f.tree.show();
    f.tree.SetColor(platform::vcl::RgbToColor(239, 244, 235));
    // Colours are stored as 0x00BBGGRR: 239 (EF) sits in the low byte and 235 (EB) in the high
    // byte.
    EXPECT_EQ(f.tree.Color(), 0x00EBF4EF);
    QImage shown(f.tree.viewport()->size(), QImage::Format_ARGB32);
    f.tree.viewport()->render(&shown);
    // Sampled near the bottom-right corner, below the rows, where only the background shows.
    EXPECT_EQ(shown.pixelColor(shown.width() - 2, shown.height() - 2), QColor(239, 244, 235));
}

namespace {

// Opens the editor of the node with F2; the editor, or none when none opened.
QLineEdit* OpenEditor(TKelvoTreeView& tree, TTreeNode* node)
{
    // The node is made current first so that F2 opens its editor; the editor is then looked for
    // among the viewport's visible line edits.
    tree.setCurrentItem(node);
    tree.setFocus();
    QTest::keyClick(&tree, Qt::Key_F2);
    for (QLineEdit* line : tree.viewport()->findChildren<QLineEdit*>())
        if (line->isVisible())
            return line;
    return nullptr;
}

void TypeAndEnter(QLineEdit* editor, const QString& text)
{
    // Selecting everything first makes the typed text replace the old name; processEvents lets the
    // commit finish.
    editor->selectAll();
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
}

}  // namespace

TEST(KelvoTreeView, EditsNodeNamesInPlaceOnlyWhenNotReadOnly)
{
    TKelvoTreeView tree;
    tree.show();
    TTreeNode* before = tree.AddChild(nullptr, "Before");
    // A new tree starts read-only, so F2 opens no editor.
    EXPECT_TRUE(tree.ReadOnly());
    EXPECT_EQ(OpenEditor(tree, before), nullptr);

    // Nodes made before and after are editable once the tree is not read-only.
    tree.SetReadOnly(false);
    TTreeNode* after = tree.AddChild(before, "After");
    tree.FullExpand();
    for (TTreeNode* node : {before, after}) {
        QLineEdit* editor = OpenEditor(tree, node);
        ASSERT_NE(editor, nullptr);
        TypeAndEnter(editor, "Typed");
        EXPECT_EQ(node->text(0), "Typed");  // without a listener the node takes the text
    }

    // OnEditing can refuse a node; a listener of OnEdited decides the text.
    tree.OnEditing = [before](TTreeNode* node) { return node != before; };
    EXPECT_EQ(OpenEditor(tree, before), nullptr);
    std::vector<std::pair<TTreeNode*, QString>> edited;
    QObject::connect(&tree, &TKelvoTreeView::OnEdited,
                     [&edited](TTreeNode* node, const QString& text) { edited.emplace_back(node, text); });
    QLineEdit* editor = OpenEditor(tree, after);
    ASSERT_NE(editor, nullptr);
    TypeAndEnter(editor, "Other");
    ASSERT_EQ(edited.size(), 1u);
    EXPECT_EQ(edited[0].first, after);
    EXPECT_EQ(edited[0].second, "Other");
    // With a listener connected the node keeps its old text; only the signal received "Other".
    EXPECT_EQ(after->text(0), "Typed");

    tree.SetReadOnly(true);
    EXPECT_EQ(OpenEditor(tree, after), nullptr);
}
