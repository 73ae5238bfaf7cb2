// Scenario script reading: bad lines stop the run up front, late failures keep their line.
#include "app/Script.h"

#include <gtest/gtest.h>

#include "platform/core/ScriptCommands.h"

namespace jk {
namespace {

// Parses small scripts from strings and checks the exact error text, then the path by which a
// command that fails after parsing is reported. Commands come from a shared registry, so both
// tests register the built-in ones before they parse. Parse stops at the first bad line and names
// it as file, line and reason; failures that turn up later are handed over by CollectLateFailures.
TEST(ScriptTest, MalformedLinesAreNamedByNumber) {
  RegisterBuiltinScriptCommands();
  struct Case { const char* text; const char* error; };
  for (Case c : {Case{"at 1 tap 1 2\nat x tap 1 2\n", "s.txt:2: bad time 'x'"},
                 Case{"# only a comment\n\nat 1 fly 1 2\n", "s.txt:3: unknown command 'fly'"},
                 Case{"at 2 tap 1 2\nat 1 tap 1 2\n", "s.txt:2: times must not go backwards"},
                 Case{"tap 1 2\n", "s.txt:1: expected 'at SECONDS COMMAND ...'"},
                 Case{"at 1 drag 1 2 3\n", "s.txt:1: expected drag X1 Y1 X2 Y2 SECONDS"},
                 Case{"at -1 key back\n", "s.txt:1: bad time '-1'"},
                 Case{"at 1 key back\nat nan key back\n", "s.txt:2: bad time 'nan'"},
                 Case{"at inf key back\n", "s.txt:1: bad time 'inf'"},
                 Case{"at 1e308 key back\n", "s.txt:1: bad time '1e308'"},
                 Case{"at 86401 key back\n", "s.txt:1: bad time '86401'"},
                 Case{"at 1 tap nan 2\n", "s.txt:1: expected tap X Y"},
                 Case{"at 1 key home\n", "s.txt:1: expected key back|escape|space|return"},
                 Case{"at 1 dump\n", "s.txt:1: expected a file name"}}) {
    Script s;
    std::string error;
    EXPECT_FALSE(s.Parse(c.text, "s.txt", &error)) << c.text;
    EXPECT_EQ(error, c.error);
  }
  Script ok;
  std::string error;
  EXPECT_TRUE(ok.Parse("at 0 tap 1 2   # trailing comment\nat 0.5 key back\n", "s.txt", &error)) << error;
  // The end time is that of the last command, here 0.5.
  EXPECT_DOUBLE_EQ(ok.EndTime(), 0.5);
}

TEST(ScriptTest, LateFailuresKeepTheirLineAndVerb) {
  RegisterBuiltinScriptCommands();
  Script s;
  std::string error;
  ASSERT_TRUE(s.Parse("at 0 tap 1 2\nat 1 key back\n", "s.txt", &error)) << error;
  ScriptCommands::ReportLateFailure(2, "the list never opened");
  std::vector<std::string> failures;
  s.CollectLateFailures(&failures);
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_EQ(failures[0], "s.txt:2: key: the list never opened");
  // Emptied by hand, so anything found after the second call must have come from that call.
  failures.clear();
  s.CollectLateFailures(&failures);
  EXPECT_TRUE(failures.empty());  // taken once
}

}  // namespace
}  // namespace jk
