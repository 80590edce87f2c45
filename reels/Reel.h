#pragma once
// One reel of one machine: a column of symbol cells that scrolls down, wraps around and
// comes to rest with a given strip position on the payline row. Moves on the fixed
// step in single precision; the speed follows from the distance still to travel.
// With reduced motion it starts without the wind-up, its delays are shorter and it
// skips ahead on taking its target, so only the last few cells scroll into place.
// Between steps the strip is drawn where `DrawnStrip` puts it, blurred at speed
// (`MotionBlur`; never with reduced motion); neither changes where the cells are.
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <span>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "platform/engine/Task.h"
#include "reels/DrawnStrip.h"
#include "reels/Motion.h"

namespace vornix {

class Item;

class Reel : public Component {
 public:
  using BrokenCallback = std::function<void(int machine, int gap, int index)>;
  using StoppedCallback = std::function<void(int machine, int index)>;

  static constexpr float ITEM_HEIGHT = 80.0f;
  static constexpr float ITEM_TIME = 0.03f;
  static constexpr float FULL_SPEED = ITEM_HEIGHT / ITEM_TIME;
  static constexpr float ACCELERATION = FULL_SPEED * 2;
  static constexpr float APPROACH_SPEED = ITEM_HEIGHT * 2;
  static constexpr float WIND_UP_SPEED = -600.0f;
  static constexpr float WRAP_HEIGHT = -ITEM_HEIGHT * 3;
  static constexpr float CELL_SCALE = 0.95f;

  explicit Reel(Motion motion = Motion::Full) : _motion(motion) {}

  // Builds one cell per strip position; `shift` shows on the payline row.
  void InitReel(int j, int i, std::span<const int> reel, int shift);
  void SetCallback(BrokenCallback reelBroken, StoppedCallback reelStopped);
  void SpinReel(float delay);
  void StopReel(float delay, int index);
  // Row offsets −1, 0, +1 from the payline row.
  void RunEffect(int adjust);
  void StopEffect(int adjust);

  void OnFixedStep() override;
  // Drawing only: places the drawn strip and sets how blurred its cells are drawn.
  void OnFrame() override;
  nlohmann::json Describe() const override;

  int Machine() const { return _machine; }
  int ReelIndex() const { return _index; }
  int StopAt() const { return _stopAt; }

  bool isSpinning = false;
  float speed = 0;
  std::vector<Weak<Item>> items;  // lowest first; list position 2 rests on the payline

 private:
  Task StartReel(float delay);
  Task BreakReel(float delay, int index);
  Item* Cell(int position) const;
  void Stop();
  float Delay(float seconds) const;
  void SkipAhead(int target);
  // Reel units the strip still moves until the target rests on the payline row.
  float TravelLeft() const;
  void SetBlur(float share);

  Motion _motion;
  int _machine = 0;
  int _index = 0;
  int _stopAt = 0;
  BrokenCallback _reelBroken;
  StoppedCallback _reelStopped;
  DrawnStrip _drawn;
  float _blur = 0;
};

}  // namespace vornix
