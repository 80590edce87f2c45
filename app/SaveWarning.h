#pragma once
// The small notice the player sees while progress is not reaching the disk.
#include <string>

#include "platform/engine/World.h"

namespace vornix {

// Shows the text node "Save Warning" at the top of the cover layer while `isShown`,
// with `reason` (when not empty) in a smaller line under it, and removes it
// otherwise; it stays above panels opened after it.
void UpdateSaveWarning(World& world, Node& coverView, bool isShown, const std::string& reason = {});

}  // namespace vornix
