#include "game/runners/BotsManager.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "framework/core/BootTable.h"
#include "framework/core/Runtime.h"
#include "framework/resources/pools/PoolsManager.h"
#include "framework/resources/pools/RandomExtensions.h"
#include "game/core/ApplicationSettings.h"
#include "game/core/Events.h"
#include "game/core/SettingsManager.h"
#include "game/generation/world/LevelsManager.h"
#include "game/runners/Bot.h"
#include "game/tutorial/TutorialManager.h"

namespace Kestro::Application::Managers {

void BotsManager::Initialize() { Kestro::Events::PostReset() += Subscriber(&BotsManager::OnPostReset); }

void BotsManager::OnPostReset() {
  if (TutorialManager::isCurrentLevelTutorial() || LevelsManager::IsBonusLevel()) return;
  const Settings::Application& settings = SettingsManager::application();
  // The settings must deal at least one colour and one name to each bot; the settings check
  // refuses a file that does not, so this only guards against remote configuration.
  if (settings.botColors.size() < botCount || settings.botNames.size() < botCount) return;
  std::vector<Engine::Color> colors = settings.botColors;
  std::vector<std::string> names = settings.botNames;
  Kestro::Extensions::Shuffle(colors);
  Kestro::Extensions::Shuffle(names);
  for (int k = 0; k < botCount; ++k) {
    auto& bot = Kestro::Managers::PoolsManager::CreateElement<Entities::Bot>();
    bot.transform().SetPosition(glm::vec3(-4.0f, 0.0f, 0.0f) + static_cast<float>(k) * glm::vec3(4.0f, 0.0f, 0.0f));
    bot.SetState<Entities::Character::Idle>();
    bot.SetColor(colors[static_cast<std::size_t>(k)]);
    bot.characterName = names[static_cast<std::size_t>(k)];
    // One template serves both bots: their look-ahead phases are spread over the six frames.
    bot.index = k * (Entities::Bot::raycastPeriod / botCount);
  }
}

}  // namespace Kestro::Application::Managers

KESTRO_CLASS_INITIALISER(Kestro::Application::Managers::BotsManager::bootKey,
                         &Kestro::Application::Managers::BotsManager::Initialize)
