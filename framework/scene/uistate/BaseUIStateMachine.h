#pragma once
// The user-interface machine: one current screen state and, over it, a stack of open popups.
// Every registered Screen and Popup class gets a plain UIState of its short name; state classes
// in the machine's state tables (StateTable.h) with the same name replace them, so a screen can
// have custom behaviour (its own CloseState). Screens and popups link themselves to their state
// when they start: entering the state shows them, leaving it hides them.
//
// stateChanging fires when the screen changes or a popup opens, stateUpdated when a popup
// closes; both carry (screen name, popup name), with "null" for no popup.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Reflection.h"
#include "framework/core/StateMachine.h"
#include "framework/scene/uistate/StateNotification.h"

namespace Kestro::Entities {

class Presentation;

class BaseUIStateMachine : public StateMachine<UIState> {
 public:
  static constexpr const char* noPopupName = "null";

  // `table` is the most derived machine class's state table, chained to States() (may be null).
  explicit BaseUIStateMachine(std::string machineClassName = "BaseUIStateMachine", const StateTable* table = nullptr);
  ~BaseUIStateMachine() override;

  // The running runtime's user-interface machine; an error when there is none.
  static BaseUIStateMachine& GetInstance();
  static BaseUIStateMachine* TryGetInstance();
  // The root state table (no states of its own).
  static const StateTable& States();

  StateNotification<std::string, std::string> stateChanging;
  StateNotification<std::string, std::string> stateUpdated;

  // Show on enter, Hide on exit of the state named after the presentation's class.
  void LinkToState(Presentation& presentation);

  template <class S>
  void ChangeScreen() { ChangeScreen(Engine::TypeOf<S>().shortName); }
  template <class S, class P>
  void ChangeScreen() { ChangeScreen(Engine::TypeOf<S>().shortName, Engine::TypeOf<P>().shortName); }
  void ChangeScreen(std::string_view screenName);
  void ChangeScreen(std::string_view screenName, std::string_view popupName);

  // The switch of the base machine, then every popup closed and one stateChanging.
  void ChangeState(std::type_index stateClass) override;
  void ChangeState(const Engine::TypeInfo& presentationClass);
  using StateMachine<UIState>::ChangeState;

  template <class P>
  void ShowPopup() { ShowPopup(Engine::TypeOf<P>().shortName); }
  // Notify, push, enter. The machine's current state stays the screen's.
  void ShowPopup(std::string_view popupName);
  // Pop, notify, exit. Nothing when no popup is open.
  void CloseCurrentPopup();
  // Exit handlers of every open popup, newest first; no notification.
  void CloseAllPopups();
  void CloseScreen();
  void BackToPreviousScreen();

  std::vector<std::string> GetScreenNames() const { return screenNames_; }
  std::vector<std::string> GetPopupNames() const { return popupNames_; }
  // Open popups, oldest first (the top is the back).
  const std::vector<UIState*>& popupsStack() const { return popupsStack_; }
  UIState* currentPopup() const { return popupsStack_.empty() ? nullptr : popupsStack_.back(); }
  // The current screen state's name, or "" when none is current (after a reset).
  std::string currentScreenName() const;

 protected:
  void Subscribe() override;
  void Unsubscribe() override;

 private:
  void CollectPresentationStates();
  void OnUpdate() { Update(); }
  void NotifyChanging(const std::string& popupName);

  std::vector<std::string> popupNames_;
  std::vector<UIState*> popupsStack_;
  std::vector<std::string> screenNames_;
  FrameworkEvents* updateEvents_ = nullptr;
};

}  // namespace Kestro::Entities
