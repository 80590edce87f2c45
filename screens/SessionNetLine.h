#pragma once
// The session's time and net under the stat box ("Session: 12 min · net -84"), for a
// player who wants to see where the session stands (comfort.showSessionNet). It reads
// the session's statistics and writes nothing.
#include <cstdint>
#include <string>

#include "platform/engine/Component.h"

namespace vornix {

class Game;
class Node;
struct BoxLayout;

class SessionNetLine : public Component {
 public:
  static constexpr const char* NODE = "Session Net";

  // Places the line on the play screen's background when the setting asks for it: in the
  // gap under the stat box, or, where the boxes leave no gap (16:9 and wider), in the
  // header band beside the pay-table toggle.
  static void Build(Game& game, Node& background, const BoxLayout& layout);

  explicit SessionNetLine(Game& game) : _game(game) {}
  void OnFrame() override;

  static std::string Line(std::int64_t minutes, std::int64_t net, const Game& game);

 private:
  Game& _game;
  double _shownAt = -1;  // game time of the last refresh
  std::int64_t _shownSpins = -1;
};

}  // namespace vornix
