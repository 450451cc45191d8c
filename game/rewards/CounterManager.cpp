#include "game/rewards/CounterManager.h"

#include "framework/core/BootTable.h"
#include "framework/core/Events.h"
#include "framework/core/Runtime.h"
#include "framework/resources/storage/StorageManager.h"

namespace Kestro::Application::Managers {

namespace {
CounterManager::Values& Slot() {
  return Runtime::Current().ManagerState<CounterManager::Values>(CounterManager::bootKey);
}
}  // namespace

void CounterManager::Initialize() {
  Slot();
  Kestro::Events::ApplicationLoaded() += Subscriber(&CounterManager::OnApplicationLoaded);
}

void CounterManager::OnApplicationLoaded() { Slot().level = Kestro::Managers::StorageManager::GetInt(levelKey, 0); }

const CounterManager::Values& CounterManager::values() { return Slot(); }

}  // namespace Kestro::Application::Managers

KESTRO_CLASS_INITIALISER(Kestro::Application::Managers::CounterManager::bootKey,
                         &Kestro::Application::Managers::CounterManager::Initialize)
