#pragma once
// The level list and the level chosen for the next race. At boot it loads every level under
// "GenerationData/Levels" (in the folder's order; position 0 is the tutorial level). At every
// reset it first applies the remote level overrides when new remote parameters have come, then
// chooses the level that the stored level number plays.
#include <cstdint>
#include <string>
#include <vector>

#include "game/generation/data/LevelData.h"

namespace Kestro::Application::Managers {

class DataManager {
 public:
  static constexpr const char* bootKey = "Kestro.Application.Managers.DataManager";
  DataManager() = delete;

  static Generation::LevelData* GetCurrentLevelData();
  static const std::vector<Generation::LevelData*>& GetLevelsData();
  static std::int32_t GetCurrentLevelPosition();
  static bool IsOverloadNeeded();
  // The level's resource path ("GenerationData/Levels/level_003"), or "" for a level not loaded here.
  static std::string GetLevelPath(const Generation::LevelData* level);

  // Loads the list (bad data throws Engine::IO::DataError naming the asset) and subscribes.
  static void Initialize();

 private:
  static void OnPreReset();
  static void OnRemoteParametersReceived(const std::string& text);
};

}  // namespace Kestro::Application::Managers
