// A stand-in for the desktop's notification daemon on a test's own session bus: it
// answers the freedesktop notification interface, writes each notification it is
// given to a file ("summary<TAB>body" a line), and closes each one after a moment,
// as a pop-up that times out, or, given "click", clicks it. Usage:
// fake-notification-daemon FILE SECONDS [click]
#include <gio/gio.h>

#include <cstdio>
#include <cstdlib>

namespace {

// GDBus checks incoming calls against this description before passing them on, so OnCall sees only
// these methods, with arguments of these types. A method added here needs its own branch there.
const char* kInterface = R"(<node><interface name="org.freedesktop.Notifications">
<method name="GetCapabilities"><arg type="as" direction="out"/></method>
<method name="Notify"><arg type="s" direction="in"/><arg type="u" direction="in"/><arg type="s" direction="in"/>
<arg type="s" direction="in"/><arg type="s" direction="in"/><arg type="as" direction="in"/>
<arg type="a{sv}" direction="in"/><arg type="i" direction="in"/><arg type="u" direction="out"/></method>
<method name="CloseNotification"><arg type="u" direction="in"/></method>
<method name="GetServerInformation"><arg type="s" direction="out"/><arg type="s" direction="out"/>
<arg type="s" direction="out"/><arg type="s" direction="out"/></method>
<signal name="NotificationClosed"><arg type="u"/><arg type="u"/></signal>
<signal name="ActionInvoked"><arg type="u"/><arg type="s"/></signal>
</interface></node>)";

// These globals need no lock: OnCall and the timers all run on the main loop's thread, and main
// sets the first two before the loop starts.
const char* g_file = nullptr;
bool g_click = false;
// Ids start at 1 because the protocol does not allow 0 as a notification id.
guint g_next = 1;

// One is allocated for each Notify call and freed by CloseLater. The connection is borrowed
// without a reference of its own, and main keeps it for the life of the process.
struct Closing {
  GDBusConnection* connection;
  guint id;
};

gboolean CloseLater(gpointer data) {
  auto* closing = static_cast<Closing*>(data);
  // The click goes out before the closing, since a client may forget a notification once it hears
  // that it closed.
  if (g_click)
    g_dbus_connection_emit_signal(closing->connection, nullptr, "/org/freedesktop/Notifications",
                                  "org.freedesktop.Notifications", "ActionInvoked",
                                  g_variant_new("(us)", closing->id, "default"), nullptr);
  // Reason 1 means expired in the protocol, and it is sent after a click too.
  g_dbus_connection_emit_signal(closing->connection, nullptr, "/org/freedesktop/Notifications",
                                "org.freedesktop.Notifications", "NotificationClosed",
                                g_variant_new("(uu)", closing->id, 1u), nullptr);
  delete closing;
  // Removing the source makes the timer fire once; a second call would use the freed `closing`.
  return G_SOURCE_REMOVE;
}

// Each branch answers the invocation exactly once, because returning a value also gives up
// ownership of it.
void OnCall(GDBusConnection* connection, const gchar*, const gchar*, const gchar*, const gchar* method,
            GVariant* parameters, GDBusMethodInvocation* invocation, gpointer) {
  if (g_strcmp0(method, "GetCapabilities") == 0) {
    // The ^as format reads a C array up to its null entry, so the terminator has to stay.
    const gchar* caps[] = {"actions", "body", nullptr};
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(^as)", caps));
  } else if (g_strcmp0(method, "GetServerInformation") == 0) {
    g_dbus_method_invocation_return_value(invocation,
                                          g_variant_new("(ssss)", "fake", "vornix-tests", "1", "1.2"));
  } else if (g_strcmp0(method, "Notify") == 0) {
    const gchar *app, *icon, *summary, *body;
    guint replaces;
    // The &s format borrows the text from `parameters` without copying, so these pointers must not
    // be kept after the call returns.
    g_variant_get_child(parameters, 0, "&s", &app);
    g_variant_get_child(parameters, 1, "u", &replaces);
    g_variant_get_child(parameters, 2, "&s", &icon);
    g_variant_get_child(parameters, 3, "&s", &summary);
    g_variant_get_child(parameters, 4, "&s", &body);
    // The file is opened and closed for each notification, so complete lines are on disk even if
    // the daemon is killed later. If it cannot be opened, the line is dropped but the caller still
    // gets an id.
    if (FILE* out = std::fopen(g_file, "a")) {
      std::fprintf(out, "%s\t%s\n", summary, body);
      std::fclose(out);
    }
    const guint id = g_next++;
    // The reply goes out before the timer is set, so the caller knows the id before a signal names
    // it.
    g_dbus_method_invocation_return_value(invocation, g_variant_new("(u)", id));
    g_timeout_add(300, CloseLater, new Closing{connection, id});
  } else {
    // This is CloseNotification, answered with an empty reply. The timer still runs, and it is
    // what sends NotificationClosed.
    g_dbus_method_invocation_return_value(invocation, nullptr);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) return 2;
  g_file = argv[1];
  g_click = argc == 4 && g_strcmp0(argv[3], "click") == 0;
  GError* error = nullptr;
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
  if (!bus) return 1;
  GDBusNodeInfo* info = g_dbus_node_info_new_for_xml(kInterface, nullptr);
  static const GDBusInterfaceVTable vtable = {OnCall, nullptr, nullptr, {}};
  // The object is registered before the name is requested, so a client that sees the name taken
  // finds something answering behind it.
  g_dbus_connection_register_object(bus, "/org/freedesktop/Notifications", info->interfaces[0], &vtable,
                                    nullptr, nullptr, nullptr);
  g_bus_own_name_on_connection(bus, "org.freedesktop.Notifications", G_BUS_NAME_OWNER_FLAGS_NONE, nullptr,
                               nullptr, nullptr, nullptr);
  GMainLoop* loop = g_main_loop_new(nullptr, false);
  // This limits the daemon's life if nobody kills it. A SECONDS that is not a number becomes 0 and
  // ends the loop almost at once.
  g_timeout_add_seconds(
      guint(std::atoi(argv[2])),
      [](gpointer l) -> gboolean {
        g_main_loop_quit(static_cast<GMainLoop*>(l));
        return G_SOURCE_REMOVE;
      },
      loop);
  g_main_loop_run(loop);
  return 0;
}
