#pragma once
// A move-only callable with an inline buffer, so that a tween's callbacks and accessors
// cost no allocation in steady play. Callables bigger than the buffer still work: they
// go to the heap, and HeapCount() tells how often that happened (the benchmark reports it).
#include <cstddef>
#include <functional>
#include <new>
#include <type_traits>
#include <utility>

namespace jk {

namespace detail {
inline size_t& SmallFnHeapCounter() { static size_t count = 0; return count; }
template <class T> struct IsStdFunction : std::false_type {};
template <class S> struct IsStdFunction<std::function<S>> : std::true_type {};
}  // namespace detail

template <class Signature, size_t Capacity = 48>
class SmallFn;

template <class R, class... Args, size_t Capacity>
class SmallFn<R(Args...), Capacity> {
 public:
  SmallFn() = default;
  SmallFn(std::nullptr_t) {}  // NOLINT
  template <class F, class = std::enable_if_t<!std::is_same_v<std::decay_t<F>, SmallFn> &&
                                              std::is_invocable_r_v<R, std::decay_t<F>&, Args...>>>
  SmallFn(F&& f) {  // NOLINT: implicit, so a lambda can be passed where a callback is wanted
    Assign(std::forward<F>(f));
  }
  SmallFn(SmallFn&& o) noexcept { MoveFrom(o); }
  SmallFn& operator=(SmallFn&& o) noexcept {
    if (this != &o) { Reset(); MoveFrom(o); }
    return *this;
  }
  SmallFn(const SmallFn&) = delete;
  SmallFn& operator=(const SmallFn&) = delete;
  ~SmallFn() { Reset(); }

  explicit operator bool() const { return _ops != nullptr; }
  R operator()(Args... args) const { return _ops->call(const_cast<unsigned char*>(_buf), std::forward<Args>(args)...); }

  void Reset() {
    if (_ops) { _ops->destroy(_buf); _ops = nullptr; }
  }
  static size_t HeapCount() { return detail::SmallFnHeapCounter(); }
  static constexpr size_t kCapacity = Capacity;

 private:
  struct Ops {
    R (*call)(void*, Args&&...);
    void (*move)(void* dst, void* src);  // leaves src destroyed
    void (*destroy)(void*);
  };

  template <class F> static constexpr bool kInline =
      sizeof(F) <= Capacity && alignof(F) <= alignof(std::max_align_t) && std::is_nothrow_move_constructible_v<F>;

  template <class F> static const Ops* InlineOps() {
    static const Ops ops{
        [](void* p, Args&&... a) -> R { return (*static_cast<F*>(p))(std::forward<Args>(a)...); },
        [](void* d, void* s) { new (d) F(std::move(*static_cast<F*>(s))); static_cast<F*>(s)->~F(); },
        [](void* p) { static_cast<F*>(p)->~F(); }};
    return &ops;
  }
  template <class F> static const Ops* HeapOps() {
    static const Ops ops{
        [](void* p, Args&&... a) -> R { return (**static_cast<F**>(p))(std::forward<Args>(a)...); },
        [](void* d, void* s) { *static_cast<F**>(d) = *static_cast<F**>(s); },
        [](void* p) { delete *static_cast<F**>(p); }};
    return &ops;
  }

  template <class F> void Assign(F&& f) {
    using D = std::decay_t<F>;
    if constexpr (std::is_pointer_v<D> || detail::IsStdFunction<D>::value) {
      if (!f) return;  // an empty std::function or a null pointer stays empty, as with std::function
    }
    if constexpr (kInline<D>) {
      new (_buf) D(std::forward<F>(f));
      _ops = InlineOps<D>();
    } else {
      *reinterpret_cast<D**>(_buf) = new D(std::forward<F>(f));
      ++detail::SmallFnHeapCounter();
      _ops = HeapOps<D>();
    }
  }
  void MoveFrom(SmallFn& o) {
    if (!o._ops) return;
    o._ops->move(_buf, o._buf);
    _ops = std::exchange(o._ops, nullptr);
  }

  alignas(std::max_align_t) unsigned char _buf[Capacity];
  const Ops* _ops = nullptr;
};

}  // namespace jk
