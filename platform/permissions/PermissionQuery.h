#pragma once
// The platform's runtime permission query.
#include <string>

namespace vornix {

// The permission a game needs to post notifications.
inline constexpr const char* POST_NOTIFICATIONS = "android.permission.POST_NOTIFICATIONS";

class PermissionQuery {
 public:
  virtual ~PermissionQuery() = default;
  virtual bool HasUserAuthorizedPermission(const std::string& permission) = 0;
};

}  // namespace vornix
