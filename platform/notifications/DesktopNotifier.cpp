/*
 * Puts notifications on the desktop through libnotify. The constructor decides once whether a
 * daemon answers, and without one the show methods do nothing. Show() lets go of its pop-up at
 * once, while ShowClickable() keeps it in `_clickable` so that its action callback can still
 * arrive. WaitForClick() then runs a GLib main loop on the default context until a click, the
 * closing of the pop-ups or the timeout ends it.
 */
#include "platform/notifications/DesktopNotifier.h"

#include <libnotify/notify.h>

namespace vornix {

DesktopNotifier::DesktopNotifier(const std::string& appName) {
  if (!notify_init(appName.c_str())) return;
  // Asks the daemon for its name; without a session bus or daemon this fails at once.
  char *name = nullptr, *vendor = nullptr, *version = nullptr, *protocolVersion = nullptr;
  _isAvailable = notify_get_server_info(&name, &vendor, &version, &protocolVersion);
  g_free(name);
  g_free(vendor);
  g_free(version);
  g_free(protocolVersion);
  // Pairs with the notify_init above, since the destructor uninitialises only when a daemon
  // answered.
  if (!_isAvailable) notify_uninit();
}

DesktopNotifier::~DesktopNotifier() {
  // The pop-ups are released before libnotify itself is shut down.
  for (void* shown : _clickable) g_object_unref(G_OBJECT(shown));
  if (_isAvailable) notify_uninit();
}

void DesktopNotifier::Show(const Notification& notification) {
  if (!_isAvailable) return;
  NotifyNotification* shown =
      notify_notification_new(notification.title.c_str(), notification.text.c_str(), nullptr);
  if (!shown) return;
  GError* error = nullptr;
  // A daemon that went away leaves the notification unshown; the game goes on.
  notify_notification_show(shown, &error);
  if (error) g_error_free(error);
  g_object_unref(G_OBJECT(shown));
}

namespace {

struct Wait {
  GMainLoop* loop;
  bool* isClicked;
  int open;
};

}  // namespace

bool DesktopNotifier::ShowClickable(const Notification& notification) {
  if (!_isAvailable) return false;
  NotifyNotification* shown =
      notify_notification_new(notification.title.c_str(), notification.text.c_str(), nullptr);
  if (!shown) return false;
  // The callback writes through the address of `_isClicked`, so this object must stay in place
  // while the pop-up lives; copying is deleted.
  notify_notification_add_action(
      shown, "default", "Play",
      [](NotifyNotification*, char*, gpointer clicked) { *static_cast<bool*>(clicked) = true; }, &_isClicked,
      nullptr);
  GError* error = nullptr;
  if (!notify_notification_show(shown, &error)) {
    if (error) g_error_free(error);
    g_object_unref(G_OBJECT(shown));
    return false;
  }
  _clickable.push_back(shown);
  return true;
}

bool DesktopNotifier::WaitForClick(std::chrono::seconds timeout) {
  if (_clickable.empty()) return false;
  GMainLoop* loop = g_main_loop_new(nullptr, false);
  // Lives on this stack frame, so the handlers and the poll timer that point to it are removed
  // before returning.
  Wait wait{loop, &_isClicked, int(_clickable.size())};
  std::vector<gulong> handlers;
  for (void* shown : _clickable)
    handlers.push_back(g_signal_connect(G_OBJECT(shown), "closed",
                                        G_CALLBACK(+[](NotifyNotification*, gpointer w) {
                                          auto* state = static_cast<Wait*>(w);
                                          // With three pop-ups open, the first two closings count
                                          // down to 1 and the third ends the loop.
                                          if (--state->open <= 0) g_main_loop_quit(state->loop);
                                        }),
                                        &wait));
  // The action callback sets the flag; a check a few times a second ends the wait.
  const guint poll = g_timeout_add(
      100,
      [](gpointer w) -> gboolean {
        auto* state = static_cast<Wait*>(w);
        if (*state->isClicked) g_main_loop_quit(state->loop);
        return G_SOURCE_CONTINUE;
      },
      &wait);
  const guint limit = g_timeout_add_seconds(
      guint(timeout.count()),
      [](gpointer l) -> gboolean {
        g_main_loop_quit(static_cast<GMainLoop*>(l));
        return G_SOURCE_REMOVE;
      },
      loop);
  // The flag is not reset, so a click already recorded returns true without waiting.
  if (!_isClicked) g_main_loop_run(loop);
  g_source_remove(poll);
  // The limit timer removes itself when it fires. Looking it up first avoids g_source_remove on an
  // id that is gone, which GLib warns about.
  if (GSource* source = g_main_context_find_source_by_id(nullptr, limit)) g_source_destroy(source);
  for (std::size_t i = 0; i < handlers.size(); ++i)
    g_signal_handler_disconnect(G_OBJECT(_clickable[i]), handlers[i]);
  g_main_loop_unref(loop);
  return _isClicked;
}

}  // namespace vornix
