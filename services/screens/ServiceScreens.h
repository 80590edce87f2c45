#pragma once
// The screens of the desktop's outside services, each a root of its own above the
// game: the notification permission ("PermissionView"), the game-services sign-in
// ("SignInView"), leaderboard ("LeaderboardView") and achievements
// ("AchievementsView"). They need nothing of the game's controller.
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "platform/gameservices/GameServicesScreens.h"

namespace vornix {

class Node;
class World;
class Culture;

class ServiceScreens : public GameServicesScreens {
 public:
  ServiceScreens(World& world, const Culture& culture) : _world(world), _culture(culture) {}

  // "Allow" answers true, "Don't allow" false; either closes the screen.
  void ShowPermission(std::function<void(bool allow)> answer);
  void ShowSignIn(std::function<void(bool signIn)> answer) override;
  void ShowLeaderboard(const LeaderboardPage& page) override;
  void ShowAchievements(const std::vector<AchievementRow>& rows) override;

  // Where popups go: the room above the banner, clear of the screen's edges. Without
  // it they are centred on the screen.
  void SetPopupRoom(std::function<Rect()> room) { _popupRoom = std::move(room); }

  // Whether one of the game's panels or dialogs is open under a screen about to open.
  // The screen then shades it almost away, so that nothing of it (a panel's close
  // button at its corner) seems to belong to the screen's own popup.
  void SetBoxBeneath(std::function<bool()> isOpen) { _isBoxBeneath = std::move(isOpen); }

  // What the leaderboard's "Achievements" button opens.
  void SetOpenAchievements(std::function<void()> open) { _openAchievements = std::move(open); }

 private:
  // The "Best weeks" table under the player's row, its top `top` units above the popup's centre.
  void ShowBestWeeks(Node& popup, const std::vector<ScoreWeek>& weeks, float top, float rowHeight);

  // A counting achievement's bar and "Best so far: 4 machines", from `left` in its row.
  void ShowCount(Node& row, const AchievementCount& count, bool isUnlocked, Vec2 left);

  Vec2 PopupCentre() const;
  // The shaded root and its popup, above everything.
  struct Frame {
    Node* root = nullptr;  // destroying it closes the screen
    Node* popup = nullptr;
  };
  Frame OpenFrame(const std::string& rootName, Vec2 popupSize, const std::string& title) const;

  std::function<void()> _openAchievements;
  std::function<Rect()> _popupRoom;
  std::function<bool()> _isBoxBeneath;
  World& _world;
  const Culture& _culture;
};

}  // namespace vornix
