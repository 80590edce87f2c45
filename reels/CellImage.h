#pragma once
// Building blocks the animated elements use to make their own cells and overlays.
// CreateCellImage follows the UI factory's image rules exactly (a named node with an
// image element; size (0, 0) takes the picture's native size) so that these
// components can later call the factory instead without changing what they build.
#include <memory>
#include <string>

#include "platform/engine/Math.h"
#include "platform/engine/Node.h"

namespace vornix {

// An unparented node with an image element of the given colour; the picture is loaded
// from `file` unless it is "". A path that does not resolve leaves the image empty.
std::unique_ptr<Node> CreateCellImage(const std::string& name, const std::string& file, Vec2 size,
                                      Color color = Color::White());

// Parents `child` under `parent` (keeping local values) as its first child, so it is
// drawn under the siblings that were there before.
Node* AddFirstChild(Node& parent, std::unique_ptr<Node> child);

// Takes every child off `parent` now and destroys it; nothing under it is drawn again.
void DestroyChildren(Node& parent);

}  // namespace vornix
