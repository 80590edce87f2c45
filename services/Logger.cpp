#include "services/Logger.h"

#include <cstdio>
#include <string>

#include "platform/text/Utf8.h"

namespace vornix {
namespace {

// Messages carry stored and downloaded text: no control, direction mark or byte that
// is not UTF-8 reaches the terminal as it is, and no message runs on for pages.
constexpr std::size_t kMaxMessageBytes = 2000;

std::string Shown(std::string_view text) {
  return Printable(text, kMaxMessageBytes);
}

}  // namespace

#ifdef ENABLE_LOG
void Logger::Log(std::string_view message) {
  std::fprintf(stderr, "[vornix] %s\n", Shown(message).c_str());
}
void Logger::Log(std::string_view message, std::string_view context) {
  std::fprintf(stderr, "[vornix] %s (%s)\n", Shown(message).c_str(), Shown(context).c_str());
}
#endif

bool Logger::isDebugBuild() {
#ifdef NDEBUG
  return false;
#else
  return true;
#endif
}

void LogError(std::string_view message) {
  std::fprintf(stderr, "vornix: %s\n", Shown(message).c_str());
}

}  // namespace vornix
