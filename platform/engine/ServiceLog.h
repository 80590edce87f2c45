#pragma once
// Every call the game makes to an outside service, in order, for dumps and tests.
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace vornix {

struct ServiceCall {
  std::string call;
  nlohmann::json args;
  long frame = 0;
};

class ServiceLog {
 public:
  void Record(const std::string& service, const std::string& call, nlohmann::json args = {});
  const std::vector<ServiceCall>& Calls(const std::string& service) const;
  nlohmann::json ToJson() const;
  void Clear() { _calls.clear(); }

 private:
  std::map<std::string, std::vector<ServiceCall>> _calls;
};

}  // namespace vornix
