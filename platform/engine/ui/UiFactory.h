#pragma once
// The UI element factory. Every screen, animated element and overlay builds its
// elements with these and then parents and places the returned node itself; Game
// exposes them as its class-level CreateImage, CreateButton and CreateLabel.
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Elements.h"
#include "platform/engine/Math.h"
#include "platform/engine/Node.h"

namespace vornix::ui {

std::unique_ptr<Node> CreateImage(const std::string& name, std::shared_ptr<const Picture> sprite, Vec2 size,
                                  Color color, ImageType type);
std::unique_ptr<Node> CreateImage(const std::string& name, const std::string& file, Vec2 size, Color color,
                                  ImageType type);
std::unique_ptr<Node> CreateButton(const std::string& name, const std::string& file, Vec2 size,
                                   std::function<void()> callback, const std::string& pressed,
                                   const std::string& disabled);
std::unique_ptr<Node> CreateLabel(const std::string& name, const std::string& font, const std::string& label,
                                  int font_size, Color color, Vec2 label_size, TextAnchor anchor,
                                  float line_space);

}  // namespace vornix::ui
