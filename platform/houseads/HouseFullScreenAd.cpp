#include "platform/houseads/HouseFullScreenAd.h"

#include <cmath>

#include "platform/houseads/HouseAdLayer.h"
#include "platform/houseads/HouseCreatives.h"
#include "platform/houseads/WheelTurn.h"

namespace vornix {
namespace {

using house::MakeImage;
using house::MakeLabel;
using house::Place;

constexpr Color kNight{0.078f, 0.039f, 0.18f, 1};
constexpr Color kShade{0, 0, 0, 0.55f};
constexpr Color kGold{1, 0.835f, 0.29f, 1};
constexpr Color kViolet{0.56f, 0.25f, 0.85f, 1};
constexpr Vec2 kPosterSize{640, 1136};
constexpr Vec2 kInstallAt{0, -400};
constexpr Vec2 kInstallSize{380, 110};
constexpr float kMargin = 20;
constexpr Vec2 kQuestionSize{560, 330};
constexpr Vec2 kAnswerSize{250, 100};
constexpr int kQuestionFont = 32;
constexpr int kAnswerFont = 28;

// Falling gems of the video: column, colour, speed and phase of each.
struct Gem {
  float x;
  Color color;
  float speed, phase;
};
constexpr Gem kGems[] = {
    {-250, {1, 0.3f, 0.45f, 1}, 260, 0.0f},  {-150, {0.3f, 0.85f, 1, 1}, 220, 0.35f},
    {-50, {0.45f, 1, 0.45f, 1}, 300, 0.7f},  {50, {1, 0.85f, 0.3f, 1}, 240, 0.15f},
    {150, {0.8f, 0.45f, 1, 1}, 280, 0.55f},  {250, {1, 0.55f, 0.2f, 1}, 230, 0.85f},
    {-200, {0.3f, 0.85f, 1, 1}, 250, 0.45f}, {0, {1, 0.3f, 0.45f, 1}, 270, 0.25f},
    {200, {0.45f, 1, 0.45f, 1}, 210, 0.65f},
};
constexpr Vec2 kBoardAt{0, 40};
constexpr Vec2 kBoardSize{592, 556};
constexpr float kGemSize = 96;

// The prize wheel on the interstitial's poster (poster units from its centre): the face
// turns, the hub and the pointer above it hold still.
constexpr Vec2 kWheelAt{0, 28};
constexpr Vec2 kWheelSize{476, 476};
constexpr Vec2 kHubSize{96, 96};
constexpr Vec2 kPointerAt{0, 285};
constexpr Vec2 kPointerSize{68, 74};

std::string TurnedWheelPicture(int frame) {
  return std::string("Images/house_wheel_turning_") + (frame < 10 ? "0" : "") + std::to_string(frame);
}

}  // namespace

HouseFullScreenAd::HouseFullScreenAd(World& world, Kind kind, Events events, bool isMotionReduced)
    : _world(world),
      _kind(kind),
      _events(std::move(events)),
      _isMotionReduced(isMotionReduced),
      _start(world.time.gameTime) {
  Build();
}

HouseFullScreenAd::~HouseFullScreenAd() {
  if (Node* root = _root.Get()) _world.Destroy(root);
}

void HouseFullScreenAd::Build() {
  Node& root = house::Root(_world, house::kAdRoot);
  _root = &root;
  const Vec2 screen = house::ScreenUnits(_world);
  const Rect safe = house::SafeAreaUnits(_world);
  // The backdrop takes every touch that misses the ad's own buttons.
  Place(root, MakeImage(_world, "Backdrop", "", screen, kNight), {0, 0});

  const HouseGame& game =
      _kind == Kind::Interstitial ? kHouseGames[kInterstitialGame] : kHouseGames[kVideoGame];
  const float fit = std::min(safe.Width() / kPosterSize.x, safe.Height() / kPosterSize.y);
  Node* poster = Place(root, MakeImage(_world, "Creative", game.poster, kPosterSize),
                       {(safe.xMin + safe.xMax) * 0.5f, (safe.yMin + safe.yMax) * 0.5f});
  poster->scale = {fit, fit, 1};
  if (_kind == Kind::Interstitial)
    BuildWheel(*poster);
  else
    BuildVideo(*poster);
  auto install = MakeImage(_world, "Install", "", kInstallSize, Color::Clear());
  install->AddButton().onClick = [this, url = std::string(game.storeUrl)] {
    if (_events.onClicked) _events.onClicked(url);
  };
  _install = Place(*poster, std::move(install), kInstallAt);

  const Vec2 badgeSize{250, 56};
  const Vec2 badgeAt{safe.xMin + kMargin + badgeSize.x * 0.5f, safe.yMax - kMargin - badgeSize.y * 0.5f};
  _badge = Place(root, MakeImage(_world, "Badge", "", badgeSize, kShade), badgeAt);
  _countdown =
      Place(root, MakeLabel(_world, "Countdown", CountdownText(0), 30, Color::White(), badgeSize), badgeAt);

  auto close = MakeImage(_world, "Close", "Images/house_close", {64, 64});
  close->AddButton().onClick = [this] { Close(); };
  _close = Place(root, std::move(close), {safe.xMax - kMargin - 32, safe.yMax - kMargin - 32});
  _close->SetActive(false);
}

void HouseFullScreenAd::BuildVideo(Node& poster) {
  auto board = std::make_unique<Node>("Board");
  board->size = kBoardSize;
  board->AddMask().showMaskGraphic = false;
  Node* area = Place(poster, std::move(board), kBoardAt);
  for (const Gem& gem : kGems)
    _gems.emplace_back(Place(*area,
                             MakeImage(_world, "Gem", "Images/house_gem", {kGemSize, kGemSize}, gem.color),
                             {gem.x, kBoardSize.y * 0.5f}));

  const Vec2 screen = house::ScreenUnits(_world);
  const Rect safe = house::SafeAreaUnits(_world);
  auto track = MakeImage(_world, "Progress", "", {screen.x, 8}, kShade);
  _progress = Place(*Place(*_root, std::move(track), {0, safe.yMin + 4}),
                    MakeImage(_world, "Fill", "", {0, 8}, kGold), {-screen.x * 0.5f, 0});
}

void HouseFullScreenAd::BuildWheel(Node& poster) {
  Resources& resources = _world.resources();
  _sharpWheel = resources.LoadPicture("Images/house_wheel_face");
  // A wheel at rest needs none of its turned pictures.
  if (!_isMotionReduced)
    for (int frame = 0; frame < WheelTurn::kFrames; ++frame)
      _turnedWheel.push_back(resources.LoadPicture(TurnedWheelPicture(frame)));
  _wheel = Place(poster, MakeImage("Wheel", _sharpWheel, kWheelSize), kWheelAt);
  Place(poster, MakeImage(_world, "Hub", "Images/house_wheel_hub", kHubSize), kWheelAt);
  Place(poster, MakeImage(_world, "Pointer", "Images/house_wheel_pointer", kPointerSize), kPointerAt);
}

void HouseFullScreenAd::TurnWheel(float elapsed) {
  Node* wheel = _wheel.Get();
  Image* image = wheel ? wheel->GetImage() : nullptr;
  if (!image || _isMotionReduced) return;
  const WheelTurn::Pose pose = WheelTurn::PoseAt(elapsed);
  auto picture = [this](int frame) {
    return frame == WheelTurn::kSharp ? _sharpWheel : _turnedWheel[size_t(frame)];
  };
  image->sprite = picture(pose.picture);
  image->blendSprite = pose.blend > 0 ? picture(pose.next) : nullptr;
  image->blend = pose.blend;
}

std::string HouseFullScreenAd::CountdownText(float elapsed) const {
  if (_kind == Kind::Interstitial)
    return "Close in " + std::to_string(int(std::ceil(kCloseAfter - elapsed - 1e-4f)));
  const int left = int(std::ceil(kVideoLength - elapsed - 1e-4f));
  return (_kind == Kind::RewardedVideo ? "Reward in " : "Ad ends in ") + std::to_string(left);
}

float HouseFullScreenAd::Elapsed(double gameTime) const {
  return float((IsAsking() ? _askedAt : gameTime) - _start - _pausedFor);
}

void HouseFullScreenAd::Update(double gameTime) {
  if (IsAsking()) return;
  const float elapsed = Elapsed(gameTime);
  const float shownFor = _kind == Kind::Interstitial ? kCloseAfter : kVideoLength;
  const bool counting = elapsed < shownFor;
  if (Node* text = _countdown.Get()) {
    text->SetActive(counting);
    if (counting) text->GetText()->text = CountdownText(elapsed);
  }
  if (Node* badge = _badge.Get()) badge->SetActive(counting);
  if (Node* close = _close.Get()) close->SetActive(elapsed >= kCloseAfter);
  if (_kind == Kind::Interstitial) return TurnWheel(elapsed);

  const float played = std::min(elapsed, kVideoLength);
  if (Node* fill = _progress.Get()) {
    const float width = house::ScreenUnits(_world).x * played / kVideoLength;
    fill->size.x = width;
    fill->position.x = -house::ScreenUnits(_world).x * 0.5f + width * 0.5f;
  }
  const float span = kBoardSize.y + kGemSize;
  for (size_t i = 0; i < _gems.size(); ++i) {
    if (Node* gem = _gems[i].Get()) {
      const float fallen = std::fmod(played * kGems[i].speed + kGems[i].phase * span, span);
      gem->position.y = kBoardSize.y * 0.5f + kGemSize * 0.5f - fallen;
    }
  }
  if (Node* install = _install.Get()) {
    const float pulse = 1 + 0.04f * std::sin(elapsed * 6.2831853f);
    install->scale = {pulse, pulse, 1};
  }
  if (!_ended && elapsed >= kVideoLength) {
    _ended = true;
    if (auto onEnded = _events.onEnded) onEnded();
  }
}

void HouseFullScreenAd::Ask() {
  if (IsAsking()) return;
  _askedAt = _world.time.gameTime;
  const Rect safe = house::SafeAreaUnits(_world);
  const Vec2 centre{(safe.xMin + safe.xMax) * 0.5f, (safe.yMin + safe.yMax) * 0.5f};
  Node* box = Place(*_root,
                    MakeImage(_world, "Question", "Images/house_question", kQuestionSize, Color::White(),
                              ImageType::Sliced),
                    centre);
  Place(*box,
        MakeLabel(_world, "Question Label", "Close the video? You will lose the reward.", kQuestionFont,
                  Color::White(), {kQuestionSize.x - 2 * kMargin, 150}),
        {0, 70});
  const float answerY = -kQuestionSize.y * 0.5f + kMargin + kAnswerSize.y * 0.5f;
  const float answerX = (kQuestionSize.x - kAnswerSize.x) * 0.5f - kMargin;
  // Two answers of equal weight: the same plate, gold and violet.
  auto keep =
      MakeImage(_world, "Keep watching", "Images/house_answer", kAnswerSize, kGold, ImageType::Sliced);
  keep->AddButton().onClick = [this] { KeepWatching(); };
  Place(*Place(*box, std::move(keep), {-answerX, answerY}),
        MakeLabel(_world, "Keep watching Label", "Keep watching", kAnswerFont, kNight, kAnswerSize), {0, 0});
  auto close =
      MakeImage(_world, "Close video", "Images/house_answer", kAnswerSize, kViolet, ImageType::Sliced);
  close->AddButton().onClick = [this] {
    if (auto onClosed = _events.onClosed) onClosed(false);
  };
  Place(*Place(*box, std::move(close), {answerX, answerY}),
        MakeLabel(_world, "Close video Label", "Close video", kAnswerFont, Color::White(), kAnswerSize),
        {0, 0});
  _question = box;
  if (Node* button = _close.Get()) button->SetActive(false);
}

void HouseFullScreenAd::KeepWatching() {
  _pausedFor += _world.time.gameTime - _askedAt;
  _askedAt = -1;
  if (Node* question = _question.Get()) _world.Destroy(question);
  _question.Reset();
  Update(_world.time.gameTime);
}

void HouseFullScreenAd::Close() {
  if (_kind != Kind::Interstitial && !_ended) return Ask();
  // The owner drops this view when it hears of the close; nothing here runs after.
  const bool ended = _ended;
  auto onClosed = _events.onClosed;
  if (onClosed) onClosed(ended);
}

}  // namespace vornix
