#pragma once
// Test double of the permission query: answers as the test sets, keeps every question.
#include <set>
#include <string>
#include <vector>

#include "platform/permissions/PermissionQuery.h"

namespace vornix {

class RecordingPermissionQuery : public PermissionQuery {
 public:
  bool HasUserAuthorizedPermission(const std::string& permission) override {
    _asked.push_back(permission);
    return _granted.count(permission) > 0;
  }
  void Grant(const std::string& permission) { _granted.insert(permission); }
  void Revoke(const std::string& permission) { _granted.erase(permission); }
  const std::vector<std::string>& Asked() const { return _asked; }

 private:
  std::set<std::string> _granted;
  std::vector<std::string> _asked;
};

}  // namespace vornix
