#pragma once
// Automation scripts: one command a line, '#' starts a comment.
//   frames N [DT] | wait SECONDS | click PATH | press PATH | release PATH
//   key NAME | button A|B|X|Y|Back|Start | pause | resume | screenshot FILE | dump FILE
#include <optional>
#include <string>
#include <vector>

namespace vornix {

class Session;

struct ScriptCommand {
  enum class Kind { Frames, Wait, Click, Press, Release, Key, Button, Pause, Resume, Screenshot, Dump } kind;
  int line = 0;
  long count = 0;        // frames
  double seconds = 0;    // frame duration or wait
  std::string argument;  // path, key or button name, or file
};

struct ScriptError {
  int line = 0;  // 0: not tied to a line
  std::string message;
};

inline constexpr double kScriptFrame = 1.0 / 60.0;  // frames and waits step by it
inline constexpr std::size_t kMaxScriptBytes = 4 * 1024 * 1024;
inline constexpr std::size_t kMaxScriptLineBytes = 4096;

// Reads the script file: a regular file of at most kMaxScriptBytes.
std::optional<ScriptError> ReadScriptFile(const std::string& file, std::string& text);
// Parses a whole script (a UTF-8 byte-order mark at its start is skipped); the first
// bad line is reported, its text shortened and with control bytes escaped.
std::optional<ScriptError> ParseScript(const std::string& text, std::vector<ScriptCommand>& out);
std::optional<ScriptError> RunScript(Session& session, const std::vector<ScriptCommand>& commands);

}  // namespace vornix
