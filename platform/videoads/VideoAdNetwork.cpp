/*
 * Puts logging around a network's work, in both directions. A request is recorded and then passed
 * to the implementation's Do method together with its weak listener. The implementation answers
 * through the Report methods, which share one path: lock the listener, record the event, then call
 * it if it still lives. The log therefore holds reports that no listener received.
 */
#include "platform/videoads/VideoAdNetwork.h"

namespace vornix {
namespace {

// The log details shared by failed loads and failed shows, so both kinds of entry have the same
// fields.
nlohmann::json Failure(const std::string& placement, int error, const std::string& message) {
  return {{"placement", placement}, {"error", error}, {"message", message}};
}

// Reports reach a listener only while it lives; the log notes them either way.
template <class Listener, class Call>
void Deliver(const ServiceRecorder& recorder, const std::weak_ptr<Listener>& listener,
             const std::string& event, nlohmann::json args, Call call) {
  // The lock holds the listener until the call returns, even if its last other owner lets go
  // during the callback.
  auto alive = listener.lock();
  // Marks the entry, so the log tells a report that was received from one that came too late.
  if (!alive) args["listener"] = "gone";
  // Recorded before the call, so whatever the listener requests in its callback is logged after
  // the report that caused it.
  recorder.Record(event, std::move(args));
  if (alive) call(*alive);
}

}  // namespace

const char* ToString(VideoAdCompletion state) {
  switch (state) {
    case VideoAdCompletion::Skipped:
      return "skipped";
    case VideoAdCompletion::Completed:
      return "completed";
    case VideoAdCompletion::Undetermined:
      // Shares the final return with values outside the enum, so the result is never null.
      break;
  }
  return "undetermined";
}

void VideoAdNetwork::Initialize(const std::string& gameId, bool testMode,
                                std::weak_ptr<VideoAdInitializationListener> listener) {
  // Recorded first: an implementation that reports from inside DoInitialize still has its answer
  // logged after the request. Load and Show keep the same order.
  _recorder.Record("Initialize", {{"gameId", gameId}, {"testMode", testMode}});
  DoInitialize(gameId, testMode, std::move(listener));
}

void VideoAdNetwork::Load(const std::string& placement, std::weak_ptr<VideoAdLoadListener> listener) {
  _recorder.Record("Load", {{"placement", placement}});
  DoLoad(placement, std::move(listener));
}

void VideoAdNetwork::Show(const std::string& placement, std::weak_ptr<VideoAdShowListener> listener) {
  _recorder.Record("Show", {{"placement", placement}});
  DoShow(placement, std::move(listener));
}

void VideoAdNetwork::ReportInitializationComplete(
    const std::weak_ptr<VideoAdInitializationListener>& listener) const {
  Deliver(_recorder, listener, "InitializationComplete", nlohmann::json::object(),
          [](auto& l) { l.OnInitializationComplete(); });
}

void VideoAdNetwork::ReportInitializationFailed(const std::weak_ptr<VideoAdInitializationListener>& listener,
                                                int error, const std::string& message) const {
  // The lambda may capture by reference because Deliver runs it before returning and does not
  // store it.
  Deliver(_recorder, listener, "InitializationFailed", {{"error", error}, {"message", message}},
          [&](auto& l) { l.OnInitializationFailed(error, message); });
}

void VideoAdNetwork::ReportLoaded(const std::weak_ptr<VideoAdLoadListener>& listener,
                                  const std::string& placement) const {
  // The placement is whatever the implementation passes; it is not compared with the one
  // requested.
  Deliver(_recorder, listener, "Loaded", {{"placement", placement}},
          [&](auto& l) { l.OnPlacementLoaded(placement); });
}

void VideoAdNetwork::ReportFailedToLoad(const std::weak_ptr<VideoAdLoadListener>& listener,
                                        const std::string& placement, int error,
                                        const std::string& message) const {
  Deliver(_recorder, listener, "FailedToLoad", Failure(placement, error, message),
          [&](auto& l) { l.OnPlacementFailedToLoad(placement, error, message); });
}

void VideoAdNetwork::ReportShowFailed(const std::weak_ptr<VideoAdShowListener>& listener,
                                      const std::string& placement, int error,
                                      const std::string& message) const {
  Deliver(_recorder, listener, "ShowFailed", Failure(placement, error, message),
          [&](auto& l) { l.OnShowFailed(placement, error, message); });
}

void VideoAdNetwork::ReportShowStarted(const std::weak_ptr<VideoAdShowListener>& listener,
                                       const std::string& placement) const {
  Deliver(_recorder, listener, "ShowStarted", {{"placement", placement}},
          [&](auto& l) { l.OnShowStarted(placement); });
}

void VideoAdNetwork::ReportShowClicked(const std::weak_ptr<VideoAdShowListener>& listener,
                                       const std::string& placement) const {
  Deliver(_recorder, listener, "ShowClicked", {{"placement", placement}},
          [&](auto& l) { l.OnShowClicked(placement); });
}

void VideoAdNetwork::ReportShowCompleted(const std::weak_ptr<VideoAdShowListener>& listener,
                                         const std::string& placement, VideoAdCompletion state) const {
  // The log gets the state as a word, while the listener gets the enum value itself.
  Deliver(_recorder, listener, "ShowCompleted", {{"placement", placement}, {"state", ToString(state)}},
          [&](auto& l) { l.OnShowCompleted(placement, state); });
}

}  // namespace vornix
