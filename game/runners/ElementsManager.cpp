#include "game/runners/ElementsManager.h"

#include "framework/core/BootTable.h"
#include "framework/core/Events.h"
#include "framework/resources/pools/PoolsManager.h"
#include "game/core/entities/Entity.h"

namespace Kestro::Application::Managers {

void ElementsManager::Initialize() { Kestro::Events::PreReset() += Subscriber(&ElementsManager::OnPreReset); }

void ElementsManager::OnPreReset() { Kestro::Managers::PoolsManager::ClearPools<Entities::Element>(); }

}  // namespace Kestro::Application::Managers

KESTRO_CLASS_INITIALISER(Kestro::Application::Managers::ElementsManager::bootKey,
                         &Kestro::Application::Managers::ElementsManager::Initialize)
