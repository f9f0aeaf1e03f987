/*
 * Defines the NE tree-view table; every entry starts out as null.
 */
#include "desktop/store/NETrees.h"

std::array<desktop::components::TKelvoTreeView*, kNETreeCount> NETreeTable{};
