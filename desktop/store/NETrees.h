#pragma once
// The twenty NE tree views of the program, by index: 0 the cabinet tree,
// 1 to 5 the spill-line trees, 6 to 17 the cabinet-configuration panels
// (panel n = index n + 5), 18 and 19 the trees of the NE and tile wizards.

#include <array>

namespace desktop::components {
class TKelvoTreeView;
}

inline constexpr int kNETreeCount = 20;
extern std::array<desktop::components::TKelvoTreeView*, kNETreeCount> NETreeTable;
