// The rules of the notification schedule: yearly and one-off dates in local time,
// the drawn time of day, delays, and what happens to an id already delivered or
// pending.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <map>

#include "platform/clock/LocalCalendar.h"
#include "platform/clock/ManualClock.h"
#include "platform/notifications/RecordingNotificationService.h"
#include "platform/random/ScriptedRandom.h"
#include "services/NotificationScheduler.h"

namespace vornix {
namespace {

using namespace std::chrono_literals;

TimePoint Utc(const char* iso) {
  return *ParseIsoUtc(iso);
}

class NotificationScheduleTest : public testing::Test {
 protected:
  void SetUp() override { SetZone("UTC"); }
  void TearDown() override {
    if (_saved.empty())
      unsetenv("TZ");
    else
      setenv("TZ", _saved.c_str(), 1);
    tzset();
  }
  static void SetZone(const char* zone) {
    setenv("TZ", zone, 1);
    tzset();
  }

  // Local fire time of every id sent or updated, the last one winning.
  std::map<int, std::string> FireTimes() const {
    std::map<int, std::string> out;
    for (const auto& call : service.Calls())
      if (call.name == "Send" || call.name == "Update") out[call.id] = call.notification.fireTimeLocal;
    return out;
  }
  std::vector<std::string> CallNames() const {
    std::vector<std::string> names;
    for (const auto& call : service.Calls()) names.push_back(call.name + " " + std::to_string(call.id));
    return names;
  }
  void Start(const char* iso) { clock.Set(Utc(iso)); }

  ManualClock clock;
  ScriptedRandom random{{}, 3};
  RecordingNotificationService service;
  NotificationScheduler scheduler{&service, clock, random};

 private:
  std::string _saved = std::getenv("TZ") ? std::getenv("TZ") : "";
};

TEST_F(NotificationScheduleTest, YearlyHolidaysEarlierInTheYearThanTodayGoToTheNextYear) {
  struct Case {
    const char* now;
    const char* zone;
    std::map<int, std::string> years;  // expected year of each yearly id
  };
  const Case cases[] = {
      {"2026-12-31T10:00:00Z",
       "UTC",
       {{1001, "2027"}, {1002, "2027"}, {1003, "2027"}, {1004, "2027"}, {1005, "2027"}, {1006, "2027"}}},
      {"2026-07-01T10:00:00Z",
       "UTC",
       {{1001, "2027"}, {1002, "2027"}, {1003, "2027"}, {1004, "2026"}, {1005, "2026"}, {1006, "2026"}}},
      // Still 31 December in UTC, but already New Year's Day in Tokyo: that day counts.
      {"2026-12-31T22:30:00Z",
       "Asia/Tokyo",
       {{1001, "2027"}, {1002, "2027"}, {1003, "2027"}, {1004, "2027"}, {1005, "2027"}, {1006, "2027"}}},
  };
  for (const auto& c : cases) {
    SetZone(c.zone);
    service.ClearCalls();
    Start(c.now);
    scheduler.SendNotifications(true, {}, true, {});
    const auto fires = FireTimes();
    for (const auto& [id, year] : c.years) {
      ASSERT_TRUE(fires.count(id)) << id;
      EXPECT_EQ(fires.at(id).substr(0, 4), year) << c.now << " " << c.zone << " id " << id;
    }
    if (std::string(c.zone) == "Asia/Tokyo") {
      EXPECT_EQ(fires.at(1001).substr(0, 10), "2027-01-01");
    }
  }
}

TEST_F(NotificationScheduleTest, OnAHolidayItsNotificationStaysThatDayEvenWhenTheTimeHasPassed) {
  Start("2026-07-04T22:00:00Z");
  // Both draws at their upper bounds: 20 hours and 59 minutes are allowed.
  random.Push({20, 59});
  scheduler.SendNotification(1004, "xxxx-07-04", "Play", "Tap");
  ASSERT_EQ(service.CallsNamed("Send").size(), 1u);
  const Notification sent = service.CallsNamed("Send")[0].notification;
  EXPECT_EQ(sent.fireTimeLocal, "2026-07-04T20:59:00");
  EXPECT_EQ(sent.fireTime, Utc("2026-07-04T20:59:00Z"));
  EXPECT_LT(sent.fireTime, clock.UtcNow());
}

TEST_F(NotificationScheduleTest, TheTimeOfDayIsTwoDrawsOfHoursAndMinutes) {
  Start("2026-03-01T08:00:00Z");
  SetZone("America/New_York");
  for (auto [hours, minutes] : {std::pair{12, 0}, std::pair{20, 59}, std::pair{16, 30}}) {
    service.ClearCalls();
    random.Push({hours, minutes});
    scheduler.SendNotification(1003, "xxxx-03-17", "t", "m");
    char expected[32];
    std::snprintf(expected, sizeof expected, "2026-03-17T%02d:%02d:00", hours, minutes);
    EXPECT_EQ(FireTimes().at(1003), expected);
  }
  EXPECT_EQ(random.Remaining(), 0u);
}

TEST_F(NotificationScheduleTest, APassedExplicitDateSchedulesNothingButCancelsADeliveredOne) {
  struct Case {
    const char* now;
    NotificationStatus status;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {"2026-01-01T08:00:00Z", NotificationStatus::Delivered, {"CheckStatus 2501", "Cancel 2501"}},
      {"2026-01-01T08:00:00Z", NotificationStatus::Undetermined, {"CheckStatus 2501"}},
      // Today, with the drawn 12:00 already past.
      {"2025-01-29T13:00:00Z", NotificationStatus::Delivered, {"CheckStatus 2501", "Cancel 2501"}},
      // Today, still to come.
      {"2025-01-29T11:00:00Z", NotificationStatus::Undetermined, {"CheckStatus 2501", "Send 2501"}},
  };
  for (const auto& c : cases) {
    RecordingNotificationService fresh;
    NotificationScheduler one(&fresh, clock, random);
    fresh.SetStatus(2501, c.status);
    Start(c.now);
    random.Push({12, 0});
    one.SendNotification(2501, "2025-01-29", "Happy Lunar New Year", "Tap");
    std::vector<std::string> calls;
    for (const auto& call : fresh.Calls()) calls.push_back(call.name + " " + std::to_string(call.id));
    EXPECT_EQ(calls, c.calls) << c.now;
  }
}

TEST_F(NotificationScheduleTest, ADelayOfZeroOrLessDoesNothingAtAll) {
  Start("2026-12-23T08:00:00Z");
  service.SetStatus(101, NotificationStatus::Delivered);
  for (std::int64_t delay : {0LL, -1LL, -86400LL}) scheduler.SendNotification(101, delay, "t", "m");
  EXPECT_TRUE(service.Calls().empty());
  EXPECT_EQ(service.CheckStatus(101), NotificationStatus::Delivered);
}

TEST_F(NotificationScheduleTest, APendingIdIsUpdatedAndADeliveredOneCancelledAndSentAgain) {
  Start("2026-12-23T08:00:00Z");
  service.SetStatus(203, NotificationStatus::Scheduled);
  service.SetStatus(205, NotificationStatus::Delivered);
  scheduler.SendNotification(203, std::int64_t{60}, "new", "text");
  scheduler.SendNotification(205, std::int64_t{61}, "again", "text");
  EXPECT_EQ(CallNames(), (std::vector<std::string>{"CheckStatus 203", "Update 203", "CheckStatus 205",
                                                   "Cancel 205", "Send 205"}));
  const auto update = service.CallsNamed("Update")[0];
  EXPECT_EQ(update.notification.title, "new");
  EXPECT_EQ(update.notification.fireTime, clock.UtcNow() + 60s);
  EXPECT_EQ(update.channel, "default_channel");
  EXPECT_EQ(update.notification.smallIcon, "icon_0");
  EXPECT_EQ(update.notification.largeIcon, "icon_1");
}

TEST_F(NotificationScheduleTest, EveryStartSendsTheTableInOrderThenTheBonusesThatAreNotReady) {
  Start("2026-12-23T08:00:00.600Z");
  const TimePoint now = clock.UtcNow();
  // The hourly bonus 10 minutes and 0.9 s ahead: the delay is truncated to 600 s.
  scheduler.SendNotifications(false, now + 600s + 900ms, false, now - 1s);
  std::vector<int> ids;
  for (const auto& call : service.CallsNamed("CheckStatus")) ids.push_back(call.id);
  EXPECT_EQ(ids, (std::vector<int>{1001, 1002, 1003, 1004, 1005, 1006, 2401, 2402, 2403, 2404, 2405, 2501,
                                   2502, 2503, 2504, 2505, 203,  205,  207,  215,  301,  302,  303,  101}));
  // The passed 2024 and 2025 dates are retired; the daily bonus is already there.
  const auto fires = FireTimes();
  for (int id : {2401, 2405, 2501, 2505, 102}) EXPECT_FALSE(fires.count(id)) << id;
  const auto hourly = service.CallsNamed("Send").back();
  EXPECT_EQ(hourly.id, 101);
  EXPECT_EQ(hourly.notification.fireTime, now + 600s);
  EXPECT_EQ(hourly.notification.title, "⏰Hourly Free Credits🎁 are now available!!");
  EXPECT_EQ(hourly.notification.text, "🎰Tap to Play 💎Vornix!");
  EXPECT_EQ(fires.at(303), "2027-03-23T08:00:00");  // 90 days

  service.ClearCalls();
  scheduler.SendNotifications(true, now + 1h, false, now + 1h);
  EXPECT_TRUE(service.CallsNamed("Send").back().id == 102);
  EXPECT_EQ(service.CallsNamed("Send").back().notification.title, "⏰Daily Free Credits🎁 are ready!");
  for (const auto& call : service.Calls()) EXPECT_NE(call.id, 101);
}

}  // namespace
}  // namespace vornix
