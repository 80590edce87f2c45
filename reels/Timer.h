#pragma once
// Counts down to a moment: writes the time left into a text element, refreshes it
// whenever the clock enters a new whole second, and runs a handler when the time is up.
//
// The clock (UTC now) is given at construction and must outlive the component (the
// host owns it for the whole run): node.AddComponent<Timer>(clock).
#include <chrono>
#include <cstdint>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "platform/clock/Clock.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Node.h"

namespace vornix {

class Timer : public Component {
 public:
  using Handler = std::function<void()>;

  // The two remaining-time formats; the backslash marks a literal colon.
  static constexpr const char* HOURS_MINUTES_SECONDS = "hh\\:mm\\:ss";
  static constexpr const char* MINUTES_SECONDS = "mm\\:ss";

  explicit Timer(const Clock& clock) : _clock(clock) {}

  // `text` is the node of the text element to write into, or nullptr.
  void SetTimer(TimePoint target, Node* text, Handler callback, std::string prefix, std::string format);
  // Counts down to a new moment with what SetTimer stored; ignored before any SetTimer.
  void Reset(TimePoint target);

  int Status() const { return _status; }

  void OnFrame() override;
  nlohmann::json Describe() const override;

  // Clock readings in ticks of 100 ns from 0001-01-01, the unit the countdown compares in.
  static std::int64_t Ticks(TimePoint t);
  // The remaining time in one of the two formats above; any other reads as hh:mm:ss.
  static std::string FormatRemaining(std::int64_t ticks, const std::string& format);

 private:
  void Write(const std::string& text);

  const Clock& _clock;
  std::int64_t _target = 0;  // ticks
  Weak<Node> _text;
  int _status = 0;  // 0 never set, 1 counting down, −1 finished
  std::int64_t _ticks = 0;
  std::string _prefix;
  std::string _format;
  Handler _callback;
};

}  // namespace vornix
