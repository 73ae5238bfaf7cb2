/*
 * Turns a timed text script into commands and feeds them to the engine as the run goes on. Parse
 * checks every line before anything runs and builds a list ordered by time; RunDue then walks that
 * list with the cursor _next, which moves only forward until the next Parse. The verbs live in
 * ScriptCommands, each as a pair: a validator that judges the arguments at parse time and a runner
 * that acts at its due time. The runners registered at the end of the file index and convert their
 * arguments without checks, so they depend on their validators having passed.
 */
#include "app/Script.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/core/Dump.h"
#include "platform/core/Engine.h"
#include "platform/core/ScriptCommands.h"
#include "platform/device/Screen.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"

namespace jk {

namespace {
// A day of play: a later time could never come in a run, and would keep a headless run
// waiting for it for ever.
constexpr double kLatestTime = 86400;

// "nan" and "inf" read as numbers but are none: they compare false with everything.
bool ToDouble(const std::string& s, double* out) {
  char* end = nullptr;
  double v = std::strtod(s.c_str(), &end);
  // strtod stops at the first character it cannot use, so "12px" leaves end on 'p' and is refused.
  // The empty string needs its own test, because there end already points at the terminator.
  if (s.empty() || *end != '\0' || !std::isfinite(v)) return false;
  *out = v;
  return true;
}

// Passes only when there are exactly count arguments and each is a finite number; d is scratch
// space, as the values are converted again when the command runs.
bool Numbers(const std::vector<std::string>& args, size_t count, std::string* error, const char* usage) {
  double d;
  if (args.size() != count || !std::all_of(args.begin(), args.end(), [&](auto& a) { return ToDouble(a, &d); })) {
    *error = std::string("expected ") + usage;
    return false;
  }
  return true;
}

// Gives 0 for text that is no number, so use it only on arguments that Numbers has accepted.
float F(const std::string& s) { return static_cast<float>(std::strtod(s.c_str(), nullptr)); }

// A world point as a top-left screen point, the way a script names places.
Vector2 WorldToScriptPoint(float x, float y) {
  const Camera* cam = Camera::Main();
  // With no main camera the coordinates go through unchanged, as if they were screen points
  // already.
  if (!cam) return {x, y};
  Vector3 s = cam->WorldToScreenPoint({x, y, 0});
  // The camera's y grows upwards and a script's downwards: on a screen 1000 high, 300 becomes 700.
  return {s.x, static_cast<float>(Screen::Height()) - s.y};
}
}  // namespace

bool Script::Load(const std::string& path, std::string* error) {
  // Read as bytes; the '\r' of a Windows line ending is dropped later as white space when the line
  // is split.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = path + ": cannot be read";
    return false;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  return Parse(ss.str(), path, error);
}

// Replaces any script held before and rewinds the cursor. After a false return, _lines still holds
// the lines accepted before the bad one.
bool Script::Parse(const std::string& text, const std::string& name, std::string* error) {
  _name = name;
  _lines.clear();
  _next = 0;
  std::istringstream in(text);
  std::string raw;
  int number = 0;
  double last = 0;
  while (std::getline(in, raw)) {
    // Blank and comment lines count too, so the number in a message matches the file.
    ++number;
    // The cut is made at the first '#' wherever it stands, so no argument can contain one.
    if (size_t hash = raw.find('#'); hash != std::string::npos) raw.resize(hash);
    std::istringstream words(raw);
    std::vector<std::string> tokens;
    for (std::string w; words >> w;) tokens.push_back(w);
    if (tokens.empty()) continue;
    auto fail = [&](const std::string& why) {
      *error = name + ":" + std::to_string(number) + ": " + why;
      return false;
    };
    ScriptLine line;
    line.line = number;
    if (tokens[0] != "at" || tokens.size() < 3) return fail("expected 'at SECONDS COMMAND ...'");
    if (!ToDouble(tokens[1], &line.at) || line.at < 0 || line.at > kLatestTime)
      return fail("bad time '" + tokens[1] + "'");
    // Equal times are allowed and run in file order. RunDue stops at the first line not yet due,
    // so an earlier time further down would be held back.
    if (line.at < last) return fail("times must not go backwards");
    last = line.at;
    line.verb = tokens[2];
    // "at 5.0 press DisplayUIGame" gives the verb "press" and the single argument "DisplayUIGame".
    line.args.assign(tokens.begin() + 3, tokens.end());
    std::string why;
    if (!ScriptCommands::ValidateLine(line.verb, line.args, &why)) return fail(why);
    _lines.push_back(std::move(line));
  }
  return true;
}

bool Script::RunDue(double elapsed, std::vector<std::string>* failures) {
  bool ok = true;
  // The small margin absorbs rounding in summed frame times: ten steps of 0.1 add up to just under
  // 1.0, and a line at 1.0 would otherwise wait one more frame.
  while (_next < _lines.size() && _lines[_next].at <= elapsed + 1e-9) {
    // The cursor moves on before the command runs, so a failed line is reported once and not tried
    // again, and the other due lines still run.
    const ScriptLine& l = _lines[_next++];
    ScriptContext ctx;
    ctx.line = l.line;
    if (!ScriptCommands::RunLine(l.verb, l.args, ctx)) {
      failures->push_back(_name + ":" + std::to_string(l.line) + ": " + l.verb + ": " +
                          (ctx.error.empty() ? "failed" : ctx.error));
      ok = false;
    }
  }
  return ok;
}

void Script::CollectLateFailures(std::vector<std::string>* failures) const {
  for (auto& [line, why] : ScriptCommands::TakeLateFailures()) {
    std::string verb;
    // A late failure carries only its line number, so the verb is looked up here; a file line
    // holds at most one command.
    for (const ScriptLine& l : _lines)
      if (l.line == line) verb = l.verb;
    failures->push_back(_name + ":" + std::to_string(line) + ": " + verb + ": " + why);
  }
}

void RegisterBuiltinScriptCommands() {
  ScriptCommands::Register(
      "tap", [](auto& a, std::string* e) { return Numbers(a, 2, e, "tap X Y"); },
      [](auto& a, ScriptContext&) {
        TouchPlayer::Instance().Tap(F(a[0]), F(a[1]));
        return true;
      });
  ScriptCommands::Register(
      "drag", [](auto& a, std::string* e) { return Numbers(a, 5, e, "drag X1 Y1 X2 Y2 SECONDS"); },
      [](auto& a, ScriptContext&) {
        TouchPlayer::Instance().Drag(F(a[0]), F(a[1]), F(a[2]), F(a[3]), F(a[4]));
        return true;
      });
  ScriptCommands::Register(
      "tapworld", [](auto& a, std::string* e) { return Numbers(a, 2, e, "tapworld X Y"); },
      [](auto& a, ScriptContext&) {
        Vector2 p = WorldToScriptPoint(F(a[0]), F(a[1]));
        TouchPlayer::Instance().Tap(p.x, p.y);
        return true;
      });
  ScriptCommands::Register(
      "dragworld", [](auto& a, std::string* e) { return Numbers(a, 5, e, "dragworld X1 Y1 X2 Y2 SECONDS"); },
      [](auto& a, ScriptContext&) {
        Vector2 p = WorldToScriptPoint(F(a[0]), F(a[1])), q = WorldToScriptPoint(F(a[2]), F(a[3]));
        TouchPlayer::Instance().Drag(p.x, p.y, q.x, q.y, F(a[4]));
        return true;
      });
  ScriptCommands::Register(
      "key",
      [](auto& a, std::string* e) {
        if (a.size() == 1 && (a[0] == "back" || a[0] == "escape" || a[0] == "space" || a[0] == "return")) return true;
        *e = "expected key back|escape|space|return";
        return false;
      },
      [](auto& a, ScriptContext&) {
        // "back" and "escape" both end up as Escape.
        KeyCode k = a[0] == "space" ? KeyCode::Space : a[0] == "return" ? KeyCode::Return : KeyCode::Escape;
        // Press and release are queued together, so a script cannot hold a key down.
        Input::QueueKey(k, true);
        Input::QueueKey(k, false);
        return true;
      });
  auto noArgs = [](auto& a, std::string* e) {
    if (a.empty()) return true;
    *e = "takes no arguments";
    return false;
  };
  ScriptCommands::Register("pause", noArgs, [](auto&, ScriptContext&) {
    Engine::Instance().SetPaused(true);
    return true;
  });
  ScriptCommands::Register("resume", noArgs, [](auto&, ScriptContext&) {
    Engine::Instance().SetPaused(false);
    return true;
  });
  // Another window takes the keyboard, and gives it back.
  ScriptCommands::Register("unfocus", noArgs, [](auto&, ScriptContext&) {
    Engine::Instance().SetFocused(false);
    return true;
  });
  ScriptCommands::Register("focus", noArgs, [](auto&, ScriptContext&) {
    Engine::Instance().SetFocused(true);
    return true;
  });
  auto oneFile = [](auto& a, std::string* e) {
    if (a.size() == 1) return true;
    *e = "expected a file name";
    return false;
  };
  ScriptCommands::Register("dump", oneFile, [](auto& a, ScriptContext& ctx) {
    // The error goes straight into the context, from where RunDue puts it behind the file, line
    // and verb.
    return Dump::WriteFile(a[0], &ctx.error);
  });
  ScriptCommands::Register("screenshot", oneFile, [](auto& a, ScriptContext& ctx) {
    Renderer* r = Engine::Instance().GetRenderer();
    // Having no renderer is reported in the same way as a file that cannot be written.
    if (r && r->SaveScreenshot(a[0])) return true;
    ctx.error = "cannot write " + a[0];
    return false;
  });
}

}  // namespace jk
