// Reading and parsing automation scripts; kept apart from running them so that the
// parser builds without the game.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

#include "app/BoundedFile.h"
#include "app/KeyNames.h"
#include "app/Script.h"
#include "platform/text/Utf8.h"

namespace vornix {
namespace {

// Also caps `wait`: 10,000,000 frames of 1/60 s are about 166,667 seconds, so the frame count
// RunScript works out from a wait stays bounded too.
constexpr long kMaxFrames = 10'000'000;

// Stripping '\r' lets a script with CRLF line ends parse like one with LF. A blank string must
// return early, because substr would throw at position npos.
std::string Trim(std::string s) {
  auto first = s.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  auto last = s.find_last_not_of(" \t\r");
  return s.substr(first, last - first + 1);
}

// True only when the whole string is one finite number: "0.5s" stops at the 's' and fails, as does
// an empty string. from_chars accepts "inf" and "nan", and a NaN would slip through the callers'
// range checks, since comparing it gives false.
bool ParseDouble(const std::string& s, double& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size() && std::isfinite(out);
}

// Rejects leftovers and overflow alike: "10.5" stops at the point and fails. On failure `out` may
// be unchanged, so callers must test the result first.
bool ParseLong(const std::string& s, long& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

std::string KeyNameList() {
  std::string names;
  for (std::string_view name : kGameKeyNames) names += (names.empty() ? "" : ", ") + std::string(name);
  return names;
}

}  // namespace

std::optional<ScriptError> ReadScriptFile(const std::string& file, std::string& text) {
  std::string error;
  auto read = ReadBoundedFile(file, kMaxScriptBytes, error);
  if (!read) return ScriptError{0, "cannot read script " + Printable(file) + ": it " + error};
  text = std::move(*read);
  return std::nullopt;
}

// Appends to `out` without clearing it. On a bad line the commands before it are already there, so
// a caller must look at the error before running them.
std::optional<ScriptError> ParseScript(const std::string& text, std::vector<ScriptCommand>& out) {
  std::string_view rest = text;
  if (rest.substr(0, 3) == "\xef\xbb\xbf") rest.remove_prefix(3);
  int line = 0;
  while (!rest.empty()) {
    ++line;
    const auto end = rest.find('\n');
    const std::string_view whole = rest.substr(0, end);
    // The last line may lack a newline. npos + 1 would wrap to 0, remove nothing and loop forever,
    // hence the separate case.
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    // Measured before the comment is cut off, so a long comment counts towards the limit as well.
    if (whole.size() > kMaxScriptLineBytes)
      return ScriptError{line, "line is longer than " + std::to_string(kMaxScriptLineBytes) + " bytes: '" +
                                   Printable(whole) + "'"};
    std::string raw(whole);
    // A '#' cuts the line wherever it stands, so no path or file name in a script can contain one.
    if (auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
    std::string body = Trim(raw);
    if (body.empty()) continue;
    auto space = body.find_first_of(" \t");
    std::string verb = body.substr(0, space);
    // From here `rest` is this line's argument and hides the outer view of the unread text. Inner
    // spaces survive: "dump my file.json" yields "my file.json".
    std::string rest = space == std::string::npos ? "" : Trim(body.substr(space));
    ScriptCommand c{};
    c.line = line;
    auto bad = [&](const std::string& why) { return ScriptError{line, why}; };
    if (verb == "frames") {
      c.kind = ScriptCommand::Kind::Frames;
      std::istringstream args(rest);
      std::string n, dt, extra;
      args >> n >> dt >> extra;
      // With no argument `n` is empty, which ParseLong rejects.
      if (!ParseLong(n, c.count) || c.count < 0 || c.count > kMaxFrames)
        return bad("frames needs a frame count from 0 to " + std::to_string(kMaxFrames));
      c.seconds = kScriptFrame;
      if (!dt.empty() && (!ParseDouble(dt, c.seconds) || c.seconds < 0 || c.seconds > 10))
        return bad("frames: the frame duration must be a number of seconds from 0 to 10");
      if (!extra.empty()) return bad("frames takes at most two arguments");
    } else if (verb == "wait") {
      c.kind = ScriptCommand::Kind::Wait;
      // The upper bound equals kMaxFrames frames at kScriptFrame.
      if (!ParseDouble(rest, c.seconds) || c.seconds < 0 || c.seconds > kMaxFrames * kScriptFrame)
        return bad("wait needs a non-negative number of seconds");
    } else if (verb == "click" || verb == "press" || verb == "release") {
      c.kind = verb == "click"   ? ScriptCommand::Kind::Click
               : verb == "press" ? ScriptCommand::Kind::Press
                                 : ScriptCommand::Kind::Release;
      if (rest.empty()) return bad(verb + " needs a node path");
      c.argument = rest;
    } else if (verb == "key") {
      c.kind = ScriptCommand::Kind::Key;
      // The match is exact, so case matters.
      if (std::find(kGameKeyNames.begin(), kGameKeyNames.end(), rest) == kGameKeyNames.end())
        return bad("key needs one of " + KeyNameList() + ", not '" + Printable(rest) + "'");
      c.argument = rest;
    } else if (verb == "button") {
      c.kind = ScriptCommand::Kind::Button;
      if (std::none_of(kControllerButtons.begin(), kControllerButtons.end(),
                       [&](const ControllerButton& b) { return b.button == rest; }))
        return bad("button needs one of A, B, X, Y, Back, Start, not '" + Printable(rest) + "'");
      c.argument = rest;
    } else if (verb == "pause" || verb == "resume") {
      c.kind = verb == "pause" ? ScriptCommand::Kind::Pause : ScriptCommand::Kind::Resume;
      if (!rest.empty()) return bad(verb + " takes no argument");
    } else if (verb == "screenshot" || verb == "dump") {
      c.kind = verb == "dump" ? ScriptCommand::Kind::Dump : ScriptCommand::Kind::Screenshot;
      if (rest.empty()) return bad(verb + " needs a file name");
      c.argument = rest;
    } else {
      return bad("unknown command '" + Printable(verb) + "'");
    }
    out.push_back(std::move(c));
  }
  return std::nullopt;
}

}  // namespace vornix
