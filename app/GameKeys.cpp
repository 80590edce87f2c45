#include "app/GameKeys.h"

#include "game/Game.h"

namespace vornix {

KeyBindings GameKeys(Game& game) {
  const std::string buttons = "GameView/BG/Button Box/";
  KeyBindings keys;
  keys.clicks = {{"Space", buttons + "Spin Button"},
                 {"Enter", buttons + "Spin Button"},
                 {"Return", buttons + "Spin Button"},
                 {"B", buttons + "Bet Button"},
                 {"M", buttons + "Max Bet Button"}};
  keys.actions = {{"I", [&game] { game.ShowGameInfo(); }}, {"S", [&game] { game.ShowStatistics(); }}};
  return keys;
}

}  // namespace vornix
