#pragma once
// The cabinet's art around the design space: its crown up to the top of a screen
// taller than the design, its base in the banner's band (what shows when no banner
// does), and the backing that hides the header behind an open pay table. None of it
// takes touches.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

namespace vornix {

class Game;
class Node;

class CabinetArt : public Component {
 public:
  // Builds the pieces on the machine picture, whose rectangle is the cabinet's.
  CabinetArt(Game& game, Node& machine, float designTop);
  std::string TypeName() const override { return "CabinetArt"; }
  // The base follows the banner's height; the backing shows while the pay table does.
  void OnFrame() override;

 private:
  void FitFooter();

  Game& _game;
  Weak<Node> _machine, _footer, _emblem, _backing;
};

}  // namespace vornix
