#pragma once
// A subscriber of an event: a target (absent for free functions) and a function taking the event's
// payload. Two subscribers made separately for the same object and member function compare equal,
// so either removes the other. Calling one never allocates.
//
//   Events::PostReset() = Events::PostReset() + Subscriber(this, &Coin::OnPostReset);
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace Kestro {

template <class... Ts>
class Subscriber {
 public:
  using Invoker = void (*)(const Subscriber&, const Ts&...);

  Subscriber() = default;

  // A member function of `target`. The class is taken from the function, so a method declared in a
  // base class can be bound through a pointer to a derived one.
  template <class C, class... Ps>
  Subscriber(std::type_identity_t<C>* target, void (C::*fn)(Ps...))
      : target_(static_cast<void*>(target)), invoker_(&InvokeMember<C, void (C::*)(Ps...)>) {
    Store(fn);
  }
  template <class C, class... Ps>
  Subscriber(const std::type_identity_t<C>* target, void (C::*fn)(Ps...) const)
      : target_(const_cast<void*>(static_cast<const void*>(target))),
        invoker_(&InvokeMember<const C, void (C::*)(Ps...) const>) {
    Store(fn);
  }

  // A free (static) function.
  template <class... Ps>
  Subscriber(void (*fn)(Ps...)) : invoker_(&InvokeFree<void (*)(Ps...)>) {  // NOLINT: implicit on purpose
    Store(fn);
  }

  // Any other callable. A lambda without captures becomes a free function (equal to itself);
  // anything else is shared, so a subscriber and its copies are equal, separately made ones not.
  template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, Subscriber> && !std::is_pointer_v<std::remove_cvref_t<F>> &&
             std::is_invocable_v<F&, const Ts&...>)
  explicit Subscriber(F&& callable) {
    using Fn = std::remove_cvref_t<F>;
    if constexpr (std::is_convertible_v<Fn, void (*)(Ts...)>) {
      void (*fn)(Ts...) = callable;
      invoker_ = &InvokeFree<void (*)(Ts...)>;
      Store(fn);
    } else if constexpr (std::is_convertible_v<Fn, void (*)(const Ts&...)>) {
      void (*fn)(const Ts&...) = callable;
      invoker_ = &InvokeFree<void (*)(const Ts&...)>;
      Store(fn);
    } else {
      callable_ = std::make_shared<Fn>(std::forward<F>(callable));
      invoker_ = &InvokeShared<Fn>;
    }
  }

  void operator()(const Ts&... args) const { invoker_(*this, args...); }
  explicit operator bool() const { return invoker_ != nullptr; }
  void* target() const { return target_; }

  friend bool operator==(const Subscriber& a, const Subscriber& b) {
    return a.target_ == b.target_ && a.invoker_ == b.invoker_ && a.function_ == b.function_ &&
           a.callable_ == b.callable_;
  }

 private:
  // Large enough for a member function pointer of any class on the ABIs we build for.
  using Storage = std::array<unsigned char, 2 * sizeof(void*)>;

  template <class F>
  void Store(F fn) {
    static_assert(sizeof(F) <= sizeof(Storage), "function pointer too large for a subscriber");
    std::memcpy(function_.data(), &fn, sizeof(F));
  }
  template <class F>
  F Load() const {
    F fn;
    std::memcpy(&fn, function_.data(), sizeof(F));
    return fn;
  }
  template <class C, class F>
  static void InvokeMember(const Subscriber& s, const Ts&... args) {
    (static_cast<C*>(s.target_)->*s.template Load<F>())(args...);
  }
  template <class F>
  static void InvokeFree(const Subscriber& s, const Ts&... args) {
    s.template Load<F>()(args...);
  }
  template <class Fn>
  static void InvokeShared(const Subscriber& s, const Ts&... args) {
    (*static_cast<Fn*>(s.callable_.get()))(args...);
  }

  void* target_ = nullptr;
  Invoker invoker_ = nullptr;
  Storage function_{};
  std::shared_ptr<void> callable_;
};

template <class T, class C, class... Ps>
Subscriber(T*, void (C::*)(Ps...)) -> Subscriber<std::remove_cvref_t<Ps>...>;
template <class T, class C, class... Ps>
Subscriber(const T*, void (C::*)(Ps...) const) -> Subscriber<std::remove_cvref_t<Ps>...>;
template <class... Ps>
Subscriber(void (*)(Ps...)) -> Subscriber<std::remove_cvref_t<Ps>...>;

}  // namespace Kestro
