#pragma once
// The game's tuning record, stored as the settings asset "settings.application". The game reads it
// through its settings manager and never writes it; remote configuration overwrites fields by name
// while the game runs, so every reader takes the value it needs at the moment it needs it.
//
// Units: speeds are per reference frame of 1/60 s and accelerations per frame (both are scaled by
// the game-time factor when used); times are seconds; distances are metres along +z; angles are
// degrees; colours are RGBA in [0, 1]; percentages are whole numbers.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/core/Reflection.h"
#include "framework/resources/settings/application/Application.h"

namespace Kestro::Application::Settings {

// A change to the list of levels: the level at `currentIndex` is replaced by the one at
// `overloadedIndex`, or removed when `overloadedIndex` is 0.
struct GenerationDataOverload {
  KESTRO_RECORD(GenerationDataOverload)

  std::int32_t currentIndex = 0;
  std::int32_t overloadedIndex = 0;

  friend bool operator==(const GenerationDataOverload&, const GenerationDataOverload&) = default;
};

class Application : public Kestro::Settings::Application::Application {
  KESTRO_REFLECTED(Application)

 public:
  std::int32_t currentLevel = 0;
  // Runners.
  float characterSpeedZMax = 0.0f;
  float characterSpeedYMax = 0.0f;
  float characterGravity = 0.0f;
  float characterForwardAcceleration = 0.0f;
  float characterStickChargeTimeMax = 0.0f;
  float characterDoubleJumpForceY = 0.0f;
  float characterDoubleJumpForceZ = 0.0f;
  float characterMaxSpeedModification = 0.0f;
  float characterSpeedModificationNormalizingFactor = 0.0f;
  float characterSlideAcceleration = 0.0f;
  float characterBoostAcceleration = 0.0f;
  glm::vec3 characterRingBoost{0.0f};
  float characterMinSlopeToSlide = 0.0f;
  glm::vec3 characterRespawnBackwardOffset{0.0f};
  float characterGapDepthToDie = 0.0f;
  // Rivals and the player.
  std::vector<Engine::Color> botColors;
  std::vector<std::string> botNames;
  float botSpeedModification = 0.0f;
  Engine::Color playerColor;
  float perfectParticleTime = 0.0f;
  // Level lengths (authoring only).
  std::int32_t levelMinDistance = 0;
  std::int32_t levelMaxDistance = 0;
  std::int32_t levelDistanceStep = 0;
  std::int32_t levelDistanceStepFactor = 0;
  std::int32_t levelsCount = 0;
  // Generation.
  std::int32_t ringStartSpawnOffset = 0;
  std::int32_t blocksNumberWhereRingSpawned = 0;
  float generationBlocksDistance = 0.0f;
  float cleaningBlocksDistance = 0.0f;
  std::int32_t blocksMinCount = 0;
  std::int32_t blocksStepCount = 0;
  // Camera.
  glm::vec3 cameraMenuPosition{0.0f};
  glm::vec3 cameraMenuRotation{0.0f};
  glm::vec3 cameraGamePosition{0.0f};
  glm::vec3 cameraGamePerfectPosition{0.0f};
  glm::vec3 cameraGameRotation{0.0f};
  glm::vec3 cameraPositionDamping{0.0f};
  glm::vec3 cameraRotationDamping{0.0f};
  float cameraMenuFov = 0.0f;
  float cameraGameFov = 0.0f;
  float cameraStoreFov = 0.0f;
  float cameraGamePositionTransitionTime = 0.0f;
  float cameraGameRotationTransitionTime = 0.0f;
  float cameraGameFovTransitionTime = 0.0f;
  // Progress and rewards.
  std::int32_t placeToWinMin = 0;
  std::int32_t levelsWithKeysFrequencyMin = 0;
  std::int32_t levelsWithKeysFrequencyMax = 0;
  std::int32_t levelsPerLocation = 0;
  std::int32_t levelsWithLuckyBoxFrequency = 0;
  std::vector<std::int32_t> skinPercentsForPlace;
  std::int32_t chestBestRewardProbability = 0;
  // Store lighting.
  Engine::Color storeLightDirectional;
  Engine::Color storeLightSky;
  Engine::Color storeLightEquator;
  // Level list changes, track layout and rules.
  std::vector<GenerationDataOverload> generationDataOverloads;
  float blocksIndent = 0.0f;
  bool isAllObstaclesDeadly = false;

  // The tuning ranges (TuningRules), for remote documents as for the shipped file.
  void CheckFields(const Engine::IO::DataNode& root, const std::string& file) const override;
};

}  // namespace Kestro::Application::Settings
