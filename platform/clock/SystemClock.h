#pragma once

#include <unicode/uversion.h>

#include <memory>

#include "platform/clock/Clock.h"

U_NAMESPACE_BEGIN
class TimeZone;
U_NAMESPACE_END

namespace vornix {

// The operating system's clock; the local offset comes from ICU's default
// time zone as it was when the clock was made.
class SystemClock : public Clock {
 public:
  SystemClock();
  ~SystemClock() override;
  SystemClock(const SystemClock&) = delete;
  SystemClock& operator=(const SystemClock&) = delete;

  TimePoint UtcNow() const override;
  TimePoint LocalNow() const override;

 private:
  std::unique_ptr<icu::TimeZone> _zone;
};

}  // namespace vornix
