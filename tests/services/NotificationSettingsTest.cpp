// The shortcut to the app's notification settings through the Android bridge.
#include <gtest/gtest.h>

#include "platform/android/DesktopAndroidBridge.h"
#include "platform/android/RecordingAndroidBridge.h"
#include "services/Utilities.h"

namespace vornix {
namespace {

// Checks which bridge calls the settings shortcut makes, in what order, and that it gives back the
// handles it takes. A test hands a bridge to the static Utilities, runs OpenNotificationSettings
// and then reads what the bridge noted. The recording bridge serves the exact sequence and the
// failure at each step; the desktop bridge serves the visible effect, a callback. Configure has to
// come before the shortcut, since that is where Utilities gets both its bridge and the activity's
// class name.
class NotificationSettingsTest : public testing::Test {
 protected:
  // The bridges are locals of the test bodies and are gone by now, so Utilities must not carry a
  // pointer to one into the next test.
  void TearDown() override { Utilities::Configure(nullptr); }

  // Each step as "op name args...".
  static std::vector<std::string> Steps(const RecordingAndroidBridge& bridge) {
    std::vector<std::string> out;
    for (const auto& step : bridge.Steps()) {
      // A step without a name still gets its separator, which is why the expected release lines
      // end in a space.
      std::string line = step.op + " " + std::to_string(step.target) + " " + step.name;
      for (const auto& arg : step.args) {
        // An argument holds one alternative, so at most one of these three tests adds text. The #
        // keeps handle 3 ("#3") apart from the number 3 ("3").
        if (auto* n = std::get_if<std::int64_t>(&arg)) line += " " + std::to_string(*n);
        if (auto* t = std::get_if<std::string>(&arg)) line += " " + *t;
        if (auto* r = std::get_if<JavaRef>(&arg)) line += " #" + std::to_string(r->id);
      }
      out.push_back(line);
    }
    return out;
  }
};

TEST_F(NotificationSettingsTest, OpensTheAppNotificationSettingsAndReleasesItsHandles) {
  RecordingAndroidBridge bridge;
  bridge.packageName = "com.quillmere.vornix";
  Utilities::Configure(&bridge);
  // Configure alone has filled this in, and it left no step: the list below begins with FindClass.
  EXPECT_EQ(Utilities::mainActivityClassName, "vornix.test.PlayerActivity");
  Utilities::OpenNotificationSettings();
  // Class 1, activity 2, intent 3.
  EXPECT_EQ(Steps(bridge), (std::vector<std::string>{
                               "FindClass 0 vornix.test.PlayerActivity",
                               "GetStaticObjectField 1 currentActivity",
                               "NewObject 0 android.content.Intent",
                               "CallString 2 getPackageName",
                               "Call 3 setAction android.settings.APP_NOTIFICATION_SETTINGS",
                               "Call 3 setFlags 268435456",
                               "Call 3 putExtra android.provider.extra.APP_PACKAGE com.quillmere.vornix",
                               "Call 2 startActivity #3",
                               "Release 1 ",
                               "Release 2 ",
                               "Release 3 ",
                           }));
  EXPECT_TRUE(bridge.Live().empty());
}

TEST_F(NotificationSettingsTest, AFailingStepEndsTheShortcutThereAndReleasesWhatWasTaken) {
  struct Case {
    const char* op;
    const char* name;
    const char* lastStep;  // the failing one
    std::vector<std::string> released;
  };
  // A failing step yields no handle, so each row releases only what earlier steps took: when
  // NewObject fails, 1 and 2 go back. From CallString on all three are held and the list stays the
  // same.
  const Case cases[] = {
      {"FindClass", "vornix.test.PlayerActivity", "FindClass", {}},
      {"GetStaticObjectField", "currentActivity", "GetStaticObjectField", {"Release 1 "}},
      {"NewObject", "android.content.Intent", "NewObject", {"Release 1 ", "Release 2 "}},
      {"CallString", "getPackageName", "CallString", {"Release 1 ", "Release 2 ", "Release 3 "}},
      {"Call", "setAction", "Call", {"Release 1 ", "Release 2 ", "Release 3 "}},
      {"Call", "setFlags", "Call", {"Release 1 ", "Release 2 ", "Release 3 "}},
      {"Call", "putExtra", "Call", {"Release 1 ", "Release 2 ", "Release 3 "}},
      {"Call", "startActivity", "Call", {"Release 1 ", "Release 2 ", "Release 3 "}},
  };
  for (const auto& c : cases) {
    RecordingAndroidBridge bridge;
    // The name is needed besides the op, because four of the rows share the op "Call".
    bridge.FailAt(c.op, c.name);
    Utilities::Configure(&bridge);
    Utilities::OpenNotificationSettings();
    auto steps = Steps(bridge);
    const std::vector<std::string> tail(steps.end() - long(c.released.size()), steps.end());
    EXPECT_EQ(tail, c.released) << c.name;
    // The failing step sits just before the releases. For setFlags there are 9 steps, 3 of them
    // releases, so the index is 9 - 3 - 1 = 5, the sixth step.
    const auto& failing = bridge.Steps()[steps.size() - c.released.size() - 1];
    EXPECT_EQ(failing.op, c.lastStep) << c.name;
    EXPECT_EQ(failing.name, c.name);
    EXPECT_TRUE(bridge.Live().empty()) << c.name;
  }
}

TEST_F(NotificationSettingsTest, TheDesktopBridgeOpensTheGamesOwnSettingsScreen) {
  int opened = 0;
  DesktopAndroidBridge bridge("com.quillmere.vornix", [&opened] { ++opened; });
  Utilities::Configure(&bridge);
  Utilities::OpenNotificationSettings();
  EXPECT_EQ(opened, 1);
  // Read before the test takes handles of its own below.
  EXPECT_EQ(bridge.LiveCount(), 0u);

  // Another app's settings, or another page, are not there on the desktop.
  JavaRef cls = bridge.FindClass(Utilities::mainActivityClassName);
  JavaRef activity = bridge.GetStaticObjectField(cls, "currentActivity");
  JavaRef intent = bridge.NewObject("android.content.Intent", {});
  // The action is the accepted one, which leaves the foreign package as the reason for the
  // refusal.
  ASSERT_TRUE(bridge.Call(intent, "setAction", {std::string("android.settings.APP_NOTIFICATION_SETTINGS")}));
  ASSERT_TRUE(
      bridge.Call(intent, "putExtra",
                  {std::string("android.provider.extra.APP_PACKAGE"), std::string("com.example.other")}));
  EXPECT_FALSE(bridge.Call(activity, "startActivity", {intent}));
  // A plain number in place of an intent handle is refused too.
  EXPECT_FALSE(bridge.Call(activity, "startActivity", {std::int64_t{3}}));
  EXPECT_FALSE(bridge.FindClass("java.lang.Runtime"));
  // Still the one opening from the shortcut above: a refused call must not run the callback.
  EXPECT_EQ(opened, 1);
}

TEST_F(NotificationSettingsTest, WithoutABridgeNothingHappens) {
  Utilities::Configure(nullptr);
  Utilities::OpenNotificationSettings();
  // Configuring with null also empties the class name, not just the bridge pointer.
  EXPECT_TRUE(Utilities::mainActivityClassName.empty());
}

}  // namespace
}  // namespace vornix
