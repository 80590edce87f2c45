/*
 * Keeps each service's calls in the order they were recorded, stamped with the frame, and writes
 * them out as JSON grouped by service.
 */
#include "platform/engine/ServiceLog.h"

#include "platform/engine/Time.h"

namespace vornix {

void ServiceLog::Record(const std::string& service, const std::string& call, nlohmann::json args) {
  _calls[service].push_back({call, std::move(args), _time ? _time->frameCount : 0});
}

const std::vector<ServiceCall>& ServiceLog::Calls(const std::string& service) const {
  // Lets an unknown service return a reference without adding an entry to the log.
  static const std::vector<ServiceCall> none;
  auto it = _calls.find(service);
  return it == _calls.end() ? none : it->second;
}

nlohmann::json ServiceLog::ToJson() const {
  auto out = nlohmann::json::object();
  for (auto& [service, calls] : _calls) {
    auto list = nlohmann::json::array();
    for (auto& c : calls) {
      nlohmann::json entry{{"call", c.call}, {"frame", c.frame}};
      // A call recorded without arguments holds null and gets no "args" key.
      if (!c.args.is_null()) entry["args"] = c.args;
      list.push_back(std::move(entry));
    }
    out[service] = std::move(list);
  }
  return out;
}

}  // namespace vornix
