#include "reels/Reel.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/engine/World.h"
#include "platform/engine/ui/UiFactory.h"
#include "reels/Item.h"
#include "reels/MotionBlur.h"

namespace vornix {

// The motion is tuned to these single-precision values.
static_assert(Reel::FULL_SPEED == 2666.666748046875f);
static_assert(Reel::ACCELERATION == 5333.33349609375f);
// The blurred pictures are smeared for these cells.
static_assert(MotionBlur::kPitch == Reel::ITEM_HEIGHT && MotionBlur::kCellScale == Reel::CELL_SCALE);

namespace {

float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}

// Lands exactly on the target when within reach; a negative step moves away from it.
Vec3 MoveTowards(Vec3 current, Vec3 target, float step) {
  const float dx = target.x - current.x, dy = target.y - current.y, dz = target.z - current.z;
  const float squared = dx * dx + dy * dy + dz * dz;
  if (squared == 0 || (step >= 0 && squared <= step * step)) return target;
  const float distance = std::sqrt(squared);
  return {current.x + dx / distance * step, current.y + dy / distance * step,
          current.z + dz / distance * step};
}

}  // namespace

void Reel::InitReel(int j, int i, std::span<const int> reel, int shift) {
  _machine = j;
  _index = i;
  items.clear();
  _drawn = {};
  const int n = int(reel.size());
  for (int c = 0; c < n; ++c) {
    const int k = (shift - 1 + c + n) % n;
    auto cell = ui::CreateImage(world().resources(), node().name + "_" + std::to_string(k),
                                "Images/item_" + std::to_string(reel[k]), Vec2{0, 0}, Color::White(),
                                ImageType::Simple);
    cell->scale = Vec3{CELL_SCALE, CELL_SCALE, CELL_SCALE};
    Node* added = node().AddChild(std::move(cell));
    added->position = Vec3{0, float(c - 1) * ITEM_HEIGHT, 0};
    Item& item = added->AddComponent<Item>(_motion);
    item.SetItem(k, reel[k]);
    items.emplace_back(&item);
  }
  isSpinning = false;
}

void Reel::SetCallback(BrokenCallback reelBroken, StoppedCallback reelStopped) {
  _reelBroken = std::move(reelBroken);
  _reelStopped = std::move(reelStopped);
}

void Reel::SpinReel(float delay) {
  _stopAt = -1;
  StartTask(StartReel(Delay(delay)));
}

void Reel::StopReel(float delay, int index) {
  StartTask(BreakReel(Delay(delay), index));
}

float Reel::Delay(float seconds) const {
  return _motion == Motion::Reduced ? seconds * kReducedMotionTime : seconds;
}

Task Reel::StartReel(float delay) {
  co_await Seconds(delay);
  StopEffect(0);
  isSpinning = true;
  speed = _motion == Motion::Reduced ? 0.0f : WIND_UP_SPEED;
}

Task Reel::BreakReel(float delay, int index) {
  co_await Seconds(delay);
  _stopAt = index;
  if (_motion == Motion::Reduced) SkipAhead(index);
  const int n = int(items.size());
  Item* below = Cell(1);
  if (n == 0 || !below) co_return;
  // Measured from the cell under the payline: the controller times the next reel's
  // stop with it.
  const int gap = (index - below->Index() + n) % n;
  if (_reelBroken) {
    auto reelBroken = _reelBroken;  // the handler may set new callbacks
    reelBroken(_machine, gap, _index);
  }
}

// Moves the strip under the window so that the target is at most a few cells from the
// payline row; every cell keeps the height its list position had, so the column goes
// on moving as smoothly as before and only the symbols in it change.
void Reel::SkipAhead(int target) {
  const int n = int(items.size());
  Item* payline = Cell(2);
  Item* bottom = Cell(0);
  if (!payline || !bottom) return;
  const int d = (target + n - payline->Index()) % n;
  if (d <= kReducedMotionTravel) return;
  const float bottomY = bottom->node().position.y;
  std::rotate(items.begin(), items.begin() + (d - kReducedMotionTravel), items.end());
  for (int i = 0; i < n; ++i)
    if (Item* cell = Cell(i)) {
      Node& at = cell->node();
      at.position = Vec3{at.position.x, bottomY + float(i) * ITEM_HEIGHT, 0};
    }
}

void Reel::RunEffect(int adjust) {
  if (isSpinning) return;
  if (Item* cell = Cell(2 + adjust)) cell->RunEffect();
}

void Reel::StopEffect(int adjust) {
  if (Item* cell = Cell(2 + adjust)) cell->StopEffect();
}

Item* Reel::Cell(int position) const {
  if (position < 0 || position >= int(items.size())) return nullptr;
  return items[size_t(position)].Get();
}

void Reel::OnFixedStep() {
  if (!isSpinning) {
    _drawn.Step(0);
    return;
  }
  const int n = int(items.size());
  Item* payline = Cell(2);
  if (!payline) return;
  const float dt = world().time.fixedStep;
  // The payline cell never wraps within a step, so its movement is the strip's.
  const float before = payline->node().position.y;

  const int d = _stopAt < 0 ? n : (_stopAt + n - payline->Index()) % n;
  const float a = dt * ACCELERATION;
  if (d == 1 || d == 2)
    speed = MoveTowards(speed, APPROACH_SPEED, a);
  else if (d != 0)
    speed = MoveTowards(speed, FULL_SPEED, a);

  if (d == 0) {
    _drawn.Step(0 - before);  // the payline cell comes to rest at 0
    Stop();
    return;
  }

  // Every cell heads one row below its rest position, so all land together on the
  // step in which the lowest one reaches the wrap height.
  const float s = dt * speed;
  for (int i = 0; i < n; ++i) {
    Item* cell = Cell(i);
    if (!cell) continue;
    Node& at = cell->node();
    at.position = MoveTowards(at.position, Vec3{at.position.x, float(i - 3) * ITEM_HEIGHT, 0}, s);
  }

  Item* bottom = Cell(0);
  Item* top = Cell(n - 1);
  if (bottom && top && bottom->node().position.y <= WRAP_HEIGHT) {
    const float topY = top->node().position.y;
    std::rotate(items.begin(), items.begin() + 1, items.end());
    Node& wrapped = bottom->node();
    wrapped.position = Vec3{wrapped.position.x, topY + ITEM_HEIGHT, 0};
  }
  _drawn.Step(payline->node().position.y - before);
}

void Reel::Stop() {
  const int n = int(items.size());
  for (int i = 0; i < n; ++i)
    if (Item* cell = Cell(i)) {
      Node& at = cell->node();
      at.position = Vec3{at.position.x, float(i - 2) * ITEM_HEIGHT, 0};
    }
  isSpinning = false;
  _stopAt = -1;
  if (_reelStopped) {
    auto reelStopped = _reelStopped;  // the handler may set new callbacks
    reelStopped(_machine, _index);
  }
}

void Reel::OnFrame() {
  if (_drawn.AtRest() && _blur == 0) {
    node().drawOffset = {};
    return;
  }
  const float offset = _drawn.Offset(world().time.stepFraction);
  node().drawOffset = Vec2{0, offset};
  // The drawn strip is `offset` behind the cells, so it has that much further to go.
  const bool blurs = _motion == Motion::Full && isSpinning;
  SetBlur(blurs ? MotionBlur::Share(speed, TravelLeft() + offset) : 0.0f);
}

float Reel::TravelLeft() const {
  const int n = int(items.size());
  Item* payline = Cell(2);
  if (_stopAt < 0 || !payline || n == 0) return MotionBlur::kNoStop;
  const int d = (_stopAt + n - payline->Index()) % n;
  return payline->node().position.y + float(d) * ITEM_HEIGHT;
}

void Reel::SetBlur(float share) {
  if (share == _blur) return;
  for (auto& weak : items) {
    Item* cell = weak.Get();
    Image* image = cell ? cell->node().GetImage() : nullptr;
    if (!image) continue;
    if (share > 0 && !image->blendSprite) {
      const std::string path = MotionBlur::PicturePath(cell->Type());
      if (!path.empty()) image->blendSprite = world().resources().LoadPicture(path);
    }
    image->blend = share;
  }
  _blur = share;
}

nlohmann::json Reel::Describe() const {
  auto strip = nlohmann::json::array();
  for (auto& weak : items) strip.push_back(weak ? nlohmann::json(weak->Index()) : nlohmann::json(nullptr));
  return {{"isSpinning", isSpinning}, {"speed", speed},    {"machine", _machine},
          {"index", _index},          {"stopAt", _stopAt}, {"items", std::move(strip)}};
}

}  // namespace vornix
