/*
 * Queues initialisations, loads and shows as they are requested, and answers one only when a
 * Deliver, Complete or Fail call asks for it. Each answer finds its request, updates the queue,
 * then reports through the base class, which logs it and calls the listener. Loads and shows are
 * matched by placement, while initialisations are answered strictly in order of arrival. With
 * nothing waiting, a call returns false and reports nothing.
 */
#include "platform/videoads/ScriptedVideoAdNetwork.h"

#include <algorithm>

namespace vornix {

// Finds the first match, which is the oldest since requests are appended at the back. The result
// is a copy, so it stays valid after the erase and while a listener queues further requests during
// the report.
template <class Listener>
std::optional<ScriptedVideoAdNetwork::Request<Listener>> ScriptedVideoAdNetwork::Take(
    std::deque<Request<Listener>>& queue, const std::string& placement, bool remove) {
  auto it = std::find_if(queue.begin(), queue.end(), [&](auto& r) { return r.placement == placement; });
  if (it == queue.end()) return std::nullopt;
  auto request = *it;
  if (remove) queue.erase(it);
  return request;
}

void ScriptedVideoAdNetwork::DoInitialize(const std::string& id, bool test,
                                          std::weak_ptr<VideoAdInitializationListener> listener) {
  gameId = id;
  testMode = test;
  // Only queued: isInitialized keeps its value until the test completes or fails the request.
  _initializations.push_back(std::move(listener));
}

bool ScriptedVideoAdNetwork::CompleteInitialization() {
  if (_initializations.empty()) return false;
  auto listener = _initializations.front();
  _initializations.pop_front();
  // Set before the report, so a listener that asks IsInitialized from its callback already gets
  // true.
  isInitialized = true;
  ReportInitializationComplete(listener);
  return true;
}

bool ScriptedVideoAdNetwork::FailInitialization(int error) {
  if (_initializations.empty()) return false;
  auto listener = _initializations.front();
  _initializations.pop_front();
  isInitialized = false;
  ReportInitializationFailed(listener, error, "scripted failure");
  return true;
}

bool ScriptedVideoAdNetwork::DeliverLoaded(const std::string& placement,
                                           const std::optional<std::string>& reported) {
  auto load = Take(_loads, placement, true);
  if (!load) return false;
  // The request is found by `placement`, but the listener is told `reported` when given: a load of
  // "a" can be answered as "b".
  ReportLoaded(load->listener, reported.value_or(placement));
  return true;
}

bool ScriptedVideoAdNetwork::DeliverLoadFailed(const std::string& placement,
                                               const std::optional<std::string>& reported, int error) {
  auto load = Take(_loads, placement, true);
  if (!load) return false;
  ReportFailedToLoad(load->listener, reported.value_or(placement), error, "scripted failure");
  return true;
}

bool ScriptedVideoAdNetwork::DeliverShowStarted(const std::string& placement) {
  // The show stays queued, so started and clicked can be delivered repeatedly, in either order,
  // before a completion or failure removes it.
  auto show = Take(_shows, placement, false);
  if (!show) return false;
  ReportShowStarted(show->listener, placement);
  return true;
}

bool ScriptedVideoAdNetwork::DeliverShowClicked(const std::string& placement) {
  auto show = Take(_shows, placement, false);
  if (!show) return false;
  ReportShowClicked(show->listener, placement);
  return true;
}

bool ScriptedVideoAdNetwork::DeliverShowCompleted(const std::string& placement, VideoAdCompletion state,
                                                  const std::optional<std::string>& reported) {
  // Removed before the report, so the show no longer counts as pending when the listener runs. No
  // earlier start is required.
  auto show = Take(_shows, placement, true);
  if (!show) return false;
  ReportShowCompleted(show->listener, reported.value_or(placement), state);
  return true;
}

bool ScriptedVideoAdNetwork::DeliverShowFailed(const std::string& placement,
                                               const std::optional<std::string>& reported, int error) {
  auto show = Take(_shows, placement, true);
  if (!show) return false;
  ReportShowFailed(show->listener, reported.value_or(placement), error, "scripted failure");
  return true;
}

size_t ScriptedVideoAdNetwork::PendingLoads(const std::string& placement) const {
  return std::count_if(_loads.begin(), _loads.end(), [&](auto& r) { return r.placement == placement; });
}

size_t ScriptedVideoAdNetwork::PendingShows(const std::string& placement) const {
  return std::count_if(_shows.begin(), _shows.end(), [&](auto& r) { return r.placement == placement; });
}

}  // namespace vornix
