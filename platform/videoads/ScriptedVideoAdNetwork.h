#pragma once
// Test double of the video-ad network: every call is logged like any network's, and
// each report waits until the test delivers it. A report goes to the listener of the
// request it answers, and may name another placement than the one requested.
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "platform/videoads/VideoAdNetwork.h"

namespace vornix {

class ScriptedVideoAdNetwork : public VideoAdNetwork {
 public:
  bool IsInitialized() const override { return isInitialized; }

  // Initialisation: the network counts as initialised once completed.
  bool CompleteInitialization();
  bool FailInitialization(int error = kVideoAdErrorInternal);

  // Answer the oldest waiting load or show of `placement`; `reported` names another
  // placement in the report. False when no such request waits.
  bool DeliverLoaded(const std::string& placement, const std::optional<std::string>& reported = std::nullopt);
  bool DeliverLoadFailed(const std::string& placement,
                         const std::optional<std::string>& reported = std::nullopt,
                         int error = kVideoAdErrorNoFill);
  bool DeliverShowStarted(const std::string& placement);
  bool DeliverShowClicked(const std::string& placement);
  // These end the show: it no longer waits afterwards.
  bool DeliverShowCompleted(const std::string& placement, VideoAdCompletion state,
                            const std::optional<std::string>& reported = std::nullopt);
  bool DeliverShowFailed(const std::string& placement,
                         const std::optional<std::string>& reported = std::nullopt,
                         int error = kVideoAdErrorNotReady);

  size_t PendingLoads(const std::string& placement) const;
  size_t PendingShows(const std::string& placement) const;

  bool isInitialized = false;
  std::string gameId;
  bool testMode = false;

 private:
  template <class Listener>
  struct Request {
    std::string placement;
    std::weak_ptr<Listener> listener;
  };
  template <class Listener>
  static std::optional<Request<Listener>> Take(std::deque<Request<Listener>>& queue,
                                               const std::string& placement, bool remove);

  void DoInitialize(const std::string& id, bool test,
                    std::weak_ptr<VideoAdInitializationListener> l) override;
  void DoLoad(const std::string& placement, std::weak_ptr<VideoAdLoadListener> listener) override {
    _loads.push_back({placement, std::move(listener)});
  }
  void DoShow(const std::string& placement, std::weak_ptr<VideoAdShowListener> listener) override {
    _shows.push_back({placement, std::move(listener)});
  }

  std::deque<std::weak_ptr<VideoAdInitializationListener>> _initializations;
  std::deque<Request<VideoAdLoadListener>> _loads;
  std::deque<Request<VideoAdShowListener>> _shows;
};

}  // namespace vornix
