/*
 * Plays the video ads of a placement: it answers initialise, load and show requests and reports
 * each outcome to the listener passed with the call. DoInitialize must have succeeded before
 * DoLoad accepts a placement, and DoLoad must have put a placement in `_loaded` before DoShow will
 * play it. Refusals go through the host's After, while a show that starts is reported directly
 * from DoShow. Placements with the interstitial suffix also go through the host's interstitial
 * loading and use count.
 */
#include "platform/houseads/HouseVideoAdNetwork.h"

#include <regex>

namespace vornix {

bool HouseVideoAdNetwork::IsGameId(const std::string& id) {
  // Seven digits and nothing around them, because regex_match tests the whole text: "1234567"
  // passes, "123456" and "1234567a" do not.
  static const std::regex form(R"(\d{7})");
  return std::regex_match(id, form);
}

bool HouseVideoAdNetwork::IsPlacementName(const std::string& name) {
  static const std::regex form(R"([A-Za-z0-9_]{1,64})");
  return std::regex_match(name, form);
}

void HouseVideoAdNetwork::DoInitialize(const std::string& gameId, bool,
                                       std::weak_ptr<VideoAdInitializationListener> listener) {
  _host.After(0, [this, gameId, listener = std::move(listener)] {
    if (!IsGameId(gameId))
      return ReportInitializationFailed(listener, kVideoAdErrorInvalidArgument, "malformed game id");
    if (_host.settings().Fails("videoInitialize"))
      return ReportInitializationFailed(listener, kVideoAdErrorInternal, "injected failure");
    // Set inside the queued callback, so a DoLoad made straight after DoInitialize still sees
    // false and is refused as not initialised.
    _isInitialized = true;
    ReportInitializationComplete(listener);
  });
}

void HouseVideoAdNetwork::DoLoad(const std::string& placement, std::weak_ptr<VideoAdLoadListener> listener) {
  if (!_isInitialized)
    return _host.After(0, [this, placement, listener = std::move(listener)] {
      ReportFailedToLoad(listener, placement, kVideoAdErrorNotInitialized, "not initialised");
    });
  auto answer = [this, placement, listener = std::move(listener)] {
    if (!IsPlacementName(placement)) {
      ReportFailedToLoad(listener, placement, kVideoAdErrorInvalidArgument, "malformed placement name");
      return false;
    }
    if (_host.settings().Fails("videoLoad")) {
      ReportFailedToLoad(listener, placement, kVideoAdErrorInternal, "injected failure");
      return false;
    }
    if (!_host.Fills(HouseAdFormat::Video)) {
      ReportFailedToLoad(listener, placement, kVideoAdErrorNoFill, "no fill");
      return false;
    }
    // A placement loaded twice is still one ad waiting to be shown.
    const bool isNew = _loaded.insert(placement).second;
    ReportLoaded(listener, placement);
    // True only for a placement that was not waiting yet. A second load of the same one still
    // reports success but returns false, as the failures above do.
    return isNew;
  };
  if (IsInterstitialPlacement(placement)) return _host.LoadInterstitial(std::move(answer));
  _host.After(_host.settings().loadDelay, std::move(answer));
}

bool HouseVideoAdNetwork::IsInterstitialPlacement(const std::string& placement) {
  // The match is case-sensitive: "levelInterstitial" and "Interstitial" itself count,
  // "interstitial" does not.
  static const std::string suffix = "Interstitial";
  return placement.size() >= suffix.size() &&
         placement.compare(placement.size() - suffix.size(), suffix.size(), suffix) == 0;
}

void HouseVideoAdNetwork::DoShow(const std::string& placement, std::weak_ptr<VideoAdShowListener> listener) {
  auto failLater = [&](int error, const char* message) {
    // The inner lambda copies what it needs because it outlives this call. `message` is copied as
    // a bare pointer, so pass string literals.
    _host.After(0, [this, listener, placement, error, message] {
      ReportShowFailed(listener, placement, error, message);
    });
  };
  // A placement stays loaded until it is really on screen.
  if (_loaded.count(placement) == 0) return failLater(kVideoAdErrorNotReady, "placement not loaded");
  if (_host.settings().Fails("videoShow")) return failLater(kVideoAdErrorInternal, "injected failure");
  HouseFullScreenAd::Events events;
  events.onClosed = [this, listener, placement](bool ended) {
    ReportShowCompleted(listener, placement,
                        ended ? VideoAdCompletion::Completed : VideoAdCompletion::Skipped);
  };
  events.onClicked = [this, listener, placement](const std::string&) {
    ReportShowClicked(listener, placement);
  };
  if (!_host.ShowFullScreen(HouseFullScreenAd::Kind::Video, std::move(events)))
    return failLater(kVideoAdErrorNotReady, "another full-screen ad is on screen");
  // Reached once the host has taken the ad, so each refusal above leaves the placement loaded for
  // another try.
  _loaded.erase(placement);
  if (IsInterstitialPlacement(placement)) _host.InterstitialUsed(true);
  ReportShowStarted(listener, placement);
}

}  // namespace vornix
