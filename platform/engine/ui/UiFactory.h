#pragma once
// The UI element factory. Every screen, animated element and overlay builds its
// elements with these and then parents and places the returned node itself; Game
// exposes them as its CreateImage, CreateButton and CreateLabel. Pictures and fonts
// named by resource path load from the resources given.
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Elements.h"
#include "platform/engine/Math.h"
#include "platform/engine/Node.h"
#include "platform/engine/Resources.h"

namespace vornix::ui {

// The resources of the world `node` is in; it must be in one.
Resources& ResourcesOf(const Node& node);

std::unique_ptr<Node> CreateImage(const std::string& name, std::shared_ptr<const Picture> sprite, Vec2 size,
                                  Color color, ImageType type);
std::unique_ptr<Node> CreateImage(Resources& resources, const std::string& name, const std::string& file,
                                  Vec2 size, Color color, ImageType type);
std::unique_ptr<Node> CreateButton(Resources& resources, const std::string& name, const std::string& file,
                                   Vec2 size, std::function<void()> callback, const std::string& pressed,
                                   const std::string& disabled);
std::unique_ptr<Node> CreateLabel(Resources& resources, const std::string& name, const std::string& font,
                                  const std::string& label, int font_size, Color color, Vec2 label_size,
                                  TextAnchor anchor, float line_space);

}  // namespace vornix::ui
