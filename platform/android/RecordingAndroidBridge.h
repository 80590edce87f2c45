#pragma once
// Test double of the Android bridge: records every step with its arguments, hands
// out fresh references, and fails the step a test names.
#include <set>
#include <string>
#include <vector>

#include "platform/android/AndroidBridge.h"

namespace vornix {

class RecordingAndroidBridge : public AndroidBridge {
 public:
  struct Step {
    std::string op;    // FindClass, GetStaticObjectField, NewObject, CallString, Call, Release
    int target = 0;    // the reference the step works on
    std::string name;  // class, field or method
    std::vector<JavaArg> args;
    int result = 0;  // the reference handed out
  };

  std::string PlayerActivityClassName() const override { return "vornix.test.PlayerActivity"; }
  JavaRef FindClass(const std::string& className) override;
  JavaRef GetStaticObjectField(JavaRef javaClass, const std::string& field) override;
  JavaRef NewObject(const std::string& className, const std::vector<JavaArg>& args) override;
  std::optional<std::string> CallString(JavaRef object, const std::string& method,
                                        const std::vector<JavaArg>& args) override;
  bool Call(JavaRef object, const std::string& method, const std::vector<JavaArg>& args) override;
  void Release(JavaRef object) override;

  // The step with this op and name fails from now on ("Call", "setFlags").
  void FailAt(const std::string& op, const std::string& name) { _failing.insert(op + " " + name); }
  std::string packageName = "com.example.game";

  const std::vector<Step>& Steps() const { return _steps; }
  // References handed out and not yet released.
  std::set<int> Live() const { return _live; }

 private:
  bool Fails(const std::string& op, const std::string& name) const {
    return _failing.count(op + " " + name) > 0;
  }
  JavaRef Hand(Step step, bool fails);

  std::vector<Step> _steps;
  std::set<std::string> _failing;
  std::set<int> _live;
  int _next = 1;
};

}  // namespace vornix
