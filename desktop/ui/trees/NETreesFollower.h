#pragma once
// TNETreesFollower: the NE trees of one view (some places of the NE tree
// table) follow the NE changes of this copy by themselves: a new NE shows in
// the trees that show its parent, a renamed NE's nodes take the name, removed
// NEs leave the trees, and an NE deleted alone gives way to its children. The
// tree whose command made the change (TDeskViews::ActingTree) puts itself
// right. A view makes one for its trees when it is built; it lives as long as
// the view. Another copy's changes leave the trees as they are.

#include <QObject>

#include <string>
#include <vector>

class TDesktop;
class TDeskViews;

class TNETreesFollower : public QObject {
    Q_OBJECT
public:
    // `treeIndexes`: the places of the NE tree table that the view fills.
    TNETreesFollower(TDeskViews& views, std::vector<int> treeIndexes, QObject* parent);

private:
    void ShowCreated(int parentId);
    void ShowRenamed(int id, const std::string& name);
    void ShowRemoved(const std::vector<int>& ids);
    void ShowLiftedOut(int id, int parentId);
    bool Follows(int index) const;

    TDeskViews& views_;
    std::vector<int> trees_;
};
