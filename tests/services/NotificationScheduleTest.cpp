// The rules of the notification schedule: yearly and one-off dates in local time,
// the drawn time of day, delays, and what happens to an id already delivered or
// pending.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <ctime>
#include <map>

#include "platform/clock/LocalCalendar.h"
#include "platform/clock/ManualClock.h"
#include "platform/notifications/RecordingNotificationService.h"
#include "platform/random/ScriptedRandom.h"
#include "platform/random/SeededRandom.h"
#include "services/HolidayDates.h"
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
                                   2502, 2503, 2504, 2505, 2601, 2602, 2603, 2604, 2605, 2701, 2702, 2703,
                                   2704, 2705, 203,  205,  207,  215,  301,  302,  303,  101}));
  // The passed 2024 and 2025 dates are retired; the daily bonus is already there.
  const auto fires = FireTimes();
  for (int id : {2401, 2405, 2501, 2505, 2601, 2605, 102}) EXPECT_FALSE(fires.count(id)) << id;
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

// The dates the calendar rules give, against a published calendar. The fixed rows
// of 2024 and 2025 are among them: the rules reproduce them.
TEST_F(NotificationScheduleTest, MovableHolidaysFollowTheirCalendarRules) {
  struct Year {
    int year;
    std::array<const char*, 5> dates;  // lunar new year, Easter, Mother's, Father's Day, Thanksgiving
  };
  const Year years[] = {
      {2024, {"2024-02-10", "2024-03-31", "2024-05-12", "2024-06-16", "2024-11-28"}},
      {2025, {"2025-01-29", "2025-04-20", "2025-05-11", "2025-06-15", "2025-11-27"}},
      {2026, {"2026-02-17", "2026-04-05", "2026-05-10", "2026-06-21", "2026-11-26"}},
      {2027, {"2027-02-06", "2027-03-28", "2027-05-09", "2027-06-20", "2027-11-25"}},
      {2028, {"2028-01-26", "2028-04-16", "2028-05-14", "2028-06-18", "2028-11-23"}},
      {2029, {"2029-02-13", "2029-04-01", "2029-05-13", "2029-06-17", "2029-11-22"}},
      {2030, {"2030-02-03", "2030-04-21", "2030-05-12", "2030-06-16", "2030-11-28"}},
  };
  for (const auto& y : years) {
    const auto holidays = MovableHolidaysOf(y.year);
    for (int i = 0; i < 5; ++i) {
      EXPECT_EQ(holidays[i].date, y.dates[i]) << y.year << " #" << i + 1;
      EXPECT_EQ(holidays[i].id, (y.year % 100) * 100 + i + 1);
    }
  }
  // The fixed rows, scheduled from New Year's Day 2024, fall on the days the rules give
  // and carry the same texts.
  Start("2024-01-01T00:00:00Z");
  scheduler.SendNotifications(true, {}, true, {});
  std::map<int, Notification> sent;
  for (const auto& call : service.CallsNamed("Send")) sent[call.id] = call.notification;
  for (int year : {2024, 2025})
    for (const auto& holiday : MovableHolidaysOf(year)) {
      ASSERT_TRUE(sent.count(holiday.id)) << holiday.id;
      EXPECT_EQ(sent[holiday.id].fireTimeLocal.substr(0, 10), holiday.date) << holiday.id;
      EXPECT_EQ(sent[holiday.id].title, holiday.title);
      EXPECT_EQ(sent[holiday.id].text, holiday.message);
    }
}

// The movable holidays draw their time of day from a generator of their own: the
// game's generator sees only the draws of the fixed rows, and each row keeps its time
// from one start to the next.
TEST_F(NotificationScheduleTest, MovableHolidaysLeaveTheGamesDrawsAlone) {
  SeededRandom game(99), reference(99);
  NotificationScheduler seeded{&service, clock, game};
  const char* starts[] = {"2026-03-01T10:00:00Z", "2026-03-02T18:30:00Z"};
  std::string firstTime;
  for (const char* start : starts) {
    Start(start);
    service.ClearCalls();
    seeded.SendNotifications(true, {}, true, {});
    // Two draws for each of the six yearly and ten dated fixed rows, nothing more.
    for (int i = 0; i < 32; ++i) reference.Range(0, 1000);
    EXPECT_EQ(game.Range(0, 1000), reference.Range(0, 1000)) << start;
    std::string time;
    for (const auto& call : service.Calls())
      if (call.id == 2705 && (call.name == "Send" || call.name == "Update"))
        time = call.notification.fireTimeLocal;
    ASSERT_FALSE(time.empty()) << start;
    const int hour = std::stoi(time.substr(11, 2));
    EXPECT_TRUE(hour >= 12 && hour <= 20) << time;
    if (firstTime.empty()) firstTime = time;
    EXPECT_EQ(time, firstTime);
  }
}

}  // namespace
}  // namespace vornix
