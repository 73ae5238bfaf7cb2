#pragma once
// Commands of the headless scenario scripts ("at 5.0 press DisplayUIGame"). The runner
// owns parsing and timing; subsystems register the verbs they understand.
#include <functional>
#include <string>
#include <vector>

namespace jk {

struct ScriptContext {
  int line = 0;              // 1-based line in the script, for messages
  std::string error;         // set by a handler that failed at run time
};

class ScriptCommands {
 public:
  // Checked when the script is read: false (with a message) makes the run fail before the first frame.
  using Validate = std::function<bool(const std::vector<std::string>& args, std::string* error)>;
  // Runs when the command's time comes, before that frame. Returning false reports
  // ctx.error with the line number (a name that matched nothing, for example).
  using Run = std::function<bool(const std::vector<std::string>& args, ScriptContext& ctx)>;
  // A command may need several frames (a drag, a tap held 0.1 s): it returns the seconds
  // it takes so the runner can keep later commands in order. Default: 0.
  static void Register(const std::string& verb, Validate validate, Run run);
  static bool Has(const std::string& verb);
  static bool ValidateLine(const std::string& verb, const std::vector<std::string>& args, std::string* error);
  static bool RunLine(const std::string& verb, const std::vector<std::string>& args, ScriptContext& ctx);
  // A command that plays out over several frames reports a failure found after its first
  // step here; the run then ends with the same exit code as an immediate failure.
  static void ReportLateFailure(int line, std::string why);
  static std::vector<std::pair<int, std::string>> TakeLateFailures();
};

// Synthesised touches that play out over the next frames through the real input queue.
class TouchPlayer {
 public:
  static TouchPlayer& Instance();
  // Screen pixels of the game screen, origin top-left (as in a screenshot).
  void Tap(float x, float y, float holdSeconds = 0.1f);
  void Drag(float x1, float y1, float x2, float y2, float seconds);
  // Called by the engine before each frame's input is read.
  void Step(float deltaSeconds);
  bool Busy() const;
  void Clear();

 private:
  struct Gesture { float x1, y1, x2, y2, duration, elapsed; bool started; int finger; };
  std::vector<Gesture> _gestures;
  int _nextFinger = 100;
};

}  // namespace jk
