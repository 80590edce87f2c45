/*
 * Turns the two status enums into fixed text, one overload for each. The switches have no default,
 * so a compiler that warns about unhandled enumerators can point out a new one.
 */
#include "platform/notifications/NotificationService.h"

namespace vornix {

const char* StatusName(NotificationStatus status) {
  switch (status) {
    case NotificationStatus::Unavailable:
      return "unavailable";
    case NotificationStatus::Undetermined:
      return "undetermined";
    case NotificationStatus::Scheduled:
      return "scheduled";
    case NotificationStatus::Delivered:
      return "delivered";
  }
  // Reached only by a value outside the enumerators, such as a cast 7.
  return "unavailable";
}

const char* StatusName(PermissionStatus status) {
  switch (status) {
    case PermissionStatus::NotRequested:
      return "notRequested";
    case PermissionStatus::Allowed:
      return "allowed";
    case PermissionStatus::Denied:
      return "denied";
    case PermissionStatus::DeniedDontAskAgain:
      return "deniedDontAskAgain";
    case PermissionStatus::RequestPending:
      return "requestPending";
    case PermissionStatus::NotificationsBlocked:
      return "notificationsBlocked";
  }
  return "notRequested";
}

}  // namespace vornix
