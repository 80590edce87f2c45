#pragma once
// Shows an amount on the text element of its own node ("N0" in the device culture)
// and can count it up visibly, one increment every sixth fixed step.
//
// The culture is given at construction and must outlive the component (the host owns
// it for the whole run): node.AddComponent<Number>(culture).
#include <cstdint>
#include <functional>
#include <nlohmann/json_fwd.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Elements.h"

namespace vornix {

class Culture;

class Number : public Component {
 public:
  using Handler = std::function<void()>;

  static constexpr int STEPS_PER_INCREMENT = 6;

  explicit Number(const Culture& culture) : _culture(culture) {}

  // Shows the value at once and ends any count-up; the handlers stay as they are.
  void SetNumber(std::int64_t number);
  // Counts up to the value; a value not above the one shown is shown at once and runs
  // `callback` (when given) inside the call.
  void SetNumberWithAnimation(std::int64_t number, Handler callback = {}, Handler audio = {});
  void SetAudio(Handler audio) { _audio = std::move(audio); }

  std::int64_t Value() const { return _current; }
  std::int64_t Target() const { return _number; }

  void OnCreate() override;
  void OnFixedStep() override;
  nlohmann::json Describe() const override;

  int timer = 0;

 private:
  void Show(std::int64_t value);

  const Culture& _culture;
  std::int64_t _number = 0;
  std::int64_t _current = 0;
  Text* _text = nullptr;
  Handler _callback;
  Handler _audio;
};

}  // namespace vornix
