#pragma once
// A small callback list for widget events (on-click, on-value-changed ...).
// Listeners added at run time stay with their object; persistent ones are the
// scene-bound kind and travel with template copies, as the editor's bindings do.
#include <functional>
#include <utility>
#include <vector>

namespace jk {

template <class... Args>
class UiEvent {
 public:
  using Fn = std::function<void(Args...)>;

  UiEvent() = default;
  UiEvent(const UiEvent& o) {
    for (const Entry& e : o._entries)
      if (e.persistent && !e.removed) _entries.push_back(e);
  }
  UiEvent& operator=(const UiEvent& o) {
    if (this != &o) {
      _entries.clear();
      for (const Entry& e : o._entries)
        if (e.persistent && !e.removed) _entries.push_back(e);
    }
    return *this;
  }

  int AddListener(Fn fn) { return Add(std::move(fn), false); }
  int AddPersistentListener(Fn fn) { return Add(std::move(fn), true); }
  void RemoveListener(int id) {
    for (Entry& e : _entries)
      if (e.id == id) e.removed = true;
    std::erase_if(_pending, [id](const Entry& e) { return e.id == id; });
    Compact();
  }
  void RemoveAllListeners() {
    for (Entry& e : _entries) e.removed = true;
    _pending.clear();
    Compact();
  }
  int ListenerCount() const {
    int n = 0;
    for (const Entry& e : _entries) n += e.removed ? 0 : 1;
    return n;
  }

  // A listener may add or remove listeners (or destroy the widget's object at the end
  // of the frame) while it runs: removed entries are only flagged until the loop ends,
  // and the ones added meanwhile wait for the next Invoke.
  void Invoke(Args... args) {
    ++_depth;
    size_t n = _entries.size();
    for (size_t i = 0; i < n; ++i) {
      if (_entries[i].removed) continue;
      _entries[i].fn(args...);
    }
    --_depth;
    if (_depth == 0) {
      for (Entry& e : _pending) _entries.push_back(std::move(e));
      _pending.clear();
      Compact();
    }
  }

 private:
  struct Entry {
    int id;
    bool persistent;
    bool removed;
    Fn fn;
  };
  int Add(Fn fn, bool persistent) {
    int id = ++_nextId;
    Entry e{id, persistent, false, std::move(fn)};
    if (_depth > 0) _pending.push_back(std::move(e));
    else _entries.push_back(std::move(e));
    return id;
  }
  void Compact() {
    if (_depth > 0) return;
    std::erase_if(_entries, [](const Entry& e) { return e.removed; });
  }

  std::vector<Entry> _entries;
  std::vector<Entry> _pending;
  int _nextId = 0;
  int _depth = 0;
};

}  // namespace jk
