/*
 * Keeps the thirteen add-on records in a static array, in registration order, handed out as a
 * span.
 */
#include "addins/visio/AddonTable.h"

namespace addins::visio {
namespace {

using platform::office::visio_addon::VisioAddonRecord;

// Ordinals follow array order; renaming an entry breaks drawings that run it by name.
const VisioAddonRecord kAddons[] = {
    {1, 0x1, 0x1, 0, "Create Kelvo Tile"},
    {2, 0x1, 0x1, 0, "Create Kelvo Tile Snapshot"},
    {3, 0x1, 0x241, 0, "Create Kelvo Tile of selection"},
    {4, 0x1, 0x241, 0, "Associate with the Kelvo"},
    {5, 0x1, 0x1, 0, "Initiative"},
    {6, 0x1, 0x1, 0, "Outcome"},
    {7, 0x1, 0x1, 0, "Assumption"},
    {8, 0x1, 0x1, 0, "Contribution"},
    {9, 0x11, 0x10000, 0, "Pexo Startup"},
    {10, 0x11, 0x1, 0, "Trace Path Forward"},
    {11, 0x11, 0x1, 0, "Trace Path Backward"},
    {12, 0x11, 0x1, 0, "Contribution Moved"},
    {13, 0x1, 0x241, 0, "Open with the Kelvo"},
};

}  // namespace

// The span views static storage and stays valid.
std::span<const VisioAddonRecord> AddonTable() { return kAddons; }

}  // namespace addins::visio
