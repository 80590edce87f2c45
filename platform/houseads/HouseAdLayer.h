#pragma once
// Drawing helpers of the house-ad network: its own scene roots above every game
// view, kept in the order banner < consent form < full-screen ad, and small node
// builders in screen units (the camera's design units, origin at the centre).
#include <memory>
#include <string>

#include "platform/engine/World.h"
#include "platform/engine/ui/UiFactory.h"

namespace vornix::house {

inline constexpr const char* kBannerRoot = "BannerView";
inline constexpr const char* kConsentRoot = "ConsentView";
inline constexpr const char* kAdRoot = "AdView";
inline constexpr const char* kFont = "Fonts/Rambla-Bold";

// The named root, made when missing; the house roots are raised above every other.
Node& Root(World& world, const std::string& name);
Node* FindRoot(World& world, const std::string& name);

Vec2 ScreenUnits(const World& world);
Rect SafeAreaUnits(const World& world);
float UnitsPerPixel(const World& world);

// The UI factory's nodes with the defaults the ads use.
inline std::unique_ptr<Node> MakeImage(World& world, const std::string& name, const std::string& picture,
                                       Vec2 size, Color color = Color::White(),
                                       ImageType type = ImageType::Simple) {
  return ui::CreateImage(world.resources(), name, picture, size, color, type);
}
inline std::unique_ptr<Node> MakeImage(const std::string& name, std::shared_ptr<const Picture> picture,
                                       Vec2 size) {
  return ui::CreateImage(name, std::move(picture), size, Color::White(), ImageType::Simple);
}
// A text in the game's font that takes no touches, so it never blocks a button under it.
inline std::unique_ptr<Node> MakeLabel(World& world, const std::string& name, const std::string& text,
                                       int fontSize, Color color, Vec2 box,
                                       TextAnchor anchor = TextAnchor::MiddleCenter) {
  return ui::CreateLabel(world.resources(), name, kFont, text, fontSize, color, box, anchor, 1);
}
Node* Place(Node& parent, std::unique_ptr<Node> child, Vec2 position);

}  // namespace vornix::house
