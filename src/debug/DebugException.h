#pragma once
// Copies every exception the engine reports into the log file and onto the on-screen log,
// and leaves a fatal signal's last words in the same file.
#include "platform/core/Component.h"

namespace jk {

class DebugFile;
class DebugScreen;

class DebugException : public ComponentOf<DebugException> {
 public:
  DebugFile* _debugFile = nullptr;
  DebugScreen* _debugScreen = nullptr;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  int _listener = 0;
};

}  // namespace jk
