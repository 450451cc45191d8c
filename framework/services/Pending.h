#pragma once
// The result of an asynchronous call that completes later on the main thread (the API client's
// requests). Copies share one state. A continuation added after completion runs at once.
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Kestro::Services {

template <class T>
class Pending {
 public:
  using Continuation = std::function<void(const Pending&)>;

  Pending() : state_(std::make_shared<State>()) {}

  // Already completed ones.
  static Pending Resolved(T value) {
    Pending p;
    p.Resolve(std::move(value));
    return p;
  }
  static Pending Failed(std::exception_ptr error) {
    Pending p;
    p.Fail(std::move(error));
    return p;
  }

  bool IsDone() const { return state_->done; }
  bool IsFailed() const { return state_->done && state_->error != nullptr; }
  bool IsSucceeded() const { return state_->done && !state_->error; }
  std::exception_ptr Error() const { return state_->error; }
  // The value; rethrows the failure; a logic error while still pending.
  const T& Value() const {
    if (!state_->done) throw std::logic_error("The result is still pending.");
    if (state_->error) std::rethrow_exception(state_->error);
    return *state_->value;
  }

  void Then(Continuation continuation) const {
    if (state_->done) {
      continuation(*this);
      return;
    }
    state_->continuations.push_back(std::move(continuation));
  }

  // Completing twice keeps the first outcome.
  void Resolve(T value) const {
    if (state_->done) return;
    state_->value = std::move(value);
    Complete();
  }
  void Fail(std::exception_ptr error) const {
    if (state_->done) return;
    state_->error = error ? std::move(error) : std::make_exception_ptr(std::runtime_error("failed"));
    Complete();
  }

 private:
  struct State {
    bool done = false;
    std::optional<T> value;
    std::exception_ptr error;
    std::vector<Continuation> continuations;
  };

  void Complete() const {
    state_->done = true;
    auto continuations = std::move(state_->continuations);
    state_->continuations.clear();
    for (auto& c : continuations) c(*this);
  }

  std::shared_ptr<State> state_;
};

}  // namespace Kestro::Services
