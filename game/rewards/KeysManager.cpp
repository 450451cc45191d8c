#include "game/rewards/KeysManager.h"

#include <algorithm>

#include "framework/core/BootTable.h"
#include "framework/core/Runtime.h"
#include "framework/resources/storage/StorageManager.h"

namespace Kestro::Application::Managers {

namespace {
struct KeysManagerState {
  std::int32_t keysCount = 0;
};
KeysManagerState& Slot() {
  return Runtime::Current().ManagerState<KeysManagerState>(KeysManager::bootKey);
}
}  // namespace

void KeysManager::Initialize() {
  Slot().keysCount = std::clamp(Kestro::Managers::StorageManager::GetInt(keysCountKey, 0), 0, 2);
}

std::int32_t KeysManager::GetKeysCount() { return Slot().keysCount; }

}  // namespace Kestro::Application::Managers

KESTRO_CLASS_INITIALISER(Kestro::Application::Managers::KeysManager::bootKey,
                         &Kestro::Application::Managers::KeysManager::Initialize)
