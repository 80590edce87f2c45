/*
 * Logs lookups, creations, calls and releases in order, failed ones included, so a test can
 * compare the whole sequence. Steps that give out a reference go through Hand, which also tracks
 * the live ids.
 */
#include "platform/android/RecordingAndroidBridge.h"

namespace vornix {

// A failing step uses up no id and keeps result 0, which makes the returned reference empty. If
// the first step fails, the next successful one still gets 1.
JavaRef RecordingAndroidBridge::Hand(Step step, bool fails) {
  if (!fails) {
    step.result = _next++;
    _live.insert(step.result);
  }
  _steps.push_back(step);
  return JavaRef{step.result};
}

JavaRef RecordingAndroidBridge::FindClass(const std::string& className) {
  return Hand({"FindClass", 0, className, {}, 0}, Fails("FindClass", className));
}

JavaRef RecordingAndroidBridge::GetStaticObjectField(JavaRef javaClass, const std::string& field) {
  return Hand({"GetStaticObjectField", javaClass.id, field, {}, 0}, Fails("GetStaticObjectField", field));
}

JavaRef RecordingAndroidBridge::NewObject(const std::string& className, const std::vector<JavaArg>& args) {
  return Hand({"NewObject", 0, className, args, 0}, Fails("NewObject", className));
}

std::optional<std::string> RecordingAndroidBridge::CallString(JavaRef object, const std::string& method,
                                                              const std::vector<JavaArg>& args) {
  _steps.push_back({"CallString", object.id, method, args, 0});
  // Any method that is not set to fail gets packageName, whatever the target.
  if (Fails("CallString", method)) return std::nullopt;
  return packageName;
}

bool RecordingAndroidBridge::Call(JavaRef object, const std::string& method,
                                  const std::vector<JavaArg>& args) {
  _steps.push_back({"Call", object.id, method, args, 0});
  return !Fails("Call", method);
}

// Logged even when the id is not live, so a double release shows as two steps.
void RecordingAndroidBridge::Release(JavaRef object) {
  _steps.push_back({"Release", object.id, {}, {}, 0});
  _live.erase(object.id);
}

}  // namespace vornix
