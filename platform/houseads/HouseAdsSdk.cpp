#include "platform/houseads/HouseAdsSdk.h"

#include <algorithm>
#include <cmath>
#include <regex>

#include "platform/houseads/HouseAdLayer.h"
#include "platform/houseads/HouseCreatives.h"

namespace vornix {
namespace {

using house::MakeImage;
using house::Place;

// What a house ad earns; the paid event reports it like any network's revenue.
const AdValue kHouseRevenue{"USD", 0};

float DensityScale(const World& world) {
  return world.screen.dpi / 160.0f;
}

// Height of the anchored adaptive banner in density-independent pixels: 15 % of the
// screen's height, kept between 50 and 90.
float BannerHeightDp(const World& world) {
  const float screenHeightDp = float(world.screen.height) / DensityScale(world);
  return std::max(50.0f, std::min(90.0f, 0.15f * screenHeightDp));
}

std::optional<AdError> LoadError(const HouseAdHost& host, const std::string& adUnitId,
                                 const char* failurePoint) {
  if (!HouseAdsSdk::IsAdUnitId(adUnitId)) return AdError{kAdErrorInvalidRequest, "malformed ad unit id"};
  if (host.settings().Fails(failurePoint)) return AdError{kAdErrorInternal, "injected failure"};
  return std::nullopt;
}

class HouseBannerView : public BannerView, public std::enable_shared_from_this<HouseBannerView> {
 public:
  HouseBannerView(HouseAdHost& host, std::string adUnitId, int serial)
      : BannerView(adUnitId, serial), _host(host), _adUnitId(std::move(adUnitId)), _serial(serial) {
    _height = std::round(DensityScale(host.world()) * BannerHeightDp(host.world()));
  }
  ~HouseBannerView() override { TakeDown(); }

  float GetHeightInPixels() const override { return _height; }

 private:
  void DoLoadAd(const AdRequest&) override {
    _host.After(_host.settings().loadDelay, [weak = weak_from_this()] {
      if (auto self = weak.lock()) self->Answer();
    });
  }
  void DoDestroy() override { TakeDown(); }

  void Answer() {
    if (IsDestroyed()) return;
    if (auto error = LoadError(_host, _adUnitId, "bannerLoad")) return RaiseLoadFailed(*error);
    if (!_host.Fills(HouseAdFormat::Banner)) return RaiseLoadFailed({kAdErrorNoFill, "no fill"});
    Show(kHouseGames[(_serial + _loads++) % kHouseGameCount]);
    RaiseLoaded();
  }

  // The banner at the bottom of the safe area, as wide as the screen; a new load
  // replaces the creative.
  void Show(const HouseGame& game) {
    TakeDown();
    World& world = _host.world();
    const float height = _height * house::UnitsPerPixel(world);
    const float width = house::ScreenUnits(world).x;
    auto banner = MakeImage(world, "Banner", "Images/house_banner_bg", {width, height}, Color::White(),
                            ImageType::Sliced);
    banner->AddButton().onClick = [weak = weak_from_this(), url = std::string(game.storeUrl)] {
      if (auto self = weak.lock()) self->Clicked(url);
    };
    // The creative keeps its 4:1 shape inside the band.
    const float creativeHeight = std::min(height, width / 4);
    Place(*banner, MakeImage(world, "Creative", game.banner, {creativeHeight * 4, creativeHeight}), {0, 0});
    _node = Place(house::Root(world, house::kBannerRoot), std::move(banner),
                  {0, house::SafeAreaUnits(world).yMin + height * 0.5f});
  }

  // A tap opens the game's store page, as the banner's full-screen content.
  void Clicked(const std::string& url) {
    RaiseOpened();
    _host.OpenStorePage(url);
    _host.After(0, [weak = weak_from_this()] {
      if (auto self = weak.lock()) self->RaiseClosed();
    });
  }

  void TakeDown() {
    if (Node* node = _node.Get()) _host.world().Destroy(node);
    _node.Reset();
  }

  HouseAdHost& _host;
  std::string _adUnitId;
  int _serial;
  int _loads = 0;
  float _height;
  Weak<Node> _node;
};

// A loaded full-screen ad: shown once, on the host's full-screen layer.
template <class Format>
class HouseAd : public Format, public std::enable_shared_from_this<HouseAd<Format>> {
 public:
  HouseAd(HouseAdHost& host, std::string adUnitId, int serial, HouseFullScreenAd::Kind kind,
          const char* failurePoint)
      : Format(std::move(adUnitId), serial), _host(host), _kind(kind), _failurePoint(failurePoint) {}

  bool CanShowAd() const override { return !_isShown && !this->IsDestroyed(); }

 protected:
  virtual void OnEnded() {}

 private:
  void DoShow() override {
    if (this->IsDestroyed()) return;
    if (_isShown) return FailLater({kAdErrorAlreadyShown, "this ad was shown already"});
    _isShown = true;
    if (_host.settings().Fails(_failurePoint)) {
      if (_kind == HouseFullScreenAd::Kind::Interstitial) _host.InterstitialUsed(false);
      return FailLater({kAdErrorInternal, "injected failure"});
    }
    // The host holds the ad while it is on screen, so its close is heard even if
    // the game let go of it.
    auto self = this->shared_from_this();
    HouseFullScreenAd::Events events;
    events.onEnded = [self] { self->OnEnded(); };
    events.onClosed = [self](bool) { self->RaiseClosed(); };
    events.onClicked = [self](const std::string&) { self->RaiseClicked(); };
    const bool opened = _host.ShowFullScreen(_kind, std::move(events));
    if (_kind == HouseFullScreenAd::Kind::Interstitial) _host.InterstitialUsed(opened);
    if (!opened) return FailLater({kAdErrorNotReady, "another full-screen ad is on screen"});
    this->RaiseOpened();
    this->RaiseImpression();
    this->RaisePaid(kHouseRevenue);
  }
  void DoDestroy() override {}

  void FailLater(AdError error) {
    _host.After(0, [weak = this->weak_from_this(), error] {
      if (auto self = weak.lock()) self->RaiseFailedToOpen(error);
    });
  }

  HouseAdHost& _host;
  HouseFullScreenAd::Kind _kind;
  const char* _failurePoint;
  bool _isShown = false;
};

class HouseInterstitialAd : public HouseAd<InterstitialAd> {
 public:
  HouseInterstitialAd(HouseAdHost& host, std::string adUnitId, int serial)
      : HouseAd(host, std::move(adUnitId), serial, HouseFullScreenAd::Kind::Interstitial,
                "interstitialShow") {}
};

class HouseRewardedAd : public HouseAd<RewardedAd> {
 public:
  HouseRewardedAd(HouseAdHost& host, std::string adUnitId, int serial)
      : HouseAd(host, std::move(adUnitId), serial, HouseFullScreenAd::Kind::RewardedVideo, "rewardedShow") {}

 private:
  void OnEnded() override { RaiseEarned({"reward", 1}); }
};

template <class Ad, class Format>
void LoadLater(HouseAdHost& host, HouseAdFormat format, const char* failurePoint, const std::string& adUnitId,
               int serial, AdLoadCallback<Format> onLoaded) {
  host.After(host.settings().loadDelay, [&host, format, failurePoint, adUnitId, serial, onLoaded] {
    if (!onLoaded) return;
    if (auto error = LoadError(host, adUnitId, failurePoint)) return onLoaded(nullptr, error);
    if (!host.Fills(format)) return onLoaded(nullptr, AdError{kAdErrorNoFill, "no fill"});
    onLoaded(std::make_shared<Ad>(host, adUnitId, serial), std::nullopt);
  });
}

}  // namespace

HouseAdsSdk::HouseAdsSdk(HouseAdHost& host) : _host(host), _consent(host) {}

HouseAdsSdk::~HouseAdsSdk() = default;

bool HouseAdsSdk::IsAdUnitId(const std::string& id) {
  static const std::regex form(R"(ca-app-pub-\d{16}/\d{10})");
  return id.size() < 64 && std::regex_match(id, form);
}

void HouseAdsSdk::DoInitialize(std::function<void(const InitializationStatus&)> onComplete) {
  _host.After(0, [onComplete = std::move(onComplete)] {
    if (onComplete) onComplete(InitializationStatus{});
  });
}

AdSize HouseAdsSdk::DoFullWidthAnchoredAdaptiveBannerSize(AdOrientation) {
  const World& world = _host.world();
  return {int(std::lround(float(world.screen.width) / DensityScale(world))),
          int(std::lround(BannerHeightDp(world)))};
}

std::shared_ptr<BannerView> HouseAdsSdk::DoCreateBannerView(const std::string& adUnitId, AdSize, AdPosition) {
  auto banner = std::make_shared<HouseBannerView>(_host, adUnitId, ++_serial);
  return banner;
}

void HouseAdsSdk::DoLoadInterstitialAd(const std::string& adUnitId, const AdRequest&,
                                       AdLoadCallback<InterstitialAd> onLoaded) {
  _host.LoadInterstitial([&host = _host, adUnitId, serial = ++_serial, onLoaded = std::move(onLoaded)] {
    if (!onLoaded) return false;
    if (auto error = LoadError(host, adUnitId, "interstitialLoad")) return onLoaded(nullptr, error), false;
    if (!host.Fills(HouseAdFormat::Interstitial))
      return onLoaded(nullptr, AdError{kAdErrorNoFill, "no fill"}), false;
    onLoaded(std::make_shared<HouseInterstitialAd>(host, adUnitId, serial), std::nullopt);
    return true;
  });
}

void HouseAdsSdk::DoLoadRewardedAd(const std::string& adUnitId, const AdRequest&,
                                   AdLoadCallback<RewardedAd> onLoaded) {
  LoadLater<HouseRewardedAd>(_host, HouseAdFormat::Rewarded, "rewardedLoad", adUnitId, ++_serial,
                             std::move(onLoaded));
}

}  // namespace vornix
