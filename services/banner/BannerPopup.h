#pragma once
// The cross-promotion popup: the banner picture over a light shade, a "DOWNLOAD"
// button that opens the banner's link and a close button. One opening at a time.
#include <memory>
#include <string>

#include "platform/engine/Handle.h"
#include "platform/engine/Node.h"
#include "platform/engine/Resources.h"

namespace vornix {

class Game;

class BannerPopup {
 public:
  // Returns the popup's picture node; none when a popup is open already or there is
  // nothing to show.
  static Node* Open(Game& game, std::shared_ptr<const Picture> texture, const std::string& bannerLink);
  // Moves an open popup's picture to its place for the current banner height.
  static void Follow(const Game& game, Node& banner);

 private:
  BannerPopup(Game& game, std::string bannerLink) : _game(game), _bannerLink(std::move(bannerLink)) {}
  void OnDownload();
  void OnClose();

  Game& _game;
  Weak<Node> _bg;
  std::string _bannerLink;
};

}  // namespace vornix
