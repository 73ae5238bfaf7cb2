#pragma once
// Replaces a file on a thread of its own, so the main thread never waits for the disk. Each
// write takes FileIO::ReplaceFile's steps (temporary file, flush, rename). Only the newest
// text matters: texts handed in while one is being written replace one another, and the
// newest is written next. A browser build without threads, and a forked copy of the process
// (which has no writer thread), write in the caller's thread instead.
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace jk {

class BackgroundFileWriter {
 public:
  using WriteFn = bool (*)(const std::string& path, std::string_view text, std::string* error);
  struct Result {
    bool ok = false;
    size_t bytes = 0;
    std::string error;
  };

  explicit BackgroundFileWriter(WriteFn write = &FlushedReplace);
  ~BackgroundFileWriter();  // writes what still waits, then stops
  BackgroundFileWriter(const BackgroundFileWriter&) = delete;
  BackgroundFileWriter& operator=(const BackgroundFileWriter&) = delete;

  // The one the game's save uses; quitting, a scene change and the background wait for it.
  static BackgroundFileWriter& Shared();
  static bool FlushedReplace(const std::string& path, std::string_view text, std::string* error);

  // Copies path and text for the writer. A text for another path than the one waiting
  // first lets the waiting one be taken, so no file's newest text is dropped.
  void Submit(std::string_view path, std::string_view text);
  // Returns once everything submitted so far is written (or has failed).
  void Wait();
  // Moves the outcomes of the writes finished since the last call into out (cleared first).
  void TakeResults(std::vector<Result>& out);
  // Writes made, not counting texts that a newer one replaced before they were written.
  uint64_t WritesDone();

 private:
  void Run();
  bool Threaded();
  bool ForkedCopy() const;
  void WriteNow(const std::string& path, std::string_view text);

  WriteFn _write;
  std::mutex _mutex;
  std::condition_variable _wake, _idle;
  std::string _pendingPath, _pendingText;  // the newest text not yet taken
  std::string _path, _text;                // being written (swapped with the pending pair)
  bool _pending = false, _writing = false, _stop = false;
  std::vector<Result> _results;
  uint64_t _writes = 0;
#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
  std::thread _thread;
  long _ownerPid = 0;  // the process that started the thread
#endif
};

}  // namespace jk
