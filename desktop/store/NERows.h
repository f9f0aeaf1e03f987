#pragma once
// TNERows: the rows of the NE table ("Address") read in one pass, in the
// order of its "Parent_NE" index, with the children of every NE at hand. The
// trees are built from it: one query in index order costs far less than a
// lookup per parent, and a walk over it can guard against Parent_Id cycles.
//
// Also the lookups of the current row of one NE on NESearch that the cabinet
// and NE procedures share.

#include <QMetaObject>

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

class TDesktop;

namespace platform::db {
class TTable;
}

struct TNERow {
    int ID = 0;
    int Parent_Id = 0;
    int level = 0;
    double start_time = 0;
    double stop_time = 0;
    bool Locked = false;
    int CabPosition = 0;
    std::string name;  // ne_long_name

    // A row that lists and trees show: not a past version, not taken out of
    // the cabinet view (level -1).
    bool Live() const { return stop_time == 0 && level != -1; }
};

class TNERows {
public:
    // Reads every row of the NE table through NESearch1 (refreshed first, so
    // that the rows of other running copies are seen).
    static TNERows Read(TDesktop& desk);
    // Reads every row of an open table of "Address" from its first row on.
    static TNERows Read(platform::db::TTable& table);

    // Every row, in index order.
    const std::vector<TNERow>& Rows() const { return rows_; }
    // The current row (stop_time 0) of an NE, else none.
    const TNERow* Current(int id) const;
    // The current row of an NE when it is live, else none.
    const TNERow* Live(int id) const;
    // Calls f(row) for every row whose Parent_Id is the id, in index order
    // (all of them, live or not).
    template <class F>
    void ForEachChild(int parentId, F&& f) const
    {
        if (const auto it = children_.find(parentId); it != children_.end())
            for (size_t index : it->second)
                f(rows_[index]);
    }
    bool HasChildren(int parentId) const { return children_.count(parentId) != 0; }
    // The first row (in index order) whose Parent_Id is the id; none without one.
    const TNERow* FirstChild(int parentId) const;

private:
    std::vector<TNERow> rows_;
    std::unordered_map<int, size_t> current_;
    std::unordered_map<int, std::vector<size_t>> children_;
};

// The NE rows read once for several walks in a row (the cabinet list and
// the trees filled after it): read at the first call of Rows(), and again at
// a later call only when this program changed the NE table in between (the
// data module's RecordChanged of an NE). A walk keeps the rows it was handed
// for as long as it runs, even when they are read again meanwhile.
class TSharedNERows {
public:
    explicit TSharedNERows(TDesktop& desk);
    ~TSharedNERows();
    TSharedNERows(const TSharedNERows&) = delete;
    TSharedNERows& operator=(const TSharedNERows&) = delete;

    std::shared_ptr<const TNERows> Rows();
    // How many times the rows were read.
    int Reads() const { return reads_; }

private:
    TDesktop& desk_;
    std::shared_ptr<const TNERows> rows_;
    int reads_ = 0;
    QMetaObject::Connection changed_;
};

// Positions NESearch on the current row (stop_time 0) of an NE; false when
// there is none.
bool LocateCurrentNE(TDesktop& desk, int id);

// The current row of an NE located on NESearch; none when there is none.
std::optional<TNERow> LocateNERow(TDesktop& desk, int id);

// Appends the ids of the live descendants of an NE, depth first, parents
// before their children.
void CollectSubtreeIds(TDesktop& desk, int id, std::vector<int>& list);

// Fills the cache of the NE table (TDesktop::DbGridAddress) by walking
// NESearch1 from its first row.
void FillAddressCache(TDesktop& desk);

// What taking an NE out of the cabinet view came to.
enum class TRemoveFromCabinet { NotFound, Cabinet, Removed };
// Takes an NE out of the cabinet view: its level becomes -1, which every tree
// leaves out; its descendants keep their levels. A cabinet (level 0) is
// refused and nothing changes. Announces NEsRemoved.
TRemoveFromCabinet RemoveNEFromCabinetView(TDesktop& desk, int id);
