#pragma once
// Every call the game makes to an outside service, in order, for dumps and tests.
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace vornix {

struct ServiceCall {
  std::string call;
  nlohmann::json args;
  long frame = 0;
};

struct Time;

class ServiceLog {
 public:
  // Calls are stamped with the frame of `time` (the world's); without one, frame 0.
  explicit ServiceLog(const Time* time = nullptr) : _time(time) {}
  void Record(const std::string& service, const std::string& call, nlohmann::json args = {});
  const std::vector<ServiceCall>& Calls(const std::string& service) const;
  nlohmann::json ToJson() const;
  void Clear() { _calls.clear(); }

 private:
  const Time* _time;
  std::map<std::string, std::vector<ServiceCall>> _calls;
};

// How a service that lives beside the world writes its calls: into the log it was
// pointed at (the world's, by the component that uses the service), nowhere before.
// Copies write where the original does, so what a service hands out (a banner, a
// loaded ad) follows it.
class ServiceRecorder {
 public:
  explicit ServiceRecorder(std::string service) : _service(std::move(service)) {}
  void RecordTo(ServiceLog* log) { *_log = log; }
  void Record(const std::string& call, nlohmann::json args = {}) const {
    if (*_log) (*_log)->Record(_service, call, std::move(args));
  }

 private:
  std::string _service;
  std::shared_ptr<ServiceLog*> _log = std::make_shared<ServiceLog*>(nullptr);
};

}  // namespace vornix
