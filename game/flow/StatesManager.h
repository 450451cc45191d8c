#pragma once
// The application state: loading, menu, tutorial card, a race, the stages after it, the finish
// screen and the store. Every change is announced on the game's events; screens, managers, the
// camera and the music react to those events instead of being called.
#include <cstdint>

namespace Kestro::Application::Managers {

class StatesManager {
 public:
  static constexpr const char* bootKey = "Kestro.Application.Managers.StatesManager";

  enum class State : std::int32_t {
    None = 0,
    Preload = 1,
    Rate = 2,
    Menu = 3,
    Tutorial = 4,
    Game = 5,
    Finish = 6,
    Store = 7,
    PreFinish = 8,
  };

  StatesManager() = delete;

  // The only way to change the state. Asking for the current state does nothing. Entering Menu
  // from anything but Tutorial or Store resets the framework first (which prepares the next
  // level); Menu and Finish raise no StateChanged here: the ad manager raises it after them.
  static void ChangeState(State state);
  static void ChangeStateToPrevious();

  static State currentState();
  static State previousState();

  // The class initialiser: moves to Preload when the application has started.
  static void Initialize();

 private:
  static void OnApplicationStarted();
};

const char* ToString(StatesManager::State state);

}  // namespace Kestro::Application::Managers
