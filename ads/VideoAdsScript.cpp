/*
 * Takes the network through initialising, loading and showing one placement, each step reported
 * back through a listener method. InitializeAds picks the platform's ids, and with autoLoad the
 * first load follows by itself once initialisation completes; otherwise LoadAd has to be called
 * after that. A completed show starts the next load. The listeners are weak handles, so reports
 * stop with the component.
 */
#include "ads/VideoAdsScript.h"

#include "ads/Listener.h"
#include "platform/engine/World.h"

namespace vornix {

VideoAdsScript::VideoAdsScript(VideoAdNetwork& network, bool isIos) : _network(network), _isIos(isIos) {}

void VideoAdsScript::OnCreate() {
  _network.RecordTo(&world().services);
}

bool VideoAdsScript::IsLoaded() const {
  return _network.IsInitialized() && _isLoaded;
}

void VideoAdsScript::InitializeAds(bool autoLoad) {
  // The ids are copied here, so the public fields have to be filled in before this call; a later
  // change has no effect until the next one.
  _gameId = _isIos ? _iOsGameId : _androidGameId;
  _adUnitId = _isIos ? _iOsAdUnitId : _androidAdUnitId;
  _isAutoLoad = autoLoad;
  _network.Initialize(_gameId, _testMode, ListenerOf<VideoAdInitializationListener>(*this));
}

void VideoAdsScript::LoadAd() {
  // Does nothing until OnInitializationComplete has run.
  if (_isInitialized) _network.Load(_adUnitId, ListenerOf<VideoAdLoadListener>(*this));
}

void VideoAdsScript::ShowAd(std::function<void()> callback) {
  // Stored before Show, since the reports look for it there; a callback still waiting is replaced.
  _callback = std::move(callback);
  _network.Show(_adUnitId, ListenerOf<VideoAdShowListener>(*this));
}

void VideoAdsScript::OnInitializationComplete() {
  _isInitialized = true;
  if (_isAutoLoad) _network.Load(_adUnitId, ListenerOf<VideoAdLoadListener>(*this));
}

void VideoAdsScript::OnInitializationFailed(int, const std::string&) {
  _isInitialized = false;
}

void VideoAdsScript::OnPlacementLoaded(const std::string& placement) {
  if (placement == _adUnitId) _isLoaded = true;
}

void VideoAdsScript::OnPlacementFailedToLoad(const std::string&, int, const std::string&) {}

void VideoAdsScript::OnShowFailed(const std::string& placement, int, const std::string&) {
  if (placement != _adUnitId) return;
  if (auto callback = std::exchange(_callback, nullptr)) callback();
}

void VideoAdsScript::OnShowStarted(const std::string&) {}

void VideoAdsScript::OnShowClicked(const std::string&) {}

// The completion state is ignored: the callback carries no reward, only the news that the video is
// over.
void VideoAdsScript::OnShowCompleted(const std::string& placement, VideoAdCompletion) {
  if (placement != _adUnitId) return;
  if (auto callback = std::exchange(_callback, nullptr)) callback();
  // Cleared before Load, so that a report of the new video, however early, is not overwritten.
  _isLoaded = false;
  _network.Load(_adUnitId, ListenerOf<VideoAdLoadListener>(*this));
}

nlohmann::json VideoAdsScript::Describe() const {
  return {{"_iOsGameId", _iOsGameId},     {"_androidGameId", _androidGameId},     {"_testMode", _testMode},
          {"_iOsAdUnitId", _iOsAdUnitId}, {"_androidAdUnitId", _androidAdUnitId}, {"_gameId", _gameId},
          {"_adUnitId", _adUnitId},       {"_isInitialized", _isInitialized},     {"_isLoaded", _isLoaded},
          {"_isAutoLoad", _isAutoLoad},   {"_callback", bool(_callback)}};
}

}  // namespace vornix
