#pragma once
// The small notice the player sees while progress is not reaching the disk.
#include "platform/engine/World.h"

namespace vornix {

// Shows the text node "Save Warning" at the top of the cover layer while `isShown`,
// and removes it otherwise; it stays above panels opened after it.
void UpdateSaveWarning(World& world, Node& coverView, bool isShown);

}  // namespace vornix
