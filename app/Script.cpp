#include "app/Script.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>

#include "app/GameKeys.h"
#include "app/ScriptOutput.h"
#include "app/Session.h"
#include "platform/text/Utf8.h"

namespace vornix {
namespace {

// The last bytes reach the file only when it is closed, and a full disk says so there.
bool WriteFile(const std::string& file, const std::string& body, std::string& error) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  if (out) {
    out << body;
    out.close();
  }
  if (out) return true;
  error = std::strerror(errno);
  return false;
}

}  // namespace

std::optional<ScriptError> RunScript(Session& session, const std::vector<ScriptCommand>& commands) {
  // When the game asks to quit, the script ends there, as the window would close.
  const auto frame = [&session](double seconds) {
    session.RunFrame(seconds);
    return !session.world().IsQuitRequested();
  };
  for (const auto& c : commands) {
    std::string error;
    switch (c.kind) {
      case ScriptCommand::Kind::Frames:
        for (long i = 0; i < c.count; ++i)
          if (!frame(c.seconds)) return std::nullopt;
        break;
      case ScriptCommand::Kind::Wait: {
        // Whole frames of 1/60 s until at least that much time has passed.
        long frames = long(std::ceil(c.seconds / kScriptFrame - 1e-9));
        for (long i = 0; i < frames; ++i)
          if (!frame(kScriptFrame)) return std::nullopt;
        break;
      }
      case ScriptCommand::Kind::Click:
      case ScriptCommand::Kind::Press:
      case ScriptCommand::Kind::Release: {
        // Each pointer change is delivered by one frame of 1/60 s.
        bool down = c.kind != ScriptCommand::Kind::Release;
        bool up = c.kind != ScriptCommand::Kind::Press;
        if (down) {
          if (!session.QueuePointer(PointerKind::Down, c.argument, error)) return ScriptError{c.line, error};
          if (!frame(kScriptFrame)) return std::nullopt;
        }
        if (up) {
          if (!session.QueuePointer(PointerKind::Up, c.argument, error)) return ScriptError{c.line, error};
          if (!frame(kScriptFrame)) return std::nullopt;
        }
        break;
      }
      case ScriptCommand::Kind::Key:
        // As the window does: the key's pointer events or action, then one frame.
        PressKey(session.world(), GameKeys(session.game()), c.argument);
        if (!frame(kScriptFrame)) return std::nullopt;
        break;
      case ScriptCommand::Kind::Button:
        PressButton(session.world(), GameKeys(session.game()), c.argument);
        if (!frame(kScriptFrame)) return std::nullopt;
        break;
      case ScriptCommand::Kind::Pause:
      case ScriptCommand::Kind::Resume:
        session.world().SendPause(c.kind == ScriptCommand::Kind::Pause);
        break;
      case ScriptCommand::Kind::Screenshot:
        if (const std::string problem = OutputFileProblem(c.argument, session.dataDir()); !problem.empty())
          return ScriptError{c.line, "screenshot: refused " + Printable(c.argument) + ": it " + problem};
        if (!session.world().renderer().Screenshot(session.world(), c.argument, error))
          return ScriptError{c.line,
                             "screenshot: cannot write " + Printable(c.argument) + " (" + error + ")"};
        break;
      case ScriptCommand::Kind::Dump:
        if (const std::string problem = OutputFileProblem(c.argument, session.dataDir()); !problem.empty())
          return ScriptError{c.line, "dump: refused " + Printable(c.argument) + ": it " + problem};
        if (!WriteFile(c.argument, session.Dump().dump(2) + "\n", error))
          return ScriptError{c.line, "dump: cannot write " + Printable(c.argument) + " (" + error + ")"};
        break;
    }
  }
  return std::nullopt;
}

}  // namespace vornix
