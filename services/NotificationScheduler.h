#pragma once
// The game's local notifications: its channel, one notification on a date (every
// year, or once) or after a delay, and the whole schedule every start renews.
#include <cstdint>
#include <string>

#include "platform/clock/Clock.h"
#include "platform/notifications/NotificationService.h"

namespace vornix {

class Random;

class NotificationScheduler {
 public:
  static constexpr const char* CHANNEL_ID = "default_channel";

  // Without a service every operation does nothing.
  NotificationScheduler(NotificationService* service, const Clock& clock, Random& random)
      : _service(service), _clock(clock), _random(random) {}

  void RegisterChannel();
  // `fireDate` is "YYYY-MM-DD", or "xxxx-MM-DD" for every year; the time of day is
  // drawn between 12:00 and 20:59 local time.
  void SendNotification(int id, const std::string& fireDate, const std::string& title,
                        const std::string& message);
  void SendNotification(int id, std::int64_t delaySecond, const std::string& title,
                        const std::string& message);
  // The holidays and return reminders, then the bonus notifications of the bonuses
  // that are not ready yet.
  void SendNotifications(bool isHourly, TimePoint hourlyDateTime, bool isDaily, TimePoint dailyDateTime);

 private:
  // The dated greetings of the holidays that move, for this year and the next.
  void SendMovableHolidays();
  void SendDated(int id, const std::string& fireDate, const std::string& title, const std::string& message,
                 Random& random);
  static TimePoint DrawTimeOfDay(Random& random, int year, int month, int day);
  void Schedule(int id, NotificationStatus status, TimePoint fire, const std::string& title,
                const std::string& message);

  NotificationService* _service;
  const Clock& _clock;
  Random& _random;
};

}  // namespace vornix
