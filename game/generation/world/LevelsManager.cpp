#include "game/generation/world/LevelsManager.h"

#include "framework/core/BootTable.h"
#include "framework/core/Events.h"
#include "framework/core/Runtime.h"
#include "framework/resources/storage/StorageManager.h"
#include "framework/services/Publisher.h"
#include "game/core/ApplicationSettings.h"
#include "game/core/Events.h"
#include "game/core/SettingsManager.h"
#include "game/flow/StatesManager.h"
#include "game/generation/DataManager.h"
#include "game/generation/RaceView.h"
#include "game/generation/world/LocationsManager.h"
#include "game/rewards/CounterManager.h"

namespace Kestro::Application::Managers {

namespace {
struct LevelsManagerState {
  std::int32_t currentLevelIndex = 0;
  float currentBlockIndent = 0.0f;
  bool isCurrentLevelStarted = false;
  bool isCurrentLevelSucceed = false;
  bool isPreviousLevelSucceed = false;
  bool isBonusLevel = false;
  bool isLevelFinished = false;
  std::int32_t lastBonusLevelIndex = 0;
  bool hasSetLength = false;
  float setLength = 0.0f;
};
LevelsManagerState& Slot() { return Runtime::Current().ManagerState<LevelsManagerState>(LevelsManager::bootKey); }
}  // namespace

void LevelsManager::Initialize() {
  LevelsManagerState& s = Slot();
  s.lastBonusLevelIndex = Kestro::Managers::StorageManager::GetInt(lastBonusLevelKey, 0);
  Kestro::Events::PreReset() += Subscriber(&LevelsManager::OnPreReset);
  Events::GameState() += Subscriber(&LevelsManager::OnGameState);
  Kestro::Events::Update() += Subscriber(&LevelsManager::OnUpdate);
}

void LevelsManager::OnPreReset() {
  LevelsManagerState& s = Slot();
  s.currentLevelIndex = CounterManager::values().level;
  s.isCurrentLevelSucceed = false;
  s.isCurrentLevelStarted = false;
  s.isBonusLevel = false;
  s.isLevelFinished = false;
  s.hasSetLength = false;
  s.currentBlockIndent = SettingsManager::application().blocksIndent;
  LocationsManager::PrepareLocation();
}

void LevelsManager::OnGameState() {
  LevelsManagerState& s = Slot();
  if (s.isCurrentLevelStarted) return;
  s.isCurrentLevelStarted = true;
  Kestro::Events::LevelStarted().Call(s.currentLevelIndex);
}

void LevelsManager::OnUpdate() {
  if (StatesManager::currentState() != StatesManager::State::Game) return;
  if (GetLevelProgress() >= 1.0f) FinishLevel();
}

void LevelsManager::FinishLevel() {
  LevelsManagerState& s = Slot();
  s.isLevelFinished = true;
  const std::int32_t place = Generation::RaceView::PlayerPlace();
  const std::int32_t level = s.currentLevelIndex;
  const bool passed = place <= winValue();
  s.isCurrentLevelSucceed = passed;
  s.isPreviousLevelSucceed = passed;
  if (passed) {
    if (level == aggressivePromotionAfterLevel) Kestro::Services::Publisher::EnableAggressivePromotion();
    Kestro::Events::LevelSucceed().Call(level, place);
  } else {
    Kestro::Events::LevelFailed().Call(level, place);
  }
  Kestro::Events::LevelFinished().Call(level);
  StatesManager::ChangeState(passed && level == aggressivePromotionAfterLevel ? StatesManager::State::Rate
                                                                              : StatesManager::State::PreFinish);
}

std::int32_t LevelsManager::GetCurrentLevel() { return Slot().currentLevelIndex; }

void LevelsManager::SetLevelLength(float length) {
  Slot().hasSetLength = true;
  Slot().setLength = length;
}

float LevelsManager::GetLevelLength() {
  if (Slot().hasSetLength) return Slot().setLength;
  const Generation::LevelData* level = DataManager::GetCurrentLevelData();
  if (!level) return 0.0f;
  const auto blocks = static_cast<float>(level->GetData().size());
  // The tutorial level (number 0) is laid without indents.
  const float indents = Slot().currentLevelIndex == 0 || blocks < 1.0f
                            ? 0.0f
                            : Slot().currentBlockIndent * (blocks - 1.0f);
  return level->GetDistance() + (indents > 0.0f ? indents : 0.0f);
}

float LevelsManager::GetLevelProgress() {
  const float length = GetLevelLength();
  if (length <= 0.0f || !Generation::RaceView::HasPlayer()) return 0.0f;
  return Generation::RaceView::PlayerZ() / length;
}

bool LevelsManager::IsLevelFinished() { return Slot().isLevelFinished; }
bool LevelsManager::IsLevelPassed() { return Slot().isCurrentLevelSucceed; }
bool LevelsManager::IsBonusLevel() { return Slot().isBonusLevel; }
bool LevelsManager::IsCurrentLevelStarted() { return Slot().isCurrentLevelStarted; }
float LevelsManager::GetCurrentBlockIndent() { return Slot().currentBlockIndent; }
std::int32_t LevelsManager::GetLastBonusLevelIndex() { return Slot().lastBonusLevelIndex; }
std::int32_t LevelsManager::winValue() { return SettingsManager::application().placeToWinMin; }

bool LevelsManager::isCurrentLevelSucceed() { return Slot().isCurrentLevelSucceed; }
bool LevelsManager::isPreviousLevelSucceed() { return Slot().isPreviousLevelSucceed; }
void LevelsManager::SetCurrentLevelSucceed(bool value) { Slot().isCurrentLevelSucceed = value; }
void LevelsManager::SetPreviousLevelSucceed(bool value) { Slot().isPreviousLevelSucceed = value; }

}  // namespace Kestro::Application::Managers

KESTRO_CLASS_INITIALISER(Kestro::Application::Managers::LevelsManager::bootKey,
                         &Kestro::Application::Managers::LevelsManager::Initialize)
