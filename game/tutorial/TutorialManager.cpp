#include "game/tutorial/TutorialManager.h"

#include "framework/core/BootTable.h"
#include "framework/core/Events.h"
#include "framework/core/Runtime.h"
#include "game/rewards/CounterManager.h"

namespace Kestro::Application::Managers {

namespace {
struct TutorialManagerState {
  bool isCurrentLevelTutorial = false;
};
TutorialManagerState& Slot() {
  return Runtime::Current().ManagerState<TutorialManagerState>(TutorialManager::bootKey);
}
}  // namespace

void TutorialManager::Initialize() {
  Slot();
  Kestro::Events::PreReset() += Subscriber(&TutorialManager::OnPreReset);
}

void TutorialManager::OnPreReset() { Slot().isCurrentLevelTutorial = CounterManager::values().level == 0; }

bool TutorialManager::isCurrentLevelTutorial() { return Slot().isCurrentLevelTutorial; }

}  // namespace Kestro::Application::Managers

KESTRO_CLASS_INITIALISER(Kestro::Application::Managers::TutorialManager::bootKey,
                         &Kestro::Application::Managers::TutorialManager::Initialize)
