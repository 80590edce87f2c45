/*
 * Schedules the game's reminders: a table of holidays and return reminders, the movable holidays
 * of this year and the next, and the two for free credits. Dated ones get a drawn time of day,
 * delayed ones are counted in seconds from now, and both end in Schedule. The ids are fixed, so
 * running it all again addresses the same notifications instead of adding more. The table's dated
 * rows draw from the shared generator in turn, so their order decides which times they get.
 */
#include "services/NotificationScheduler.h"

#include "platform/clock/LocalCalendar.h"
#include "platform/random/Random.h"
#include "platform/random/SeededRandom.h"
#include "services/HolidayDates.h"

namespace vornix {
namespace {

// A row is either dated or delayed: a non-empty date decides, and the delay is then not read.
struct Reminder {
  int id;
  const char* fireDate;  // empty for a delayed one
  std::int64_t delaySecond;
  const char* title;
  const char* message;
};

// Holidays and return reminders, in the order they are sent.
const Reminder kReminders[] = {
    {1001, "xxxx-01-01", 0, "Lucky New Year🎉!", "Play 💎Vornix!"},
    {1002, "xxxx-02-14", 0, "Happy Valentine's Day💝!", "Play 💎Vornix!"},
    {1003, "xxxx-03-17", 0, "Happy St. Patrick's Day🍀!!", "🍀🍀Tap to Play 💎Vornix!"},
    {1004, "xxxx-07-04", 0, "Play 💎Vornix🎰 and celebrate this 4th of July!", "🎰Tap to Play 💎Vornix!"},
    {1005, "xxxx-10-31", 0, "💎Vornix wishes scary BIG win in this Halloween🎃!", "🎰Tap to Play 💎Vornix!"},
    {1006, "xxxx-12-24", 0, "We hope your Christmas🎁 be lucky with 💎Vornix🎰!", "🎰Tap to Play 💎Vornix!"},
    {2401, "2024-02-10", 0, "Happy Lunar New Year🎆 with 💎Vornix🎰!", "🎰Tap to Play 💎Vornix!"},
    {2402, "2024-03-31", 0, "Happy Easter🐣!", "Now open and play 💎Vornix🎰!"},
    {2403, "2024-05-12", 0, "💐Happy Mother's Day!!", "Let's make big luck with 💎Vornix🎰!"},
    {2404, "2024-06-16", 0, "👔Happy Father's Day!!", "Your dream will come true with 💎Vornix🎰!"},
    {2405, "2024-11-28", 0, "Happy Thanksgiving🎁!", "Come and play 💎Vornix🎰!"},
    {2501, "2025-01-29", 0, "Happy Lunar New Year🎆 with 💎Vornix🎰!", "🎰Tap to Play 💎Vornix!"},
    {2502, "2025-04-20", 0, "Happy Easter🐣!", "Now open and play 💎Vornix🎰!"},
    {2503, "2025-05-11", 0, "💐Happy Mother's Day!!", "Let's make big luck with 💎Vornix🎰!"},
    {2504, "2025-06-15", 0, "👔Happy Father's Day!!", "Your dream will come true with 💎Vornix🎰!"},
    {2505, "2025-11-27", 0, "Happy Thanksgiving🎁!", "Come and play 💎Vornix🎰!"},
    {203, "", 259200, "💸Time for a BIG WIN!", "Play 💎Vornix!"},
    {205, "", 432000, "🎲Feeling lucky?", "Come & Play 💎Vornix!"},
    {207, "", 604800, "💰FREE CREDITS are ready!", "Come & Play 💎Vornix🎰!"},
    {215, "", 1296000, "Let's enjoy lucky cherries🍒 and diamonds💎 with 💎Vornix!", "🎰Tap to Play 💎Vornix!"},
    {301, "", 2592000, "🎰ALL REELS are ready to SPIN!", "Play 💎Vornix!"},
    {302, "", 5184000, "🍒Time to SPIN for a BIG WIN!", "Play 💎Vornix!"},
    {303, "", 7776000, "7️⃣7️⃣7️⃣WIN Triple Sevens NOW!", "Play 💎Vornix!"},
};

// Stands in for the year and has to be four characters long, because SendDated replaces exactly
// four.
constexpr const char* kEveryYear = "xxxx";
// The movable holidays are sent when the loop reaches this id. The row has to stay in the table
// exactly once, or they would be left out or sent twice.
constexpr int kFirstReturnReminder = 203;
constexpr int kFirstMovableYear = 2026, kLastMovableYear = 2099;

// Whole seconds from now to `when`, truncated toward zero.
std::int64_t SecondsUntil(TimePoint when, TimePoint now) {
  return std::chrono::duration_cast<std::chrono::seconds>(when - now).count();
}

}  // namespace

// Schedule sends on this channel, and Android does not show a notification whose channel is
// unknown, so this belongs before the first send.
void NotificationScheduler::RegisterChannel() {
  if (!_service) return;
  NotificationChannel channel;
  channel.id = CHANNEL_ID;
  channel.name = "Default Channel";
  channel.description = "Generic notifications";
  channel.importance = Importance::Default;
  channel.lockScreenVisibility = LockScreenVisibility::Private;
  _service->RegisterChannel(channel);
}

TimePoint NotificationScheduler::DrawTimeOfDay(Random& random, int year, int month, int day) {
  // Two draws, hours 12..20 and minutes 0..59, both bounds included.
  const int hours = random.Range(12, 21);
  // Drawn in a statement of its own after the hours: the fixed order makes the same seed give the
  // same time.
  const int minutes = random.Range(0, 60);
  return FromLocal({year, month, day, hours, minutes, 0});
}

void NotificationScheduler::SendNotification(int id, const std::string& fireDate, const std::string& title,
                                             const std::string& message) {
  SendDated(id, fireDate, title, message, _random);
}

void NotificationScheduler::SendMovableHolidays() {
  // Next year is included, so January's and February's dates are already scheduled when the year
  // turns. The year is the local one, as a player near midnight sees it.
  const int thisYear = ToLocal(_clock.UtcNow()).year;
  for (int year : {thisYear, thisYear + 1}) {
    // The fixed rows stand for 2024 and 2025. From 2100 on the ids would repeat
    // those of this century and of the other notifications (2101 → 101).
    if (year < kFirstMovableYear || year > kLastMovableYear) continue;
    for (const auto& holiday : MovableHolidaysOf(year)) {
      // Skipped before SendDated, which would cancel a delivered notification even if it then
      // found no usable date.
      if (holiday.date.empty()) continue;
      // A generator of their own, seeded by the id: the game's draws stay as they
      // were, and a row's time of day is the same at every start.
      SeededRandom random(std::uint64_t(holiday.id));
      SendDated(holiday.id, holiday.date, holiday.title, holiday.message, random);
    }
  }
}

void NotificationScheduler::SendDated(int id, const std::string& fireDate, const std::string& title,
                                      const std::string& message, Random& random) {
  if (!_service) return;
  const NotificationStatus status = _service->CheckStatus(id);
  // The status read above stays Delivered after the cancel, so Schedule sends anew instead of
  // updating. The cancel comes before the date is checked: last year's greeting is taken down even
  // when nothing follows it.
  if (status == NotificationStatus::Delivered) _service->Cancel(id);

  const TimePoint now = _clock.UtcNow();
  const LocalDateTime today = ToLocal(now);
  std::string date = fireDate;
  const bool isYearly = date.rfind(kEveryYear, 0) == 0;
  // In 2026, "xxxx-07-04" becomes "2026-07-04".
  if (isYearly) date.replace(0, 4, std::to_string(today.year));
  // A date the calendar does not have schedules nothing.
  const auto day = ParseLocalDate(date);
  if (!day) return;
  // Drawn before the check for past dates, so an expired row still uses its two draws and the
  // generator's later values do not depend on today's date.
  TimePoint fire = DrawTimeOfDay(random, day->year, day->month, day->day);
  if (isYearly) {
    // A holiday earlier in the year than today comes next year; today's stays today.
    const LocalDateTime local = ToLocal(fire);
    // Both days lie in the same year, so they compare directly. On 1 March 2026, day 60, 14
    // February is day 45 and moves to 2027, while 4 July is day 185 and stays. The drawn hour and
    // minute are kept.
    if (local.dayOfYear < today.dayOfYear)
      fire = FromLocal({local.year + 1, local.month, local.day, local.hour, local.minute, 0});
  } else if (fire < now) {
    // A date with its own year is not carried over: once past, it is not scheduled again.
    return;
  }
  Schedule(id, status, fire, title, message);
}

void NotificationScheduler::SendNotification(int id, std::int64_t delaySecond, const std::string& title,
                                             const std::string& message) {
  // A delay of zero or less means the moment has come or gone, and nothing is sent or cancelled.
  if (!_service || delaySecond <= 0) return;
  const NotificationStatus status = _service->CheckStatus(id);
  if (status == NotificationStatus::Delivered) _service->Cancel(id);
  // Counted from this call, so each run asks for a later time: the row with 259200 seconds is due
  // three days after the latest run, not the first.
  Schedule(id, status, _clock.UtcNow() + std::chrono::seconds(delaySecond), title, message);
}

void NotificationScheduler::Schedule(int id, NotificationStatus status, TimePoint fire,
                                     const std::string& title, const std::string& message) {
  Notification notification;
  notification.id = id;
  notification.title = title;
  notification.text = message;
  notification.smallIcon = "icon_0";
  notification.largeIcon = "icon_1";
  notification.fireTime = fire;
  notification.fireTimeLocal = LocalText(fire);
  // Only a notification still waiting can be updated. In every other state, including one just
  // cancelled, it is sent afresh under its id.
  if (status == NotificationStatus::Scheduled)
    _service->Update(notification, CHANNEL_ID);
  else
    _service->Send(notification, CHANNEL_ID, id);
}

void NotificationScheduler::SendNotifications(bool isHourly, TimePoint hourlyDateTime, bool isDaily,
                                              TimePoint dailyDateTime) {
  for (const auto& r : kReminders) {
    // The movable holidays of later years follow the dated rows of 2024 and 2025.
    if (r.id == kFirstReturnReminder) SendMovableHolidays();
    if (*r.fireDate)
      SendNotification(r.id, std::string(r.fireDate), r.title, r.message);
    else
      SendNotification(r.id, r.delaySecond, r.title, r.message);
  }
  // With the flag set, nothing is sent and an earlier notification 101 stays as it is. Otherwise
  // the delay is taken from the clock at this point: 90.5 seconds ahead gives 90, and a time
  // already reached gives zero or less, which is dropped. The daily reminder, 102, works the same
  // way.
  if (!isHourly)
    SendNotification(101, SecondsUntil(hourlyDateTime, _clock.UtcNow()),
                     "⏰Hourly Free Credits🎁 are now available!!", "🎰Tap to Play 💎Vornix!");
  if (!isDaily)
    SendNotification(102, SecondsUntil(dailyDateTime, _clock.UtcNow()), "⏰Daily Free Credits🎁 are ready!",
                     "🎰Tap to Play 💎Vornix!");
}

}  // namespace vornix
