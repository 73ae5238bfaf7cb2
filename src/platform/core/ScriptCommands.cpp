#include "platform/core/ScriptCommands.h"

#include <algorithm>
#include <map>

#include "platform/device/Screen.h"
#include "platform/input/Input.h"

namespace jk {

namespace {
struct Verb {
  ScriptCommands::Validate validate;
  ScriptCommands::Run run;
};
std::map<std::string, Verb>& Verbs() {
  static std::map<std::string, Verb> v;
  return v;
}
}  // namespace

void ScriptCommands::Register(const std::string& verb, Validate validate, Run run) {
  Verbs()[verb] = {std::move(validate), std::move(run)};
}

bool ScriptCommands::Has(const std::string& verb) { return Verbs().count(verb) > 0; }

bool ScriptCommands::ValidateLine(const std::string& verb, const std::vector<std::string>& args, std::string* error) {
  auto it = Verbs().find(verb);
  if (it == Verbs().end()) {
    if (error) *error = "unknown command '" + verb + "'";
    return false;
  }
  return !it->second.validate || it->second.validate(args, error);
}

bool ScriptCommands::RunLine(const std::string& verb, const std::vector<std::string>& args, ScriptContext& ctx) {
  auto it = Verbs().find(verb);
  if (it == Verbs().end()) {
    ctx.error = "unknown command '" + verb + "'";
    return false;
  }
  return it->second.run(args, ctx);
}

namespace {
std::vector<std::pair<int, std::string>>& LateFailures() {
  static std::vector<std::pair<int, std::string>> f;
  return f;
}
}  // namespace

void ScriptCommands::ReportLateFailure(int line, std::string why) { LateFailures().emplace_back(line, std::move(why)); }

std::vector<std::pair<int, std::string>> ScriptCommands::TakeLateFailures() {
  std::vector<std::pair<int, std::string>> out;
  out.swap(LateFailures());
  return out;
}

// ---- synthesised touches ------------------------------------------------------

TouchPlayer& TouchPlayer::Instance() {
  static TouchPlayer p;
  return p;
}

void TouchPlayer::Tap(float x, float y, float holdSeconds) { Drag(x, y, x, y, holdSeconds); }

void TouchPlayer::Drag(float x1, float y1, float x2, float y2, float seconds) {
  _gestures.push_back({x1, y1, x2, y2, std::max(seconds, 0.0f), 0, false, _nextFinger++});
}

void TouchPlayer::Step(float dt) {
  float h = static_cast<float>(Screen::Height());
  auto toScreen = [h](float x, float y) { return Vector2{x, h - y}; };  // script points are top-left
  for (auto& g : _gestures) {
    if (!g.started) {
      g.started = true;
      Input::QueueTouch(Input::RawKind::Down, g.finger, toScreen(g.x1, g.y1));
      continue;  // the finger lands one frame before it moves
    }
    g.elapsed += dt;
    float u = g.duration > 0 ? std::min(1.0f, g.elapsed / g.duration) : 1.0f;
    Vector2 p = toScreen(g.x1 + (g.x2 - g.x1) * u, g.y1 + (g.y2 - g.y1) * u);
    if (g.x1 != g.x2 || g.y1 != g.y2) Input::QueueTouch(Input::RawKind::Move, g.finger, p);
    if (u >= 1.0f) {
      Input::QueueTouch(Input::RawKind::Up, g.finger, p);
      g.duration = -1;  // done
    }
  }
  _gestures.erase(std::remove_if(_gestures.begin(), _gestures.end(), [](const Gesture& g) { return g.duration < 0; }),
                  _gestures.end());
}

bool TouchPlayer::Busy() const { return !_gestures.empty(); }
void TouchPlayer::Clear() { _gestures.clear(); }

}  // namespace jk
