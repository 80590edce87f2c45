#pragma once
// Pieces every screen builds with: placing a child, centred captions, the modal frame
// of dialogs and panels, and opening an address.
#include <memory>
#include <string>

#include "platform/engine/Elements.h"
#include "platform/engine/Math.h"
#include "platform/engine/Node.h"

namespace vornix {

class Game;
class Resources;

// Parents `child` under `parent` at `position` (z = 0) and returns it.
Node* Place(Node& parent, std::unique_ptr<Node> child, Vec2 position);

// A centred text in the common font, line spacing 1, from the game's resources (or
// those given).
std::unique_ptr<Node> Caption(const Game& game, const std::string& name, const std::string& text,
                              int fontSize, Color color, Vec2 size);
std::unique_ptr<Node> Caption(Resources& resources, const std::string& name, const std::string& text,
                              int fontSize, Color color, Vec2 size);

// A button caption with its black outline, centred on the button.
void ButtonCaption(Node& button, const std::string& name, const std::string& text, float width);

struct ModalFrame {
  Node* root = nullptr;  // the shade over the whole screen: destroying it closes the box
  Node* popup = nullptr;
};

// The centre of the safe area above the banner, where boxes sit.
Vec2 PopupPoint(const Game& game);

// The largest box that fits at PopupPoint while keeping 24 dp from the screen's edges
// and the safe area's.
Vec2 PopupRoom(const Game& game);

// The shade named `rootName` over the whole screen, appended last under the cover
// layer; nullptr when the cover layer is gone.
Node* BuildShade(Game& game, const std::string& rootName);

// The shade named `rootName` over the whole screen, appended last under the cover
// layer so the box is in front of every panel, and the popup at `popupPosition`
// (above the banner unless given); empty when the cover layer is gone.
ModalFrame BuildModalFrame(Game& game, const std::string& rootName, Vec2 popupSize);
ModalFrame BuildModalFrame(Game& game, const std::string& rootName, Vec2 popupSize, Vec2 popupPosition);

// True while a box of that root name is under the cover layer and not closing.
bool IsBoxOpen(Game& game, const std::string& rootName);

// A "Close" button on the popup that takes the whole box down.
void PlaceCloseButton(Node& popup, Node& root, Vec2 position);

// A one-line text cell of a table row, centred on x.
void PlaceCell(Node& row, const std::string& name, const std::string& text, int fontSize, Color color,
               float x, Vec2 size, TextAnchor anchor = TextAnchor::MiddleCenter);

// An empty node for one row of a table, at height y on the popup.
Node& PlaceRow(Node& popup, const std::string& name, float y);

// Every address the game opens shows in the dump, whether or not an opener is there.
void OpenUrl(const Game& game, const std::string& url);

}  // namespace vornix
