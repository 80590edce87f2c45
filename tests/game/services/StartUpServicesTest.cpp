// What every start does for the notifications: the channel, the permission request
// and the schedule, and the permission screen and settings shortcut of the desktop.
#include <gtest/gtest.h>

#include "game/Game.h"
#include "platform/notifications/RecordingNotificationService.h"
#include "tests/support/GameHarness.h"

namespace vornix::test {
namespace {

// The service only records, so the test reads the order and content of the calls without a real
// notification system.
TEST(StartUpNotifications, TheStartHookRegistersTheChannelAsksForPermissionAndSchedules) {
  auto service = std::make_shared<RecordingNotificationService>();
  GameHarness h(LaunchOptions{}, nullptr, [&](SessionConfig& config) { config.notifications = service; });
  h.Frames(1);
  // Ends the test unless there is exactly one channel, because the next line takes the first.
  ASSERT_EQ(service->Channels().size(), 1u);
  const NotificationChannel& channel = service->Channels()[0];
  EXPECT_EQ(channel.id, "default_channel");
  EXPECT_EQ(channel.name, "Default Channel");
  EXPECT_EQ(channel.description, "Generic notifications");
  EXPECT_EQ(channel.importance, Importance::Default);
  EXPECT_EQ(channel.group, "");
  // Joined with "or", so a single one of the four switches being on fails the check.
  EXPECT_FALSE(channel.canBypassDnd || channel.canShowBadge || channel.enableLights ||
               channel.enableVibration);
  EXPECT_EQ(channel.lockScreenVisibility, LockScreenVisibility::Private);

  const auto& calls = service->Calls();
  // A lower bound is enough here: the first three calls are checked by position and the schedule's
  // other calls follow them. The channel must come before the permission request, and both before
  // the first notification.
  ASSERT_GE(calls.size(), 3u);
  EXPECT_EQ(calls[0].name, "RegisterChannel");
  EXPECT_EQ(calls[1].name, "RequestPermission");
  EXPECT_EQ(calls[2].name, "CheckStatus");
  EXPECT_EQ(calls[2].id, 1001);
  // Started on 23 December 2026: the 2024, 2025 and 2026 dates have passed, 2027's
  // are ahead; both bonuses are still ahead of a first launch.
  std::vector<int> sent;
  // Only Send calls count, so a passed date shows up as a missing id. The 20 ids are compared in
  // sending order, not just as a set.
  for (const auto& call : service->CallsNamed("Send")) sent.push_back(call.id);
  EXPECT_EQ(sent, (std::vector<int>{1001, 1002, 1003, 1004, 1005, 1006, 2701, 2702, 2703, 2704,
                                    2705, 203,  205,  207,  215,  301,  302,  303,  101,  102}));
  // The dump lists each call under the service.
  EXPECT_EQ(h.session().Dump()["services"]["notifications"][0]["call"], "RegisterChannel");
}

TEST(StartUpNotifications, ASecondStartUpdatesThePendingNotificationsInPlace) {
  const auto dir = TempDataDir();
  LaunchOptions options;
  options.dataDir = dir.string();
  {
    // This session fills the schedule and ends with its scope, so the second one reads the
    // finished state from the same directory.
    GameHarness first(options);
    first.Frames(1);
  }
  GameHarness second(options);
  second.Frames(1);
  std::vector<std::string> calls;
  // A named copy, so that the loop over a part of it does not depend on how long the result of
  // Dump() lives.
  const auto dump = second.session().Dump();
  for (const auto& call : dump["services"]["notifications"])
    if (call["call"] == "Send" || call["call"] == "Update") calls.push_back(call["call"]);
  // Twenty updates, one for each id of a first start; a single Send among them would break the
  // equality.
  EXPECT_EQ(calls, std::vector<std::string>(20, "Update"));
  // Updating in place keeps the schedule at 20 entries, where sending again under new entries
  // would double it.
  EXPECT_EQ(dump["schedule"].size(), 20u);
  std::filesystem::remove_all(dir);
}

TEST(StartUpNotifications, AskingShowsThePermissionScreenOnceAndKeepsTheAnswer) {
  const auto dir = TempDataDir();
  LaunchOptions options;
  options.dataDir = dir.string();
  options.notificationPermission = "ask";
  {
    GameHarness h(options);
    // The start hook runs in the first frame, and the screen is looked for after a second one.
    h.Frames(2);
    ASSERT_TRUE(h.Find("PermissionView"));
    // A request without an answer counts as no permission.
    EXPECT_FALSE(h.game().HasNotificationPermission());
    ASSERT_TRUE(h.Click("PermissionView/Popup/Allow"));
    h.Frames(1);
    EXPECT_FALSE(h.Find("PermissionView"));
    EXPECT_TRUE(h.game().HasNotificationPermission());
  }
  // The options still say "ask", so only the answer saved in the directory can keep the screen
  // away.
  GameHarness h(options);
  h.Frames(2);
  EXPECT_FALSE(h.Find("PermissionView"));
  EXPECT_TRUE(h.game().HasNotificationPermission());
  const auto queries = h.session().Dump()["services"]["permissions"];
  // The second start still asks the service once, but it gets the stored answer without a screen.
  ASSERT_EQ(queries.size(), 1u);
  EXPECT_EQ(queries[0]["args"]["permission"], "android.permission.POST_NOTIFICATIONS");
  std::filesystem::remove_all(dir);
}

TEST(StartUpNotifications, TheSettingsShortcutOpensThePermissionScreenToChangeTheAnswer) {
  GameHarness h;
  h.Frames(1);
  EXPECT_TRUE(h.game().HasNotificationPermission());  // granted by the desktop's setting
  Game::OpenNotificationSettings();
  h.Frames(1);
  ASSERT_TRUE(h.Find("PermissionView"));
  ASSERT_TRUE(h.Click("PermissionView/Popup/Don't allow"));
  // The answer takes effect with the click; no frame is needed in between.
  EXPECT_FALSE(h.game().HasNotificationPermission());
  std::vector<std::string> steps;
  const auto dump = h.session().Dump();
  for (const auto& call : dump["services"]["android"]) {
    std::string step = call["call"];
    // The method name is added only where a call has one, which tells the several "Call" steps
    // apart. Looking up a missing key in a constant JSON object is undefined, hence the test with
    // contains.
    if (call["args"].contains("method")) step += " " + call["args"]["method"].get<std::string>();
    steps.push_back(step);
  }
  // Compared whole and in order, so a missing Release or one that comes before startActivity
  // fails.
  EXPECT_EQ(steps, (std::vector<std::string>{"FindClass", "GetStaticObjectField", "NewObject",
                                             "CallString getPackageName", "Call setAction", "Call setFlags",
                                             "Call putExtra", "Call startActivity", "Release", "Release",
                                             "Release"}));
}

}  // namespace
}  // namespace vornix::test
