// The desktop's notification service: the schedule in the game's file, statuses
// by fire time, the permission answer, and what the window shows.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>

#include "platform/clock/ManualClock.h"
#include "platform/notifications/LocalNotificationService.h"
#include "platform/store/SqlitePreferencesStore.h"

namespace vornix {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// 23 December 2026, 08:00 UTC. With a fixed start the results do not depend on when the tests run.
const TimePoint kStart = std::chrono::sys_days{std::chrono::December / 23 / 2026} + 8h;

class LocalNotificationServiceTest : public testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep tests that run at once in separate folders, and
    // leftovers under the same name are cleared. The folder is not created here, which the test of
    // a missing file relies on.
    _folder = fs::temp_directory_path() / ("vornix-notify-" + std::to_string(getpid()) + "-" +
                                           testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(_folder);
  }
  void TearDown() override {
    // Both objects are gone before their folder is deleted. One test also calls this itself
    // between its cases, so it has to work again when there is nothing left to release.
    service.reset();
    store.reset();
    fs::remove_all(_folder);
  }

  // A new run of the game on the same file.
  void Start(PermissionMode mode = PermissionMode::Granted) {
    // The previous run is closed completely before the same file is opened again. The clock is
    // left alone, so time carries on from one run to the next.
    service.reset();
    store.reset();
    store = std::make_unique<SqlitePreferencesStore>(File());
    service = std::make_unique<LocalNotificationService>(clock, mode);
    // Attaching connects the service to the file, which is how the schedule and the permission
    // answer of an earlier run come back.
    ASSERT_TRUE(store->Attach(service->Table()));
    // Registered anew on every start, because a notification sent on an unregistered channel is
    // dropped.
    service->RegisterChannel({"default_channel", "Default Channel", "Generic notifications"});
  }
  fs::path File() const { return _folder / "preferences.sqlite"; }

  // The id matters for Update, which goes by the notification's own. Send takes the id as an
  // argument, so the tests pass 0 here.
  static Notification Note(int id, TimePoint fire, const std::string& title = "title") {
    Notification n;
    n.id = id;
    n.title = title;
    n.text = "text";
    n.smallIcon = "icon_0";
    n.largeIcon = "icon_1";
    n.fireTime = fire;
    n.fireTimeLocal = "local";
    return n;
  }

  ManualClock clock{kStart};
  std::unique_ptr<SqlitePreferencesStore> store;
  std::unique_ptr<LocalNotificationService> service;

 private:
  fs::path _folder;
};

TEST_F(LocalNotificationServiceTest, StatusFollowsTheScheduleAndTheClock) {
  Start();
  // An id that was never sent and one that was cancelled give the same status.
  EXPECT_EQ(service->CheckStatus(203), NotificationStatus::Undetermined);
  service->Send(Note(0, kStart + 1h), "default_channel", 203);
  EXPECT_EQ(service->CheckStatus(203), NotificationStatus::Scheduled);
  clock.Advance(1h);  // the fire time itself counts as delivered
  EXPECT_EQ(service->CheckStatus(203), NotificationStatus::Delivered);
  // Cancelling also works after delivery and makes the service forget the id.
  service->Cancel(203);
  EXPECT_EQ(service->CheckStatus(203), NotificationStatus::Undetermined);
}

TEST_F(LocalNotificationServiceTest, SendAndUpdateReplaceTheNotificationOfAnId) {
  Start();
  service->Send(Note(0, kStart + 1h, "first"), "default_channel", 101);
  // Update finds 101 through the notification itself and replaces both title and time. The
  // schedule then holds 102 at 08:30 and 101 at 10:00, with nothing left at 09:00.
  service->Update(Note(101, kStart + 2h, "second"), "default_channel");
  service->Send(Note(0, kStart + 30min, "other"), "default_channel", 102);
  const auto schedule = service->Schedule();
  ASSERT_EQ(schedule.size(), 2u);
  EXPECT_EQ(schedule[0].notification.id, 102);  // soonest first
  EXPECT_EQ(schedule[1].notification.title, "second");
  EXPECT_EQ(schedule[1].notification.fireTime, kStart + 2h);
}

TEST_F(LocalNotificationServiceTest, ANotificationOnAnUnregisteredChannelIsDropped) {
  Start();
  // The drop is silent: nothing is returned or thrown, and it shows only in the status and the
  // empty schedule.
  service->Send(Note(0, kStart + 1h), "other_channel", 5);
  EXPECT_EQ(service->CheckStatus(5), NotificationStatus::Undetermined);
  EXPECT_TRUE(service->Schedule().empty());
}

TEST_F(LocalNotificationServiceTest, ScheduleReachesTheFileWithTheFrameCommitAndOutlivesTheRun) {
  Start();
  service->Send(Note(0, kStart + 3h, "Lucky"), "default_channel", 1001);
  service->Send(Note(0, kStart + 1h), "default_channel", 203);
  EXPECT_TRUE(ReadPendingSchedule(File(), kStart).empty());  // still waiting for the commit
  store->CommitFrame();
  auto pending = ReadPendingSchedule(File(), kStart);
  ASSERT_EQ(pending.size(), 2u);
  // 203 was sent second but fires at 09:00, before 1001 at 11:00, so the file's schedule also
  // comes back by time.
  EXPECT_EQ(pending[0].notification.id, 203);
  EXPECT_EQ(pending[1].notification.title, "Lucky");
  EXPECT_EQ(pending[1].channel, "default_channel");
  EXPECT_EQ(pending[1].notification.smallIcon, "icon_0");
  // Pending means later than the clock given.
  EXPECT_EQ(ReadPendingSchedule(File(), kStart + 1h).size(), 1u);

  service->Cancel(203);
  Start();  // the next run reads the schedule back; the cancel was committed on the way out
  EXPECT_EQ(service->CheckStatus(203), NotificationStatus::Undetermined);
  EXPECT_EQ(service->CheckStatus(1001), NotificationStatus::Scheduled);
}

TEST_F(LocalNotificationServiceTest, PendingScheduleOfAMissingFileIsEmptyAndCreatesNothing) {
  // Start has not been called, so not even the folder exists. Reading must not create the file, as
  // opening a database with SQLite's defaults would.
  EXPECT_TRUE(ReadPendingSchedule(File(), kStart).empty());
  EXPECT_FALSE(fs::exists(File()));
}

TEST_F(LocalNotificationServiceTest, PermissionComesFromTheModeUntilThePlayerAnswers) {
  struct Case {
    PermissionMode mode;
    std::optional<bool> answer;  // what the player picks on the screen, if it opens
    // The status of one request before and after the player's answer. Without a prompt the two are
    // the same.
    PermissionStatus before, after;
    bool prompts;
  };
  const Case cases[] = {
      {PermissionMode::Granted, std::nullopt, PermissionStatus::Allowed, PermissionStatus::Allowed, false},
      {PermissionMode::Denied, std::nullopt, PermissionStatus::Denied, PermissionStatus::Denied, false},
      {PermissionMode::Ask, true, PermissionStatus::RequestPending, PermissionStatus::Allowed, true},
      {PermissionMode::Ask, false, PermissionStatus::RequestPending, PermissionStatus::Denied, true},
  };
  for (const auto& c : cases) {
    Start(c.mode);
    int prompts = 0;
    std::function<void(bool)> answer;
    // Keeps the callback instead of answering at once, so that the request can be seen while it is
    // pending.
    service->SetPermissionPrompt([&](std::function<void(bool)> a) {
      ++prompts;
      answer = std::move(a);
    });
    auto request = service->RequestPermission();
    // Comes while the first request may still be open, and must not prompt a second time.
    service->RequestPermission();  // the screen opens once
    EXPECT_EQ(prompts, c.prompts ? 1 : 0);
    EXPECT_EQ(request->Status(), c.before);
    // Skipped for the Granted and Denied modes, where no screen opened and there is no callback to
    // call.
    if (answer && c.answer) answer(*c.answer);
    // The same request object is read again: it follows the answer, and no new request is needed.
    EXPECT_EQ(request->Status(), c.after);
    EXPECT_EQ(LocalPermissionQuery(*service).HasUserAuthorizedPermission(POST_NOTIFICATIONS),
              c.after == PermissionStatus::Allowed);
    // Deletes the file between cases. Otherwise the yes stored by the third case would be found by
    // the fourth, which expects to be asked.
    TearDown();
  }
}

TEST_F(LocalNotificationServiceTest, TheStoredAnswerOutlivesTheRunAndTheSettingsScreenChangesIt) {
  Start(PermissionMode::Ask);
  std::function<void(bool)> answer;
  int prompts = 0;
  // Shared by both runs, so the count goes on across the restart. It has to be set again after
  // Start, which makes a new service.
  auto prompt = [&](std::function<void(bool)> a) {
    ++prompts;
    answer = std::move(a);
  };
  service->SetPermissionPrompt(prompt);
  service->RequestPermission();
  answer(false);

  Start(PermissionMode::Ask);
  service->SetPermissionPrompt(prompt);
  // The mode is still Ask, but the no from the first run takes precedence over it.
  EXPECT_EQ(service->RequestPermission()->Status(), PermissionStatus::Denied);
  EXPECT_EQ(prompts, 1);  // not asked again
  // The settings screen uses the same prompt, and opens it even though an answer is already
  // stored.
  service->OpenPermissionSettings();
  EXPECT_EQ(prompts, 2);
  answer(true);
  EXPECT_EQ(service->Permission(), PermissionStatus::Allowed);
  // Notifications are allowed at this point, yet a different permission's name still gets false.
  EXPECT_FALSE(LocalPermissionQuery(*service).HasUserAuthorizedPermission("android.permission.CAMERA"));
}

TEST_F(LocalNotificationServiceTest, OnlyNotificationsScheduledInThisRunComeDueOnceEach) {
  Start();
  // 101 fires at 08:10 and 102 at 10:00. The second run starts at 09:00, between the two, and adds
  // 203 for 09:05.
  service->Send(Note(0, kStart + 10min), "default_channel", 101);
  service->Send(Note(0, kStart + 2h), "default_channel", 102);
  store->CommitFrame();
  clock.Advance(1h);
  Start();  // 101 came due while the game was closed: this run does not show it
  service->Send(Note(0, kStart + 1h + 5min), "default_channel", 203);
  EXPECT_TRUE(service->TakeNewlyDue().empty());

  clock.Advance(5min);
  // At 09:05 both 101 and 203 are past their time, but just the one sent in this run is handed
  // out. 102 still has 55 minutes to go.
  auto due = service->TakeNewlyDue();
  ASSERT_EQ(due.size(), 1u);
  EXPECT_EQ(due[0].id, 203);
  EXPECT_TRUE(service->TakeNewlyDue().empty());
  // Taking a notification does not remove it from the schedule, so its status can still be asked.
  EXPECT_EQ(service->CheckStatus(203), NotificationStatus::Delivered);
}

TEST_F(LocalNotificationServiceTest, ADeniedPermissionShowsNothingButStillDelivers) {
  Start(PermissionMode::Denied);
  service->Send(Note(0, kStart + 1min), "default_channel", 203);
  clock.Advance(2min);
  // The permission decides what is handed out for showing, while the status below depends on the
  // schedule and the clock.
  EXPECT_TRUE(service->TakeNewlyDue().empty());
  EXPECT_EQ(service->CheckStatus(203), NotificationStatus::Delivered);
}

}  // namespace
}  // namespace vornix
