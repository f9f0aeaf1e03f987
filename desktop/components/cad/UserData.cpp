/*
 * Keeps the pairs in a vector in insertion order. AddValue and GetValue both search it linearly,
 * so each call costs time in proportion to the number of pairs.
 */
#include "desktop/components/cad/UserData.h"

namespace desktop::components::cad {

bool TUserData::AddValue(const QString& name, const QString& value)
{
    for (const TUserDataRecord& pair : pairs_) {
        if (pair.Name == name)
            return false;
    }
    pairs_.push_back({name, value});
    return true;
}

QString TUserData::GetValue(const QString& name) const
{
    for (const TUserDataRecord& pair : pairs_) {
        if (pair.Name == name)
            return pair.Value;
    }
    return {};
}

}  // namespace desktop::components::cad
