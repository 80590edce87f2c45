#pragma once
// The screens of the desktop's outside services, each a root of its own above the
// game: the notification permission ("PermissionView"), the game-services sign-in
// ("SignInView"), leaderboard ("LeaderboardView") and achievements
// ("AchievementsView"). They need nothing of the game's controller.
#include <functional>
#include <vector>

#include "platform/gameservices/GameServicesScreens.h"

namespace vornix {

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

  // What the leaderboard's "Achievements" button opens.
  void SetOpenAchievements(std::function<void()> open) { _openAchievements = std::move(open); }

 private:
  std::function<void()> _openAchievements;
  World& _world;
  const Culture& _culture;
};

}  // namespace vornix
