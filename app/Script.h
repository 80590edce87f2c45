#pragma once
// Automation scripts: one command a line, '#' starts a comment.
//   frames N [DT] | wait SECONDS | click PATH | press PATH | release PATH
//   pause | resume | screenshot FILE | dump FILE
#include <optional>
#include <string>
#include <vector>

namespace vornix {

class Session;

struct ScriptCommand {
  enum class Kind { Frames, Wait, Click, Press, Release, Pause, Resume, Screenshot, Dump } kind;
  int line = 0;
  long count = 0;        // frames
  double seconds = 0;    // frame duration or wait
  std::string argument;  // path or file
};

struct ScriptError {
  int line = 0;  // 0: not tied to a line
  std::string message;
};

// Parses a whole script; the first bad line is reported.
std::optional<ScriptError> ParseScript(const std::string& text, std::vector<ScriptCommand>& out);
std::optional<ScriptError> RunScript(Session& session, const std::vector<ScriptCommand>& commands);

}  // namespace vornix
