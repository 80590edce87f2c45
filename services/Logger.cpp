#include "services/Logger.h"

#include <cstdio>

namespace vornix {

#ifdef ENABLE_LOG
void Logger::Log(std::string_view message) {
  std::fprintf(stderr, "[vornix] %.*s\n", int(message.size()), message.data());
}
void Logger::Log(std::string_view message, std::string_view context) {
  std::fprintf(stderr, "[vornix] %.*s (%.*s)\n", int(message.size()), message.data(), int(context.size()),
               context.data());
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
  std::fprintf(stderr, "[vornix error] %.*s\n", int(message.size()), message.data());
}

}  // namespace vornix
