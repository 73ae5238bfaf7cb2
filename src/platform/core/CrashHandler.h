#pragma once
// The last words of a crashing game. A fatal signal (a bad memory access, an abort, an
// arithmetic fault) appends two lines to a log file — what happened, and the first frame of
// the stack as module and offset — and then lets the signal end the process as it would
// have. The handler uses only async-signal-safe calls: everything it needs (the path, the
// line prefix, the loaded modules, the clock's offset) is prepared when it is installed.
#include <string>

namespace jk::CrashHandler {

// path: the file to append to. label: put between the time and the text of each line
// (" - LogException: "), so the lines read like the rest of the file. Installing again
// replaces the path and label. Does nothing where there are no signals (the browser).
void Install(const std::string& path, const std::string& label);
void Uninstall();
bool Installed();

}  // namespace jk::CrashHandler
