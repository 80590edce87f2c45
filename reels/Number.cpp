#include "reels/Number.h"

#include <nlohmann/json.hpp>

#include "platform/culture/Culture.h"
#include "platform/engine/Node.h"

namespace vornix {
namespace {

// Larger steps while far from the target; none of them overshoots it.
std::int64_t Increment(std::uint64_t distance) {
  if (distance > 1000) return 321;
  if (distance > 300) return 123;
  if (distance > 100) return 31;
  if (distance > 30) return 13;
  if (distance > 10) return 3;
  return 1;
}

}  // namespace

void Number::OnCreate() {
  _text = node().GetText();
}

void Number::SetNumber(std::int64_t number) {
  _current = _number = number;
  Show(number);
}

void Number::SetNumberWithAnimation(std::int64_t number, Handler callback, Handler audio) {
  _number = number;
  if (_current < number) {
    _callback = std::move(callback);
    if (audio) _audio = std::move(audio);
    return;
  }
  _current = number;
  Show(number);
  if (callback) callback();
}

void Number::OnFixedStep() {
  // The counter keeps cycling between count-ups, so the first increment comes within
  // six steps of a request.
  timer = (timer + 1) % STEPS_PER_INCREMENT;
  if (timer > 0) return;
  if (_current >= _number) return;
  // Counted unsigned: from a very negative value to a large one the distance does not
  // fit the signed type.
  _current += Increment(static_cast<std::uint64_t>(_number) - static_cast<std::uint64_t>(_current));
  Show(_current);
  if (_audio) {
    auto audio = _audio;  // the handler may replace itself
    audio();
  }
  if (_current == _number && _callback) {
    auto callback = _callback;  // the handler may start the next count-up
    callback();
  }
}

void Number::Show(std::int64_t value) {
  if (_text) _text->text = _culture.FormatN0(value);
}

nlohmann::json Number::Describe() const {
  return {{"number", _number},
          {"current", _current},
          {"timer", timer},
          {"hasCallback", bool(_callback)},
          {"hasAudio", bool(_audio)}};
}

}  // namespace vornix
