/*
 * Runs the countdown on whole ticks: SetTimer stores the target, writes the first text and sets
 * the status to 1, then OnFrame rewrites the text until nothing remains. Both ends set the status
 * to −1 before calling a copy of the handler, so a restart from inside it keeps its new state. The
 * stored handler survives the call, which lets Reset use it again.
 */
#include "reels/Timer.h"

#include <nlohmann/json.hpp>

#include "platform/culture/TimeSpanText.h"
#include "platform/engine/Elements.h"

namespace vornix {
namespace {

using Tick = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
// 0001-01-01 to 1970-01-01: keeps every tick count positive, so whole seconds are
// plain integer division.
constexpr std::int64_t kEpochTicks = 621'355'968'000'000'000;
constexpr std::int64_t kTicksPerSecond = 10'000'000;

}  // namespace

std::int64_t Timer::Ticks(TimePoint t) {
  return std::chrono::floor<Tick>(t.time_since_epoch()).count() + kEpochTicks;
}

// One tick is 100 ns, so 15,000,000 ticks become 1.5 s. The span must stay below about 292 years
// to fit 64-bit nanoseconds.
std::string Timer::FormatRemaining(std::int64_t ticks, const std::string& format) {
  const auto span = std::chrono::duration_cast<std::chrono::nanoseconds>(Tick(ticks));
  if (format == MINUTES_SECONDS) return FormatTimeSpanMinutesSeconds(span);
  return FormatTimeSpanHoursMinutesSeconds(span);
}

void Timer::SetTimer(TimePoint target, Node* text, Handler callback, std::string prefix, std::string format) {
  _target = Ticks(target);
  _text = text;
  _callback = std::move(callback);
  _prefix = std::move(prefix);
  _format = std::move(format);
  const std::int64_t now = Ticks(_clock.UtcNow());
  // A target at or before now finishes inside this call, and the text element keeps what it
  // showed.
  if (_target - now <= 0) {
    _status = -1;
    if (_callback) {
      auto callback = _callback;  // the handler may restart this timer
      callback();
    }
    return;
  }
  _ticks = now;
  _status = 1;
  Write(_prefix + FormatRemaining(_target - now, _format));
}

void Timer::Reset(TimePoint target) {
  if (_status == 0) return;
  // Copies: SetTimer takes its arguments by value and overwrites the fields.
  SetTimer(target, _text.Get(), _callback, _prefix, _format);
}

void Timer::OnFrame() {
  if (_status < 1) return;
  // Refresh only when the clock has entered a new whole second.
  if (_ticks / kTicksPerSecond >= Ticks(_clock.UtcNow()) / kTicksPerSecond) return;
  _ticks = Ticks(_clock.UtcNow());
  const std::int64_t remaining = _target - _ticks;
  // Reached only on a new whole second: a target at 10.5 s ends when the clock enters second 11.
  if (remaining <= 0) {
    Write("");
    _status = -1;
    if (_callback) {
      auto callback = _callback;
      callback();
    }
    return;
  }
  Write(_prefix + FormatRemaining(remaining, _format));
}

void Timer::Write(const std::string& text) {
  if (Node* at = _text.Get())
    if (Text* element = at->GetText()) element->text = text;
}

nlohmann::json Timer::Describe() const {
  return {{"target", _target},
          {"status", _status},
          {"ticks", _ticks},
          {"prefix", _prefix},
          {"format", _format},
          {"hasText", bool(_text)},
          {"hasCallback", bool(_callback)}};
}

}  // namespace vornix
