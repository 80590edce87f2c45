#include "platform/videoads/VideoAdNetwork.h"

#include "platform/engine/World.h"

namespace vornix {
namespace {

nlohmann::json Failure(const std::string& placement, int error, const std::string& message) {
  return {{"placement", placement}, {"error", error}, {"message", message}};
}

// Reports reach a listener only while it lives; the log notes them either way.
template <class Listener, class Call>
void Deliver(const std::weak_ptr<Listener>& listener, const std::string& event, nlohmann::json args,
             Call call) {
  auto alive = listener.lock();
  if (!alive) args["listener"] = "gone";
  RecordVideoAdsCall(event, std::move(args));
  if (alive) call(*alive);
}

}  // namespace

void RecordVideoAdsCall(const std::string& call, nlohmann::json args) {
  if (World* world = World::Current()) world->services.Record("videoAds", call, std::move(args));
}

const char* ToString(VideoAdCompletion state) {
  switch (state) {
    case VideoAdCompletion::Skipped:
      return "skipped";
    case VideoAdCompletion::Completed:
      return "completed";
    case VideoAdCompletion::Undetermined:
      break;
  }
  return "undetermined";
}

void VideoAdNetwork::Initialize(const std::string& gameId, bool testMode,
                                std::weak_ptr<VideoAdInitializationListener> listener) {
  RecordVideoAdsCall("Initialize", {{"gameId", gameId}, {"testMode", testMode}});
  DoInitialize(gameId, testMode, std::move(listener));
}

void VideoAdNetwork::Load(const std::string& placement, std::weak_ptr<VideoAdLoadListener> listener) {
  RecordVideoAdsCall("Load", {{"placement", placement}});
  DoLoad(placement, std::move(listener));
}

void VideoAdNetwork::Show(const std::string& placement, std::weak_ptr<VideoAdShowListener> listener) {
  RecordVideoAdsCall("Show", {{"placement", placement}});
  DoShow(placement, std::move(listener));
}

void VideoAdNetwork::ReportInitializationComplete(
    const std::weak_ptr<VideoAdInitializationListener>& listener) {
  Deliver(listener, "InitializationComplete", nlohmann::json::object(),
          [](auto& l) { l.OnInitializationComplete(); });
}

void VideoAdNetwork::ReportInitializationFailed(const std::weak_ptr<VideoAdInitializationListener>& listener,
                                                int error, const std::string& message) {
  Deliver(listener, "InitializationFailed", {{"error", error}, {"message", message}},
          [&](auto& l) { l.OnInitializationFailed(error, message); });
}

void VideoAdNetwork::ReportLoaded(const std::weak_ptr<VideoAdLoadListener>& listener,
                                  const std::string& placement) {
  Deliver(listener, "Loaded", {{"placement", placement}}, [&](auto& l) { l.OnPlacementLoaded(placement); });
}

void VideoAdNetwork::ReportFailedToLoad(const std::weak_ptr<VideoAdLoadListener>& listener,
                                        const std::string& placement, int error, const std::string& message) {
  Deliver(listener, "FailedToLoad", Failure(placement, error, message),
          [&](auto& l) { l.OnPlacementFailedToLoad(placement, error, message); });
}

void VideoAdNetwork::ReportShowFailed(const std::weak_ptr<VideoAdShowListener>& listener,
                                      const std::string& placement, int error, const std::string& message) {
  Deliver(listener, "ShowFailed", Failure(placement, error, message),
          [&](auto& l) { l.OnShowFailed(placement, error, message); });
}

void VideoAdNetwork::ReportShowStarted(const std::weak_ptr<VideoAdShowListener>& listener,
                                       const std::string& placement) {
  Deliver(listener, "ShowStarted", {{"placement", placement}}, [&](auto& l) { l.OnShowStarted(placement); });
}

void VideoAdNetwork::ReportShowClicked(const std::weak_ptr<VideoAdShowListener>& listener,
                                       const std::string& placement) {
  Deliver(listener, "ShowClicked", {{"placement", placement}}, [&](auto& l) { l.OnShowClicked(placement); });
}

void VideoAdNetwork::ReportShowCompleted(const std::weak_ptr<VideoAdShowListener>& listener,
                                         const std::string& placement, VideoAdCompletion state) {
  Deliver(listener, "ShowCompleted", {{"placement", placement}, {"state", ToString(state)}},
          [&](auto& l) { l.OnShowCompleted(placement, state); });
}

}  // namespace vornix
