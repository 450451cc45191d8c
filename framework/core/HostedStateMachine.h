#pragma once
// A machine that belongs to a scene node and also takes its states from the node's class: the
// states of the machine's table chain, then those of the host's. Every state is handed the host
// (HostedState keeps it).
#include <string>

#include "engine/core/Fwd.h"
#include "framework/core/StateMachine.h"

namespace Kestro {

template <class T>
class HostedStateMachine : public StateMachine<T> {
 public:
  static constexpr const char* hostFieldName = "host";

  HostedStateMachine(Engine::Component* host, std::string machineClassName, const StateTable* machineTable,
                     const StateTable* hostTable)
      : StateMachine<T>(std::move(machineClassName), machineTable, /*collect=*/false), host_(host) {
    // Nothing is collected while the host is absent.
    if (!host_) return;
    this->CollectStates(machineTable);
    this->CollectStates(hostTable);
  }

  Engine::Component* host() const { return host_; }

 protected:
  void OnStateCreated(State& state) override { state.AssignHost(host_); }

 private:
  Engine::Component* host_;
};

}  // namespace Kestro
