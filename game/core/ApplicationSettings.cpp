/*
 * Registers the game's tuning record and its nested level-override record with the engine's
 * reflection, pairing each field's text name with its member, and hands documents for the record
 * to the tuning rules. The names link three places: this registration, the keys of the settings
 * documents and the keys of the rule table, so a rename has to be made in all of them. Reflection
 * says which fields there are; the limits on their values live in the rule table alone.
 */
#include "game/core/ApplicationSettings.h"

#include "game/core/TuningRules.h"

namespace Kestro::Application::Settings {

// The last argument is the reflected base; this small record derives from nothing, hence void.
KESTRO_TYPE(GenerationDataOverload, "Kestro.Application.Settings.GenerationDataOverload", void)

void GenerationDataOverload::Reflect(Engine::TypeBuilder<GenerationDataOverload>& t) {
  // These names are the keys inside an entry of the generationDataOverloads list below. No tuning
  // rule bounds them.
  t.field("currentIndex", &GenerationDataOverload::currentIndex)
      .field("overloadedIndex", &GenerationDataOverload::overloadedIndex);
}

// The base named here has to stay the class that the header derives from.
KESTRO_TYPE(Application, "Kestro.Application.Settings.Application", Kestro::Settings::Application::Application)

// Field order is the record's order; the asset and remote configuration name the same fields.
void Application::Reflect(Engine::TypeBuilder<Application>& t) {
  // A new member needs its own entry here, or reflection does not know it. Some fields have no
  // tuning rule, among them currentLevel, the camera positions and generationDataOverloads. To
  // limit one, add a row to the rule table with the key spelt exactly as here: a key that differs
  // is not found in the document and checks nothing.
  t.field("currentLevel", &Application::currentLevel)
      .field("characterSpeedZMax", &Application::characterSpeedZMax)
      .field("characterSpeedYMax", &Application::characterSpeedYMax)
      .field("characterGravity", &Application::characterGravity)
      .field("characterForwardAcceleration", &Application::characterForwardAcceleration)
      .field("characterStickChargeTimeMax", &Application::characterStickChargeTimeMax)
      .field("characterDoubleJumpForceY", &Application::characterDoubleJumpForceY)
      .field("characterDoubleJumpForceZ", &Application::characterDoubleJumpForceZ)
      .field("characterMaxSpeedModification", &Application::characterMaxSpeedModification)
      .field("characterSpeedModificationNormalizingFactor", &Application::characterSpeedModificationNormalizingFactor)
      .field("characterSlideAcceleration", &Application::characterSlideAcceleration)
      .field("characterBoostAcceleration", &Application::characterBoostAcceleration)
      .field("characterRingBoost", &Application::characterRingBoost)
      .field("characterMinSlopeToSlide", &Application::characterMinSlopeToSlide)
      .field("characterRespawnBackwardOffset", &Application::characterRespawnBackwardOffset)
      .field("characterGapDepthToDie", &Application::characterGapDepthToDie)
      .field("botColors", &Application::botColors)
      .field("botNames", &Application::botNames)
      .field("botSpeedModification", &Application::botSpeedModification)
      .field("playerColor", &Application::playerColor)
      .field("perfectParticleTime", &Application::perfectParticleTime)
      .field("levelMinDistance", &Application::levelMinDistance)
      .field("levelMaxDistance", &Application::levelMaxDistance)
      .field("levelDistanceStep", &Application::levelDistanceStep)
      .field("levelDistanceStepFactor", &Application::levelDistanceStepFactor)
      .field("levelsCount", &Application::levelsCount)
      .field("ringStartSpawnOffset", &Application::ringStartSpawnOffset)
      .field("blocksNumberWhereRingSpawned", &Application::blocksNumberWhereRingSpawned)
      .field("generationBlocksDistance", &Application::generationBlocksDistance)
      .field("cleaningBlocksDistance", &Application::cleaningBlocksDistance)
      .field("blocksMinCount", &Application::blocksMinCount)
      .field("blocksStepCount", &Application::blocksStepCount)
      .field("cameraMenuPosition", &Application::cameraMenuPosition)
      .field("cameraMenuRotation", &Application::cameraMenuRotation)
      .field("cameraGamePosition", &Application::cameraGamePosition)
      .field("cameraGamePerfectPosition", &Application::cameraGamePerfectPosition)
      .field("cameraGameRotation", &Application::cameraGameRotation)
      .field("cameraPositionDamping", &Application::cameraPositionDamping)
      .field("cameraRotationDamping", &Application::cameraRotationDamping)
      .field("cameraMenuFov", &Application::cameraMenuFov)
      .field("cameraGameFov", &Application::cameraGameFov)
      .field("cameraStoreFov", &Application::cameraStoreFov)
      .field("cameraGamePositionTransitionTime", &Application::cameraGamePositionTransitionTime)
      .field("cameraGameRotationTransitionTime", &Application::cameraGameRotationTransitionTime)
      .field("cameraGameFovTransitionTime", &Application::cameraGameFovTransitionTime)
      .field("placeToWinMin", &Application::placeToWinMin)
      .field("levelsWithKeysFrequencyMin", &Application::levelsWithKeysFrequencyMin)
      .field("levelsWithKeysFrequencyMax", &Application::levelsWithKeysFrequencyMax)
      .field("levelsPerLocation", &Application::levelsPerLocation)
      .field("levelsWithLuckyBoxFrequency", &Application::levelsWithLuckyBoxFrequency)
      .field("skinPercentsForPlace", &Application::skinPercentsForPlace)
      .field("chestBestRewardProbability", &Application::chestBestRewardProbability)
      .field("storeLightDirectional", &Application::storeLightDirectional)
      .field("storeLightSky", &Application::storeLightSky)
      .field("storeLightEquator", &Application::storeLightEquator)
      .field("generationDataOverloads", &Application::generationDataOverloads)
      .field("blocksIndent", &Application::blocksIndent)
      .field("isAllObstaclesDeadly", &Application::isAllObstaclesDeadly);
}

// Throws a DataError at the first value that breaks a rule and leaves the record unchanged either
// way. Single-field rules judge only what the document contains, so a field it omits is not
// refused for its zero default, even where the rule asks for a number above 0.
void Application::CheckFields(const Engine::IO::DataNode& root, const std::string& file) const {
  // The record goes along for the one rule that spans two fields. If it holds a
  // levelsWithKeysFrequencyMin of 4 and the document sets only the max, to 3, the document is
  // refused.
  Checks::CheckTuning(root, file, this);
}

}  // namespace Kestro::Application::Settings
