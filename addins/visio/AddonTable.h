#pragma once
// The add-on records the Visio add-on registers, in registration order. Their
// names are part of the drawing format: drawings run the add-ons by name from
// their cells' formulas.

#include <span>

#include "platform/office/VisioAddonKit.h"

namespace addins::visio {

// The thirteen records: ordinal, attributes, enable mask, invoke mask (0) and name.
std::span<const platform::office::visio_addon::VisioAddonRecord> AddonTable();

}  // namespace addins::visio
