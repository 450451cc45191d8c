/*
 * Shows or hides a panel as the user-interface machine moves between screens and popups. Awake
 * fills the set of allowed pairs, Subscribe attaches to the machine's two events, and both
 * handlers end in ProceedStateChange, which looks the pair up and calls the inherited Show or
 * Hide.
 */
#include "framework/scene/presentation/Panel.h"

#include <filesystem>
#include <vector>

#include "engine/core/World.h"
#include "engine/io/Resources.h"
#include "framework/resources/scenes/ResourcesContext.h"
#include "framework/scene/uistate/BaseUIStateMachine.h"

namespace Kestro::Entities {

KESTRO_TYPE(Panel, "Kestro.Entities.Panel", Presentation)
void Panel::Reflect(Engine::TypeBuilder<Panel>&) {}

void Panel::Awake() {
  Presentation::Awake();
  CollectStates();
}

void Panel::CollectStates() {
  std::vector<std::string> names;
  for (const auto& entry : Managers::ResourcesContext::Resources().List(dataFilesPath))
    names.push_back(std::filesystem::path(entry.path).filename().string());
  // The type's short name selects the files, and the pairs found are added to whatever the set
  // already holds.
  for (const PanelState& state : CollectPanelStates(names, GetType().shortName)) states.insert(state);
}

void Panel::Subscribe() {
  Presentation::Subscribe();
  // A repeated call stops here, so the handlers are not attached twice before LeaveMachine clears
  // the pointer.
  if (subscribedMachine_) return;
  subscribedMachine_ = &BaseUIStateMachine::GetInstance();
  subscribedMachine_->stateChanging += Subscriber(this, &Panel::OnStateChanging);
  subscribedMachine_->stateUpdated += Subscriber(this, &Panel::OnStateUpdated);
}

void Panel::Unsubscribe() {
  Presentation::Unsubscribe();
  LeaveMachine();
}

void Panel::OnDestroy() {
  Presentation::OnDestroy();
  LeaveMachine();
}

// Runs from both Unsubscribe and OnDestroy; whichever comes second finds the pointer null. The
// stored pointer is compared with the current machine before it is used, since it may outlive its
// target.
void Panel::LeaveMachine() {
  if (!subscribedMachine_) return;
  // The machine may have gone first at the end of a run.
  if (BaseUIStateMachine::TryGetInstance() == subscribedMachine_) {
    subscribedMachine_->stateChanging -= Subscriber(this, &Panel::OnStateChanging);
    subscribedMachine_->stateUpdated -= Subscriber(this, &Panel::OnStateUpdated);
  }
  subscribedMachine_ = nullptr;
}

void Panel::OnStateChanging(const std::string& screen, const std::string& popup) { ProceedStateChange(screen, popup); }

void Panel::OnStateUpdated(const std::string& screen, const std::string& popup) { ProceedStateChange(screen, popup); }

void Panel::ProceedStateChange(const std::string& screen, const std::string& popup) {
  if (!IsStateChangeProceedNeeded()) return;
  if (IsShowAvailableWithStates(screen, popup)) Show();
  else Hide();
}

bool Panel::IsShowAvailableWithStates(const std::string& screen, const std::string& popup) {
  return states.count({screen, popup}) > 0;
}

bool Panel::IsShowAvailableWithStates() {
  BaseUIStateMachine* machine = BaseUIStateMachine::TryGetInstance();
  // Without a machine the screen name is empty. The parser rejects empty screen names, so no pair
  // read from a file can match.
  return IsShowAvailableWithStates(machine ? machine->currentScreenName() : std::string(),
                                   BaseUIStateMachine::noPopupName);
}

}  // namespace Kestro::Entities
