/*
 * Loads and checks the levels at boot, then picks the current one at each PreReset. Initialize
 * subscribes only after all checks have passed, so bad data leaves no handlers behind. New remote
 * parameters merely set a flag; the next PreReset applies the overrides and then chooses from the
 * resulting list. GetCurrentLevelData() is null until the first PreReset.
 */
#include "game/generation/DataManager.h"

#include <memory>
#include <stdexcept>
#include <string>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/DataAsset.h"
#include "engine/io/DataError.h"
#include "engine/io/Resources.h"
#include "framework/core/BootTable.h"
#include "framework/core/Events.h"
#include "framework/core/Runtime.h"
#include "framework/resources/scenes/ResourcesContext.h"
#include "game/core/SettingsManager.h"
#include "game/generation/data/BlockCheck.h"
#include "game/generation/data/GenerationLibrary.h"
#include "game/generation/data/LevelList.h"
#include "game/rewards/CounterManager.h"

namespace Kestro::Application::Managers {

namespace {
struct DataManagerState {
  // Keeps the loaded levels alive and stays in load order. levelsData starts as raw pointers to
  // the same levels and is the list that overrides work on.
  std::vector<std::unique_ptr<Generation::LevelData>> owned;
  std::vector<Generation::LevelData*> levelsData;
  std::vector<std::string> paths;  // beside `owned`
  Generation::LevelData* currentLevelData = nullptr;
  std::int32_t currentPosition = 0;
  bool isOverloadNeeded = false;
};
DataManagerState& Slot() { return Runtime::Current().ManagerState<DataManagerState>(DataManager::bootKey); }
}  // namespace

void DataManager::Initialize() {
  DataManagerState& s = Slot();
  // Starts from empty lists, so initialising again doesn't append the levels a second time.
  s = DataManagerState{};
  Generation::GenerationLibrary& library = Generation::GenerationLibrary::Current();
  const Engine::IO::Resources& resources = Kestro::Managers::ResourcesContext::Resources();
  for (auto& loaded : Engine::IO::LoadDataAssets(resources, Generation::GenerationLibrary::levelsFolder,
                                                  library.Context(), &Engine::TypeOf<Generation::LevelData>())) {
    auto* level = static_cast<Generation::LevelData*>(loaded.asset.get());
    // Has to come before the check below, which reads the calculated length.
    level->CalculateDistance();
    if (level->GetDistance() <= 0.0f)
      throw Engine::IO::DataError(resources.DisplayName(resources.Find(loaded.path)), 0, "data",
                                  "a level needs blocks of some length: its length is 0");
    if (!level->GetTribune())
      throw Engine::IO::DataError(resources.DisplayName(resources.Find(loaded.path)), 0, "tribune",
                                  "a level names the stand block laid after its last block");
    // Ownership passes from the loader's result to `owned`. The path is pushed in the same pass,
    // so one index serves both lists.
    s.owned.emplace_back(static_cast<Generation::LevelData*>(loaded.asset.release()));
    s.paths.push_back(loaded.path);
    s.levelsData.push_back(s.owned.back().get());
  }
  // The elements' templates exist by now: check what the blocks ask of them.
  for (const auto& named : library.Blocks()) Generation::CheckBlockElements(*named.block, named.file);
  if (s.levelsData.size() < 2)
    throw Engine::IO::DataError(
        resources.DisplayName(resources.root() / Generation::GenerationLibrary::levelsFolder), 0, "",
        fmt::format("the folder holds {} level(s); the game needs at least two (the tutorial level and one more)",
                    s.levelsData.size()));
  Kestro::Events::PreReset() += Subscriber(&DataManager::OnPreReset);
  Kestro::Events::RemoteParametersReceived() += Subscriber(&DataManager::OnRemoteParametersReceived);
}

// Only marks the work, so the level list doesn't change in the middle of a race. The text is
// ignored; OnPreReset reads the overrides from the application settings.
void DataManager::OnRemoteParametersReceived(const std::string&) { Slot().isOverloadNeeded = true; }

void DataManager::OnPreReset() {
  DataManagerState& s = Slot();
  if (s.isOverloadNeeded) {
    // Cleared before the attempt, so a refused override isn't tried again at every reset but waits
    // for new parameters.
    s.isOverloadNeeded = false;
    try {
      Generation::ApplyGenerationDataOverloads(s.levelsData, SettingsManager::application().generationDataOverloads);
    } catch (const std::invalid_argument& e) {
      // Remote configuration: a bad override is refused whole and the list stays as it was.
      Runtime::Current().world().log().Warning(fmt::format("level overrides refused: {}", e.what()));
    }
  }
  // Chosen after the overrides, so the size passed is that of the list indexed below. The position
  // must lie inside that list, as the indexing isn't checked.
  s.currentPosition = Generation::ChooseLevelPosition(CounterManager::values().level, s.levelsData.size());
  s.currentLevelData = s.levelsData[static_cast<std::size_t>(s.currentPosition)];
}

Generation::LevelData* DataManager::GetCurrentLevelData() { return Slot().currentLevelData; }
const std::vector<Generation::LevelData*>& DataManager::GetLevelsData() { return Slot().levelsData; }
std::int32_t DataManager::GetCurrentLevelPosition() { return Slot().currentPosition; }
bool DataManager::IsOverloadNeeded() { return Slot().isOverloadNeeded; }

// Compares addresses, not contents, so a copy of a loaded level gives "". It searches `owned`
// rather than levelsData because the paths are matched to `owned` by index.
std::string DataManager::GetLevelPath(const Generation::LevelData* level) {
  const DataManagerState& s = Slot();
  for (std::size_t i = 0; i < s.owned.size(); ++i)
    if (s.owned[i].get() == level) return s.paths[i];
  return {};
}

}  // namespace Kestro::Application::Managers

KESTRO_CLASS_INITIALISER(Kestro::Application::Managers::DataManager::bootKey,
                         &Kestro::Application::Managers::DataManager::Initialize)
