#include "platform/device/BackgroundFileWriter.h"

#include <unistd.h>

#include <utility>

#include "platform/device/Application.h"

namespace jk {

namespace {
#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kHasThreads = true;
#else
constexpr bool kHasThreads = false;
#endif

// A save grows by a byte now and then (a coin total gaining a digit): room to spare keeps
// the next texts from each needing a larger buffer, here and in the one it is swapped with.
void AssignWithRoom(std::string& buffer, std::string_view text) {
  if (buffer.capacity() < text.size()) buffer.reserve(text.size() + text.size() / 2);
  buffer.assign(text);
}

// The outcome lists are swapped between the writer and its reader, so both keep this room:
// a second write finished before the reader looks does not grow either.
constexpr size_t kResultRoom = 4;
}  // namespace

BackgroundFileWriter::BackgroundFileWriter(WriteFn write) : _write(write) { _results.reserve(kResultRoom); }

BackgroundFileWriter::~BackgroundFileWriter() {
#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
  if (_thread.joinable()) {
    if (_ownerPid != static_cast<long>(::getpid())) {
      _thread.detach();  // a forked copy: the thread lives only in the parent
      return;
    }
    {
      std::lock_guard<std::mutex> lock(_mutex);
      _stop = true;
    }
    _wake.notify_all();
    _thread.join();
  }
#endif
}

BackgroundFileWriter& BackgroundFileWriter::Shared() {
  // Never destroyed: objects saving during the exit's clean-up must still find it. The
  // engine's shutdown waits for it, so nothing is left unwritten.
  static auto* writer = new BackgroundFileWriter();
  return *writer;
}

bool BackgroundFileWriter::FlushedReplace(const std::string& path, std::string_view text, std::string* error) {
  return FileIO::ReplaceFile(path, text, /*flush=*/true, error);
}

bool BackgroundFileWriter::Threaded() {
#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
  long pid = static_cast<long>(::getpid());
  if (_thread.joinable()) return _ownerPid == pid;
  _ownerPid = pid;
  _thread = std::thread([this] { Run(); });
  return true;
#else
  return false;
#endif
}

void BackgroundFileWriter::WriteNow(const std::string& path, std::string_view text) {
  Result r;
  r.bytes = text.size();
  r.ok = _write(path, text, &r.error);
  _results.push_back(std::move(r));
  ++_writes;
}

void BackgroundFileWriter::Submit(std::string_view path, std::string_view text) {
  if (!kHasThreads || !Threaded()) {
    _path.assign(path);
    WriteNow(_path, text);
    return;
  }
  std::unique_lock<std::mutex> lock(_mutex);
  if (_pending && _pendingPath != path) _idle.wait(lock, [this] { return !_pending; });
  _pendingPath.assign(path);  // assign keeps the capacity: a steady save does not allocate
  AssignWithRoom(_pendingText, text);
  _pending = true;
  lock.unlock();
  _wake.notify_one();
}

void BackgroundFileWriter::Run() {
  std::unique_lock<std::mutex> lock(_mutex);
  for (;;) {
    _wake.wait(lock, [this] { return _pending || _stop; });
    if (!_pending) return;  // stopping with nothing left to write
    std::swap(_path, _pendingPath);
    std::swap(_text, _pendingText);
    _pending = false;
    _writing = true;
    lock.unlock();
    Result r;
    r.bytes = _text.size();
    r.ok = _write(_path, _text, &r.error);
    lock.lock();
    _results.push_back(std::move(r));
    ++_writes;
    _writing = false;
    _idle.notify_all();
  }
}

bool BackgroundFileWriter::ForkedCopy() const {
#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
  return _thread.joinable() && _ownerPid != static_cast<long>(::getpid());
#else
  return false;
#endif
}

void BackgroundFileWriter::Wait() {
  if (!kHasThreads || ForkedCopy()) return;  // written in place already
  std::unique_lock<std::mutex> lock(_mutex);
  _idle.wait(lock, [this] { return !_pending && !_writing; });
}

void BackgroundFileWriter::TakeResults(std::vector<Result>& out) {
  out.clear();
  if (out.capacity() < kResultRoom) out.reserve(kResultRoom);
  std::lock_guard<std::mutex> lock(_mutex);
  std::swap(out, _results);
}

uint64_t BackgroundFileWriter::WritesDone() {
  std::lock_guard<std::mutex> lock(_mutex);
  return _writes;
}

}  // namespace jk
