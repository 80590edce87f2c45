#pragma once

#include <memory>

#include "platform/clock/Clock.h"

namespace vornix {

// The operating system's clock; the local offset comes from the default time
// zone as it was when the clock was made (ICU's; in the browser, the browser's).
class SystemClock : public Clock {
 public:
  SystemClock();
  ~SystemClock() override;
  SystemClock(const SystemClock&) = delete;
  SystemClock& operator=(const SystemClock&) = delete;

  TimePoint UtcNow() const override;
  TimePoint LocalNow() const override;

 private:
  struct Zone;
  std::unique_ptr<Zone> _zone;
};

}  // namespace vornix
