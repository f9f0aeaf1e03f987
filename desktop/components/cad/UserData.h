#pragma once
// The free name/value pairs every shape carries; the map code reads what a
// shape stands for from them ("Type" and the like). Names are compared
// exactly, with case, and a name is kept once with its first value.

#include <QString>

#include <vector>

namespace desktop::components::cad {

struct TUserDataRecord {
    QString Name;
    QString Value;
};
using TArrUserDataRecord = std::vector<TUserDataRecord>;

class TUserData {
public:
    // False and no change when a pair of that name exists; else appends it.
    bool AddValue(const QString& name, const QString& value);
    // The value of the first pair of that name; empty when there is none.
    QString GetValue(const QString& name) const;
    // The list becomes a copy of the source's pairs, in order.
    void Assign(const TUserData& source) { pairs_ = source.pairs_; }
    int Count() const { return static_cast<int>(pairs_.size()); }
    const TArrUserDataRecord& Pairs() const { return pairs_; }

private:
    TArrUserDataRecord pairs_;
};

}  // namespace desktop::components::cad
