#pragma once
// Escape closes the topmost thing that a player can close: a full-screen ad once its
// close button shows, a service screen, the keys overlay, a panel or a dialog with a
// cancel choice, then the pay table. It presses that thing's own "Close" or "Cancel"
// button, as a tap would. What has no such choice (an ad still counting down, an
// alert, the consent form) stays. With nothing open it asks "Quit Vornix?".
namespace vornix {

class Game;
class World;

void PressEscape(World& world, Game& game);

}  // namespace vornix
