/*
 * Keeps the level number and the coin balance in the runtime state and copies them to and from
 * storage. They are zero until ApplicationLoaded has been handled, so a Save before that would
 * write zeros over the stored values.
 */
#include "game/rewards/CounterManager.h"

#include "framework/core/BootTable.h"
#include "framework/core/Events.h"
#include "framework/core/Runtime.h"
#include "framework/resources/storage/StorageManager.h"
#include "game/core/Events.h"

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

void CounterManager::OnApplicationLoaded() {
  Values& v = Slot();
  v.level = Kestro::Managers::StorageManager::GetInt(levelKey, 0);
  v.currency = Kestro::Managers::StorageManager::GetInt(currencyKey, 0);
}

// The balance changes before the event, so handlers that read values() see the new total.
void CounterManager::AddCurrency(std::int32_t value) {
  Slot().currency += value;
  Events::CurrencyChanged().Call(value);
}

// With 100 coins, removing 30 leaves 70 and reports -30. Nothing here stops the balance at zero.
void CounterManager::RemoveCurrency(std::int32_t value) {
  Slot().currency -= value;
  Events::CurrencyChanged().Call(-value);
}

void CounterManager::Save() {
  const Values& v = Slot();
  Kestro::Managers::StorageManager::SetInt(levelKey, v.level);
  Kestro::Managers::StorageManager::SetInt(currencyKey, v.currency);
  Kestro::Managers::StorageManager::Save();
}

const CounterManager::Values& CounterManager::values() { return Slot(); }

}  // namespace Kestro::Application::Managers

KESTRO_CLASS_INITIALISER(Kestro::Application::Managers::CounterManager::bootKey,
                         &Kestro::Application::Managers::CounterManager::Initialize)
