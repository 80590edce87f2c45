#pragma once
// The video-ad network: initialised once for the app, then placements are loaded and
// shown by name. Reports go to the listener passed with each call, on the main
// thread, naming the placement; a listener that is gone by then hears nothing.
//
// The public calls are the same for every implementation: each call and each report
// is written to the world's service log under "videoAds", and the implementation
// fills in the private Do… operations and reports through the protected Report….
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace vornix {

enum class VideoAdCompletion { Skipped, Completed, Undetermined };

// Error codes the network reports.
enum VideoAdErrorCode : int {
  kVideoAdErrorInternal = 0,
  kVideoAdErrorInvalidArgument = 1,  // a game id or placement name of the wrong form
  kVideoAdErrorNotInitialized = 2,
  kVideoAdErrorNoFill = 3,
  kVideoAdErrorNotReady = 4,  // the placement is not loaded, or another ad is on screen
};

class VideoAdInitializationListener {
 public:
  virtual ~VideoAdInitializationListener() = default;
  virtual void OnInitializationComplete() = 0;
  virtual void OnInitializationFailed(int error, const std::string& message) = 0;
};

class VideoAdLoadListener {
 public:
  virtual ~VideoAdLoadListener() = default;
  virtual void OnPlacementLoaded(const std::string& placement) = 0;
  virtual void OnPlacementFailedToLoad(const std::string& placement, int error,
                                       const std::string& message) = 0;
};

class VideoAdShowListener {
 public:
  virtual ~VideoAdShowListener() = default;
  virtual void OnShowFailed(const std::string& placement, int error, const std::string& message) = 0;
  virtual void OnShowStarted(const std::string& placement) = 0;
  virtual void OnShowClicked(const std::string& placement) = 0;
  virtual void OnShowCompleted(const std::string& placement, VideoAdCompletion state) = 0;
};

class VideoAdNetwork {
 public:
  virtual ~VideoAdNetwork() = default;

  void Initialize(const std::string& gameId, bool testMode,
                  std::weak_ptr<VideoAdInitializationListener> listener);
  virtual bool IsInitialized() const = 0;
  void Load(const std::string& placement, std::weak_ptr<VideoAdLoadListener> listener);
  void Show(const std::string& placement, std::weak_ptr<VideoAdShowListener> listener);

 protected:
  static void ReportInitializationComplete(const std::weak_ptr<VideoAdInitializationListener>& listener);
  static void ReportInitializationFailed(const std::weak_ptr<VideoAdInitializationListener>& listener,
                                         int error, const std::string& message);
  static void ReportLoaded(const std::weak_ptr<VideoAdLoadListener>& listener, const std::string& placement);
  static void ReportFailedToLoad(const std::weak_ptr<VideoAdLoadListener>& listener,
                                 const std::string& placement, int error, const std::string& message);
  static void ReportShowFailed(const std::weak_ptr<VideoAdShowListener>& listener,
                               const std::string& placement, int error, const std::string& message);
  static void ReportShowStarted(const std::weak_ptr<VideoAdShowListener>& listener,
                                const std::string& placement);
  static void ReportShowClicked(const std::weak_ptr<VideoAdShowListener>& listener,
                                const std::string& placement);
  static void ReportShowCompleted(const std::weak_ptr<VideoAdShowListener>& listener,
                                  const std::string& placement, VideoAdCompletion state);

 private:
  virtual void DoInitialize(const std::string& gameId, bool testMode,
                            std::weak_ptr<VideoAdInitializationListener> listener) = 0;
  virtual void DoLoad(const std::string& placement, std::weak_ptr<VideoAdLoadListener> listener) = 0;
  virtual void DoShow(const std::string& placement, std::weak_ptr<VideoAdShowListener> listener) = 0;
};

const char* ToString(VideoAdCompletion state);

// Writes one call or report of the video-ad network to the current world's service log.
void RecordVideoAdsCall(const std::string& call, nlohmann::json args = {});

}  // namespace vornix
