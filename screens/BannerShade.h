#pragma once
// The banner lies above every layer of the game, so a panel, dialog or service screen
// could not darken it. This component lays the same shade over the banner for every
// box open below it: the banner dims with the rest of the screen and takes no touch
// while a box is up.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

namespace vornix {

class Node;
class World;

class BannerShade : public Component {
 public:
  std::string TypeName() const override { return "BannerShade"; }
  void OnFrame() override;

  // How much of the banner's light the open boxes below it let through (1: none open).
  static float LightThrough(const World& world);

 private:
  Weak<Node> _shade;
};

}  // namespace vornix
