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

#include "platform/engine/ServiceLog.h"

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

  // Its calls and reports go into `log` (the world's); none: nowhere.
  void RecordTo(ServiceLog* log) { _recorder.RecordTo(log); }

  void Initialize(const std::string& gameId, bool testMode,
                  std::weak_ptr<VideoAdInitializationListener> listener);
  virtual bool IsInitialized() const = 0;
  void Load(const std::string& placement, std::weak_ptr<VideoAdLoadListener> listener);
  void Show(const std::string& placement, std::weak_ptr<VideoAdShowListener> listener);

 protected:
  void ReportInitializationComplete(const std::weak_ptr<VideoAdInitializationListener>& listener) const;
  void ReportInitializationFailed(const std::weak_ptr<VideoAdInitializationListener>& listener, int error,
                                  const std::string& message) const;
  void ReportLoaded(const std::weak_ptr<VideoAdLoadListener>& listener, const std::string& placement) const;
  void ReportFailedToLoad(const std::weak_ptr<VideoAdLoadListener>& listener, const std::string& placement,
                          int error, const std::string& message) const;
  void ReportShowFailed(const std::weak_ptr<VideoAdShowListener>& listener, const std::string& placement,
                        int error, const std::string& message) const;
  void ReportShowStarted(const std::weak_ptr<VideoAdShowListener>& listener,
                         const std::string& placement) const;
  void ReportShowClicked(const std::weak_ptr<VideoAdShowListener>& listener,
                         const std::string& placement) const;
  void ReportShowCompleted(const std::weak_ptr<VideoAdShowListener>& listener, const std::string& placement,
                           VideoAdCompletion state) const;

 private:
  virtual void DoInitialize(const std::string& gameId, bool testMode,
                            std::weak_ptr<VideoAdInitializationListener> listener) = 0;
  virtual void DoLoad(const std::string& placement, std::weak_ptr<VideoAdLoadListener> listener) = 0;
  virtual void DoShow(const std::string& placement, std::weak_ptr<VideoAdShowListener> listener) = 0;

  ServiceRecorder _recorder{"videoAds"};
};

const char* ToString(VideoAdCompletion state);

}  // namespace vornix
