#pragma once
// Scenario scripts: "at 5.0 press DisplayUIGame", one command a line, '#' starts a comment.
#include <string>
#include <vector>

namespace jk {

struct ScriptLine {
  int line = 0;
  double at = 0;
  std::string verb;
  std::vector<std::string> args;
};

class Script {
 public:
  // Reads and checks every line; false with "FILE:LINE: message" on the first bad one.
  bool Load(const std::string& path, std::string* error);
  bool Parse(const std::string& text, const std::string& name, std::string* error);
  // Runs the commands due at this elapsed time; false if one failed (message appended).
  bool RunDue(double elapsed, std::vector<std::string>* failures);
  bool Finished() const { return _next >= _lines.size(); }
  // Failures that multi-frame commands reported after their first step, in "FILE:LINE: …" form.
  void CollectLateFailures(std::vector<std::string>* failures) const;
  double EndTime() const { return _lines.empty() ? 0 : _lines.back().at; }

 private:
  std::string _name;
  std::vector<ScriptLine> _lines;
  size_t _next = 0;
};

// The verbs every run has: tap, drag, tapworld, dragworld, key, pause, resume, dump, screenshot.
void RegisterBuiltinScriptCommands();
// show SCREEN: a screen or dialog opened at once, for pictures of it.
void RegisterScreenScriptCommands();

}  // namespace jk
