/*
 * Gathers the sound references into one plain data class, with no logic of its own, that
 * SoundManager reaches through settings(). The includes run one way: CharacterReference is defined
 * inside SoundManager and stored here by value, so its header must come first, while
 * SoundManager.h only forward-declares this class. Including this header from there would close a
 * cycle.
 */
#pragma once
// The game's sound settings asset ("settings.sound"): every sound the game plays, by the moment it
// plays (see SoundManager), the mixer group of the gameplay sounds and its volumes in decibels.
// Lists hold variants played one at random; a runner's sounds come in player and bot variants.
#include <vector>

#include "engine/audio/Fwd.h"
#include "framework/resources/audio/Reference.h"
#include "framework/resources/settings/application/Sound.h"
#include "game/audio/SoundManager.h"

namespace Kestro::Application::Settings {

class Sound : public Kestro::Settings::Application::Sound {
  KESTRO_REFLECTED(Sound)

 public:
  using Reference = Kestro::Audio::Reference;
  using References = std::vector<Kestro::Audio::Reference>;
  using CharacterReference = Managers::SoundManager::CharacterReference;

  // ContactSound returns a pointer to a member of type CharacterReference, so a sound chosen by
  // contact has to keep this type; a plain Reference could not be returned from it.
  CharacterReference characterStickGroundHit;
  CharacterReference characterStickObstacleHit;
  CharacterReference characterStickGloveHit;
  CharacterReference characterObstacleHit;
  CharacterReference characterGloveHit;
  CharacterReference characterBowlingPinHit;
  CharacterReference characterBoxHit;
  CharacterReference characterBombHit;
  CharacterReference characterStickBending;
  CharacterReference characterJump;
  CharacterReference characterFlip;
  CharacterReference characterTrampolineJump;
  CharacterReference characterStickSpawn;
  CharacterReference characterLanded;
  CharacterReference characterDoubleJump;
  CharacterReference characterDiedFromTesla;
  CharacterReference characterDiedFromLaser;
  CharacterReference characterDiedFromWeapon;
  CharacterReference characterBoosted;
  Reference playerCrownShown;
  Reference playerPerfectJump;
  // A single reference without a bot variant, because SoundManager exposes one footstep loop, the
  // player's.
  Reference footstepTexture;
  Reference playerKeyCollected;
  Reference keyFlewToPlayer;
  // A bare vector has no chooser of its own, unlike CharacterReference, so whoever picks from it
  // must handle an empty list.
  References playerCoinCollected;
  References playerRingCollected;
  Reference tapToStart;
  Reference showFinishScreen;
  Reference resultPanelAnimationStarted;
  Reference resultPanelAnimationFinished;
  Reference defaultButtonPointerDown;
  Reference defaultButtonPointerUp;
  Reference characterNameShowAnimationStarted;
  References characterRewardIncreaseCoinsTexture;
  Reference characterRewardDecrementCoinsTexture;
  Reference coinToCounterStarted;
  Reference coinToCounterFinished;
  Reference settingsOpened;
  Reference settingsClosed;
  Reference nestedInSettingsButtonClicked;
  Reference keyActivated;
  Reference buttonShaked;
  Reference itemUnlocked;
  Reference itemSelected;
  Reference itemRandomStep;
  Reference storeCharacterLanded;
  Reference storeOpen;
  Reference storeClosed;
  Reference storeCurrentClick;
  References chestStartedShowing;
  References chestShown;
  References chestOpening;
  Reference bestRewardReceived;
  Reference luckyBoxShow;
  Reference luckyBoxOpen;
  Reference luckyBoxSkinShown;
  Reference luckyBoxCoinsShown;
  References finishCoinsCounterTicks;
  Reference finishSkinProgress;
  Reference finishChestOpened;
  float finishSkinProgressPitchMin = 0.0f;
  float finishSkinProgressPitchMax = 0.0f;
  Reference plankPositiveReaction;
  Reference plankNegativeReaction;
  References plankBoardShown;
  Reference levelFinished;
  Reference helicopterFlyingTexture;
  Reference teslaTexture;
  Reference laserTexture;
  // One reference serves all saws: SoundManager looks up the playing loop by its saw node.
  Reference sawTexture;
  References cannonShot;
  References guillotineFall;
  References spikeShown;
  References spikeHidden;
  Engine::Audio::AudioMixerGroup* audioMixerGroup = nullptr;
  // Decibels are logarithmic: 0 leaves the level unchanged, and -20 gives a tenth of the
  // amplitude.
  float gameplayEnabledVolume = 0.0f;
  // Has to be far below the enabled volume for silence, since -80 is a ten-thousandth of the
  // amplitude. At the defaults both volumes are 0 and a fade changes nothing.
  float gameplayDisabledVolume = 0.0f;
  float gameplayVolumeFadeDuration = 0.0f;
};

}  // namespace Kestro::Application::Settings
