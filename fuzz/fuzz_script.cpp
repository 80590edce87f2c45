// The script parser on any bytes: it parses or names a line, and never runs away.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<vornix::ScriptCommand> commands;
  const auto error = vornix::ParseScript(text, commands);
  if (error && (error->line < 1 || error->message.empty())) __builtin_trap();
  for (const auto& c : commands)
    if (c.count < 0 || c.seconds < 0 || c.line < 1) __builtin_trap();
  return 0;
}
