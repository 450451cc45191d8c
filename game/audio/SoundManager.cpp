/*
 * Turns game events into sounds. Initialize subscribes the handlers; those that start a sound read
 * its reference from the sound settings when the event comes and play it through the Sound facade,
 * allowing for no node in return. Footsteps and saw loops must be found again later, so their
 * nodes are kept in the runtime's manager state, and a binding on each node removes its record
 * once the node is gone. Separately, application start and state changes set or fade a mixer
 * parameter, the gameplay volume, under one tween id, so that a new change replaces the one in
 * progress.
 */
#include "game/audio/SoundManager.h"

#include <algorithm>
#include <array>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/audio/AudioMixer.h"
#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"
#include "framework/core/BootTable.h"
#include "framework/core/Runtime.h"
#include "framework/resources/settings/SettingsManager.h"
#include "framework/scene/TweensManager.h"
#include "framework/services/device/Sound.h"
#include "game/audio/SoundSettings.h"
#include "game/audio/detail/Runners.h"
#include "game/core/Events.h"
#include "game/flow/StatesManager.h"

namespace Kestro::Application::Managers {

using AudioNode = Kestro::Audio::Entities::Node;
using Kestro::Audio::Reference;
using SoundSettings = Settings::Sound;
using SoundFacade = Kestro::Services::Sound;
using SceneNode = Kestro::Entities::Node;
using Entities::Character;

KESTRO_TYPE(SoundManager::CharacterReference, "Kestro.Application.Managers.SoundManager.CharacterReference", void)
void SoundManager::CharacterReference::Reflect(Engine::TypeBuilder<CharacterReference>& t) {
  t.field("player", &CharacterReference::player).field("bot", &CharacterReference::bot);
}

namespace {

// The saw loops by their saw: a short list searched in place, with room kept, so that a saw shown
// during a race allocates nothing (a map would make a node for each).
using SawLoops = std::vector<std::pair<const SceneNode*, AudioNode*>>;

struct SoundManagerState {
  SoundManagerState() { sawTextures.reserve(16); }
  AudioNode* footstepTexture = nullptr;
  SawLoops sawTextures;
};

// Gives end() for a saw without a loop. Adding to the list or erasing from it can invalidate the
// iterator, so callers copy the node out before they stop it.
SawLoops::iterator FindSaw(SawLoops& saws, const SceneNode* saw) {
  return std::find_if(saws.begin(), saws.end(), [saw](const auto& entry) { return entry.first == saw; });
}

// Looked up through the current runtime on each call; the node bindings below ask again when they
// run instead of holding a reference.
SoundManagerState& Slot() { return Runtime::Current().ManagerState<SoundManagerState>(SoundManager::bootKey); }
SoundSettings& Config() { return SoundManager::settings(); }

const Reference* Pick(std::span<const Reference> list) {
  if (list.empty()) return nullptr;
  // The index is used unchecked, which relies on Range leaving out its upper bound: three entries
  // give 0, 1 or 2. The result points into the settings list and is not a copy.
  const int index = Runtime::Current().world().random().Range(0, static_cast<int>(list.size()));
  return &list[static_cast<std::size_t>(index)];
}

// ---- runner sounds ----------------------------------------------------------------------------

void PlayRunnerSound(const SoundManager::CharacterReference& pair, Character* character) {
  // A runner that is neither player nor bot, or an empty list, gives an empty Reference that is
  // still handed to Play. The sound is attached to the runner's node, when there is one, so that
  // it moves along.
  AudioNode* node = SoundFacade::Play(pair.GetRandomReference(character));
  if (!node || !character) return;
  if (SceneNode* runner = detail::RunnerNode(character)) node->SetParent(runner, false);
}

// With the settings field as a template argument each instance is a plain function that can be
// subscribed, and the field is read when the event fires, not at subscription.
template <SoundManager::CharacterReference SoundSettings::*Field>
void OnRunnerEvent(Character* character) {
  PlayRunnerSound(Config().*Field, character);
}

void OnContact(Character* character, Generation::ObstacleBase* obstacle, SoundManager::Contact contact) {
  // Contacts outside the race are silent. In it, the obstacle's class and the part that touched it
  // choose the settings field, then the runner's type chooses the player or bot list.
  if (StatesManager::currentState() != StatesManager::State::Game) return;
  const auto field = SoundManager::ContactSound(detail::ObstacleType(obstacle), contact);
  PlayRunnerSound(Config().*field, character);
}
void OnCharacterCollidedObstacle(Character* character, Generation::ObstacleBase* obstacle) {
  OnContact(character, obstacle, SoundManager::Contact::Body);
}
void OnCharacterStickCollidedObstacle(Character* character, Generation::ObstacleBase* obstacle) {
  OnContact(character, obstacle, SoundManager::Contact::Pole);
}

// ---- one-off sounds ---------------------------------------------------------------------------

template <Reference SoundSettings::*Field>
void PlayOne() {
  SoundFacade::Play(Config().*Field);
}
// For events whose argument has no bearing on the sound: T matches the event's parameter and the
// value is dropped.
template <Reference SoundSettings::*Field, class T>
void PlayOneWith(T) {
  SoundFacade::Play(Config().*Field);
}
template <SoundSettings::References SoundSettings::*Field>
void PlayAny() {
  if (const Reference* reference = Pick(Config().*Field)) SoundFacade::Play(*reference);
}
// Obstacle cues follow the obstacle that makes them.
template <SoundSettings::References SoundSettings::*Field>
void PlayAnyOn(SceneNode* parent) {
  const Reference* reference = Pick(Config().*Field);
  if (!reference) return;
  AudioNode* node = SoundFacade::Play(*reference);
  if (node && parent) node->SetParent(parent, false);
}

void OnPlayerPerfectSeriesChanged(std::int32_t count) {
  if (count != 0) SoundFacade::Play(Config().playerPerfectJump);  // the same sound however long the series
}

void OnCharacterRewardIncrementAnimation(float value) {
  // The pitch is the reciprocal of the value: 0.5 plays at 2, and 2 plays at 0.5.
  if (const Reference* reference = Pick(Config().characterRewardIncreaseCoinsTexture))
    SoundFacade::Play(*reference, 1.0f / value);
}
void OnCharacterRewardDecreaseCoins(float value) {
  SoundFacade::Play(Config().characterRewardDecrementCoinsTexture, 1.0f / value);
}

// The pitch falls from the top of the range to the bottom as the random pick runs.
void OnStoreItemRandomStep(float percentPassed) {
  const Reference& step = Config().itemRandomStep;
  // percentPassed is a fraction, not a number up to 100: with a range of 0.8 to 1.2, a value of
  // 0.25 gives 1.1.
  SoundFacade::Play(step, glm::mix(step.maxRandomPitch, step.minRandomPitch, percentPassed));
}

void OnLuckyBoxProgressChanged(float value) {
  const SoundSettings& s = Config();
  // The configured range is an offset on the reference's own pitch, and the sum replaces the pitch
  // Play set. With a range of 0 to 0.5 and a pitch of 1, half progress gives 1.25.
  AudioNode* node = SoundFacade::Play(s.finishSkinProgress);
  if (node)
    node->SetPitch(glm::mix(s.finishSkinProgressPitchMin, s.finishSkinProgressPitchMax, value) + s.finishSkinProgress.pitch);
}

// ---- obstacle loops ---------------------------------------------------------------------------

AudioNode* PlayLoopOn(const Reference& reference, SceneNode* parent) {
  AudioNode* node = SoundFacade::Play(reference, true);
  if (node && parent) node->SetParent(parent, false);  // it lives as long as its parent
  return node;
}

void OnHelicopterFlightStarted(float value, SceneNode* parent) {
  AudioNode* node = PlayLoopOn(Config().helicopterFlyingTexture, parent);
  // A value of 2 halves the pitch; zero or less keeps the pitch Play set and avoids the division.
  if (node && value > 0.0f) node->SetPitch(1.0f / value);
}
// The tesla and laser loops are not recorded, so no handler here stops them; they end with their
// parent.
void OnTeslaCreated(SceneNode* parent) { PlayLoopOn(Config().teslaTexture, parent); }
void OnLaserCreated(SceneNode* parent) { PlayLoopOn(Config().laserTexture, parent); }

void OnSawShown(SceneNode* parent, float time) {
  SoundManagerState& s = Slot();
  // One loop per saw: a repeated show event finds the record and changes nothing.
  if (FindSaw(s.sawTextures, parent) != s.sawTextures.end()) return;
  const Reference& saw = Config().sawTexture;
  AudioNode* node = SoundFacade::Play(saw, true);
  if (!node) return;
  // The loop is silenced before its fade-in starts, so it rises from zero to the reference's
  // volume over the given time instead of starting at full level.
  node->SetVolume(0.0f);
  node->Sequence({node->Volume(time, saw.volume)});
  if (parent) node->SetParent(parent, false);
  s.sawTextures.emplace_back(parent, node);
  // However the loop goes (faded out, its saw returned to the pool, sound switched off), its
  // record goes with it, so no saw keeps a loop that is no longer its own.
  node->Bind([parent, node](AudioNode* bound) {
    // The binding is also called with the live node; only the null call, made when the node goes,
    // has to remove the record.
    if (bound) return;
    auto& saws = Slot().sawTextures;
    // The node is compared as well as the saw, so that the late end of an old loop cannot remove
    // the record of a newer loop on the same saw.
    if (auto it = FindSaw(saws, parent); it != saws.end() && it->second == node) saws.erase(it);
  });
}

void OnSawHidden(SceneNode* parent, float time) {
  SoundManagerState& s = Slot();
  const auto it = FindSaw(s.sawTextures, parent);
  if (it == s.sawTextures.end()) return;
  AudioNode* node = it->second;
  // The record stays during the fade. When the fade ends, Stop runs the binding, which erases it;
  // until then OnSawDestroyed and OnFinishState can still find the loop and cut it off at once.
  node->Sequence({node->Volume(time, 0.0f), node->Finish([node] { node->Stop(); })});
}

void OnSawDestroyed(SceneNode* parent) {
  SoundManagerState& s = Slot();
  const auto it = FindSaw(s.sawTextures, parent);
  if (it == s.sawTextures.end()) return;
  // The node is copied and the record erased before Stop. In the other order the binding would
  // erase the record first and leave the iterator invalid; this way it finds nothing to do.
  AudioNode* node = it->second;
  s.sawTextures.erase(it);
  node->Stop();  // its fade, if any, goes with it
}

void OnFinishState() {
  // Taken out first: stopping a loop runs its binding, which edits the list. Its room comes back
  // for the next race.
  SawLoops saws;
  saws.swap(Slot().sawTextures);
  // The bindings run by these stops search the state's list, which is now empty, so the list being
  // looped over does not change.
  for (auto& [saw, node] : saws) node->Stop();
  saws.clear();
  // Clearing keeps the vector's capacity. It is swapped back only while the state's list is still
  // empty, so a saw recorded in the meantime would not be lost.
  if (Slot().sawTextures.empty()) Slot().sawTextures.swap(saws);
}

// ---- footsteps --------------------------------------------------------------------------------

void OnPlayerRunStateStarted() {
  SoundManagerState& s = Slot();
  // A loop from the previous run, perhaps still fading out, is ended before the new one starts, so
  // two never overlap. Its binding clears the field, which is then set again below.
  if (s.footstepTexture) s.footstepTexture->Stop();
  AudioNode* node = SoundFacade::Play(Config().footstepTexture, true);
  s.footstepTexture = node;
  if (node)
    node->Bind([node](AudioNode* bound) {
      // The comparison keeps the end of an older loop from clearing the field once a newer loop is
      // stored there.
      if (!bound && Slot().footstepTexture == node) Slot().footstepTexture = nullptr;
    });
}

void OnPlayerRunStateFinished() {
  AudioNode* node = Slot().footstepTexture;
  if (!node) return;
  // Running tweens are stopped first, so that nothing else drives the volume during the 0.1 s
  // fade. The field is left alone here: the final Stop clears it through the binding.
  node->StopTweens(false, false);
  node->Sequence({node->Volume(0.1f, 0.0f), node->Finish([node] { node->Stop(); })});
}

void OnGameSpeedChanged(float speed) {
  AudioNode* node = Slot().footstepTexture;
  if (!node) return;
  // A speed of exactly zero pauses the loop and keeps its node; other speeds resume it, even when
  // it was not paused, and leave its pitch unchanged.
  if (speed == 0.0f) node->Pause();
  else node->Resume();
}

// ---- gameplay volume --------------------------------------------------------------------------

void SetGameplayVolume(float target, bool animation) {
  Engine::World& world = Runtime::Current().world();
  auto& tweens = Kestro::Managers::TweensManager::Library(world);
  // This comes before both branches: an earlier fade left running would go on writing the
  // parameter, and a waiting delayed call could overwrite the new value.
  tweens.KillById(SoundManager::gameplayVolumeTweenId);
  const auto mixer = [] {
    auto* group = Config().audioMixerGroup;
    return group ? group->audioMixer() : nullptr;
  };
  if (!animation) {
    // The value is not written at once but by a delayed call of zero seconds. It carries the
    // shared id too, so a change that comes before it runs cancels it. The mixer is looked up when
    // the call runs, and without one nothing happens.
    tweens
        .DelayedCall(0.0f,
                     [mixer, target] {
                       if (auto* m = mixer()) m->SetFloat(SoundManager::gameplayVolumeKey, target);
                     }, true)
        .SetId(SoundManager::gameplayVolumeTweenId);
    return;
  }
  Engine::Audio::AudioMixer* m = mixer();
  if (!m) return;
  // The fade starts from the mixer's current value, so one cut short goes on without a jump: with
  // volumes of -80 and 0, a rise interrupted at -30 falls from -30. Starting out as target makes
  // the fade flat if GetFloat writes nothing.
  float from = target;
  m->GetFloat(SoundManager::gameplayVolumeKey, from);
  tweens
      .Float(from, target, Config().gameplayVolumeFadeDuration,
             [m](float value) { m->SetFloat(SoundManager::gameplayVolumeKey, value); })
      .SetIgnoreTimeScale(true)
      .SetId(SoundManager::gameplayVolumeTweenId);
}

void OnApplicationStarted() { SoundManager::DisableGameplayVolume(false); }

void OnStateChanged() {
  using State = StatesManager::State;
  // The race raises the volume; the states around it lower it, and states not listed leave it as
  // it is. Moving between two lowering states starts a new fade to the same target from the value
  // reached so far.
  switch (StatesManager::currentState()) {
    case State::Game: SoundManager::EnableGameplayVolume(true); break;
    case State::Finish:
    case State::Store:
    case State::PreFinish: SoundManager::DisableGameplayVolume(true); break;
    case State::Menu:
      // From the loading screen the volume stays as the start left it: down, without a fade.
      if (StatesManager::previousState() != State::Preload) SoundManager::DisableGameplayVolume(true);
      break;
    default: break;
  }
}

// The contact table: the first row whose class the obstacle is wins.
struct ContactRow {
  std::string_view className;
  SoundManager::CharacterReferenceField body;
  SoundManager::CharacterReferenceField pole;  // none: the pole falls through to the rows below
};
// Names are compared whole, so "Box" does not match a BoxingGlove. Order matters when an
// obstacle's chain of base classes holds more than one of these names: the earlier row wins, even
// if its class is the more distant base.
const std::array<ContactRow, 5> kContactRows{{
    {"Trampoline", &SoundSettings::characterTrampolineJump, nullptr},
    {"BoxingGlove", &SoundSettings::characterGloveHit, &SoundSettings::characterStickGloveHit},
    {"Box", &SoundSettings::characterBoxHit, &SoundSettings::characterBoxHit},
    {"BowlingPin", &SoundSettings::characterBowlingPinHit, &SoundSettings::characterBowlingPinHit},
    {"Bomb", &SoundSettings::characterBombHit, &SoundSettings::characterBombHit},
}};

// Climbs from the obstacle's own class through its bases, so a class derived from Box counts as a
// Box. A null type matches nothing and leads to the general hit sound.
bool IsA(const Engine::TypeInfo* type, std::string_view className) {
  for (; type; type = type->base)
    if (type->shortName == className) return true;
  return false;
}

}  // namespace

// ---- SoundManager ---------------------------------------------------------------------------

Reference SoundManager::CharacterReference::GetRandomReference(Runner runner) const {
  // A runner of another kind gets an empty Reference, as an empty list does. The picked one is
  // returned as a copy, so the caller does not depend on the list.
  const std::vector<Reference>* list = runner == Runner::Player ? &player : runner == Runner::Bot ? &bot : nullptr;
  if (!list) return Reference{};
  const Reference* picked = Pick(*list);
  return picked ? *picked : Reference{};
}

Reference SoundManager::CharacterReference::GetRandomReference(const Character* character) const {
  return GetRandomReference(RunnerOf(character));
}

SoundManager::Runner SoundManager::RunnerOf(const Character* character) {
  return RunnerOf(detail::RunnerType(character));
}

SoundManager::CharacterReferenceField SoundManager::ContactSound(const Engine::TypeInfo* obstacleType, Contact contact) {
  for (const ContactRow& row : kContactRows) {
    // A body on a Trampoline gets characterTrampolineJump. A pole finds no field in that row, goes
    // on through the others and, if no base class matches there, ends at
    // characterStickObstacleHit.
    const CharacterReferenceField field = contact == Contact::Body ? row.body : row.pole;
    if (field && IsA(obstacleType, row.className)) return field;
  }
  return contact == Contact::Body ? &SoundSettings::characterObstacleHit : &SoundSettings::characterStickObstacleHit;
}

SoundSettings& SoundManager::settings() { return Kestro::Managers::SettingsManager::GetSettings<SoundSettings>(); }

AudioNode* SoundManager::footstepTexture() { return Slot().footstepTexture; }
// Saws that are fading out after OnSawHidden still count, since their records last until the loop
// stops.
std::size_t SoundManager::sawTexturesCount() { return Slot().sawTextures.size(); }
AudioNode* SoundManager::sawTexture(const SceneNode* saw) {
  auto& saws = Slot().sawTextures;
  const auto it = FindSaw(saws, saw);
  return it == saws.end() ? nullptr : it->second;
}

void SoundManager::EnableGameplayVolume(bool animation) { SetGameplayVolume(Config().gameplayEnabledVolume, animation); }
void SoundManager::DisableGameplayVolume(bool animation) { SetGameplayVolume(Config().gameplayDisabledVolume, animation); }

void SoundManager::Initialize() {
  (void)Slot();
  using S = SoundSettings;
  // Runner sounds.
  Events::CharacterStickGroundHit() += Subscriber(&OnRunnerEvent<&S::characterStickGroundHit>);
  Events::CharacterStickBendStarted() += Subscriber(&OnRunnerEvent<&S::characterStickBending>);
  Events::CharacterJumped() += Subscriber(&OnRunnerEvent<&S::characterJump>);
  Events::CharacterFlipped() += Subscriber(&OnRunnerEvent<&S::characterFlip>);
  Events::CharacterStickSpawned() += Subscriber(&OnRunnerEvent<&S::characterStickSpawn>);
  Events::CharacterLanded() += Subscriber(&OnRunnerEvent<&S::characterLanded>);
  Events::CharacterDiedFromTesla() += Subscriber(&OnRunnerEvent<&S::characterDiedFromTesla>);
  Events::CharacterDiedFromLaser() += Subscriber(&OnRunnerEvent<&S::characterDiedFromLaser>);
  Events::CharacterDiedFromWeapon() += Subscriber(&OnRunnerEvent<&S::characterDiedFromWeapon>);
  Events::CharacterBoosted() += Subscriber(&OnRunnerEvent<&S::characterBoosted>);
  Events::CharacterCollidedObstacle() += Subscriber(&OnCharacterCollidedObstacle);
  Events::CharacterStickCollidedObstacle() += Subscriber(&OnCharacterStickCollidedObstacle);
  // The player, pick-ups and the race.
  Events::PlayerCrownShown() += Subscriber(&PlayOne<&S::playerCrownShown>);
  Events::PlayerPerfectSeriesChanged() += Subscriber(&OnPlayerPerfectSeriesChanged);
  Events::PlayerKeyCollected() += Subscriber(&PlayOne<&S::playerKeyCollected>);
  Events::KeyFlewToPlayer() += Subscriber(&PlayOne<&S::keyFlewToPlayer>);
  Events::PlayerCoinCollected() += Subscriber(&PlayAny<&S::playerCoinCollected>);
  Events::RingCollected() += Subscriber(&PlayAny<&S::playerRingCollected>);
  Events::GameState() += Subscriber(&PlayOne<&S::tapToStart>);
  Events::PlayerRunStateStarted() += Subscriber(&OnPlayerRunStateStarted);
  Events::PlayerRunStateFinished() += Subscriber(&OnPlayerRunStateFinished);
  Events::GameSpeedChanged() += Subscriber(&OnGameSpeedChanged);
  // Screens, buttons and counters.
  Events::FinishScreenAnimationStarted() += Subscriber(&PlayOne<&S::showFinishScreen>);
  Events::PanelInfoShowAnimationStarted() += Subscriber(&PlayOne<&S::resultPanelAnimationStarted>);
  Events::PanelInfoShowAnimationFinished() += Subscriber(&PlayOne<&S::resultPanelAnimationFinished>);
  Events::DefaultButtonPointerDown() += Subscriber(&PlayOne<&S::defaultButtonPointerDown>);
  Events::DefaultButtonPointerUp() += Subscriber(&PlayOne<&S::defaultButtonPointerUp>);
  Events::CharacterNameShowAnimationStarted() += Subscriber(&PlayOne<&S::characterNameShowAnimationStarted>);
  Events::CharacterRewardIncrementAnimation() += Subscriber(&OnCharacterRewardIncrementAnimation);
  Events::CharacterRewardDecreaseCoins() += Subscriber(&OnCharacterRewardDecreaseCoins);
  Events::CoinToCounterStart() += Subscriber(&PlayOne<&S::coinToCounterStarted>);
  Events::CoinToCounterFinish() += Subscriber(&PlayOne<&S::coinToCounterFinished>);
  Events::SettingPanelOpened() += Subscriber(&PlayOne<&S::settingsOpened>);
  Events::SettingPanelClosed() += Subscriber(&PlayOne<&S::settingsClosed>);
  Events::NestedInSettingsButtonClicked() += Subscriber(&PlayOne<&S::nestedInSettingsButtonClicked>);
  Events::KeyActivated() += Subscriber(&PlayOne<&S::keyActivated>);
  Events::ButtonShaked() += Subscriber(&PlayOne<&S::buttonShaked>);
  // The store.
  Events::StoreItemUnlocked() += Subscriber(&PlayOne<&S::itemUnlocked>);
  Events::StoreItemSelected() += Subscriber(&PlayOneWith<&S::itemSelected, ItemCell*>);
  Events::StoreItemRandomStep() += Subscriber(&OnStoreItemRandomStep);
  Events::StoreCharacterLanded() += Subscriber(&PlayOne<&S::storeCharacterLanded>);
  Events::StoreState() += Subscriber(&PlayOne<&S::storeOpen>);
  Events::StoreClosed() += Subscriber(&PlayOne<&S::storeClosed>);
  Events::StoreSelectedItemClick() += Subscriber(&PlayOne<&S::storeCurrentClick>);
  // Chests, the lucky box and the finish.
  Events::ChestShowStarted() += Subscriber(&PlayAny<&S::chestStartedShowing>);
  Events::ChestShown() += Subscriber(&PlayAny<&S::chestShown>);
  Events::ChestOpened() += Subscriber(&PlayAny<&S::chestOpening>);
  Events::ChestBestRewardOpened() += Subscriber(&PlayOne<&S::bestRewardReceived>);
  Events::LuckyBoxShown() += Subscriber(&PlayOne<&S::luckyBoxShow>);
  Events::LuckyBoxOpened() += Subscriber(&PlayOne<&S::luckyBoxOpen>);
  Events::LuckyBoxSkinShown() += Subscriber(&PlayOne<&S::luckyBoxSkinShown>);
  Events::LuckyBoxCoinsShown() += Subscriber(&PlayOne<&S::luckyBoxCoinsShown>);
  Events::FinishCoinsIncremented() += Subscriber(&PlayAny<&S::finishCoinsCounterTicks>);
  Events::LuckyBoxProgressChanged() += Subscriber(&OnLuckyBoxProgressChanged);
  Events::LevelFinished() += Subscriber(&PlayOneWith<&S::levelFinished, std::int32_t>);
  // The track.
  Events::PlankPositiveReaction() += Subscriber(&PlayOne<&S::plankPositiveReaction>);
  Events::PlankNegativeReaction() += Subscriber(&PlayOne<&S::plankNegativeReaction>);
  Events::PlankBoardShown() += Subscriber(&PlayAny<&S::plankBoardShown>);
  Events::HelicopterFlightStarted() += Subscriber(&OnHelicopterFlightStarted);
  Events::TeslaCreated() += Subscriber(&OnTeslaCreated);
  Events::LaserCreated() += Subscriber(&OnLaserCreated);
  Events::SawShown() += Subscriber(&OnSawShown);
  Events::SawHidden() += Subscriber(&OnSawHidden);
  Events::SawDestroyed() += Subscriber(&OnSawDestroyed);
  Events::CannonFired() += Subscriber(&PlayAnyOn<&S::cannonShot>);
  Events::GuillotineFallen() += Subscriber(&PlayAnyOn<&S::guillotineFall>);
  Events::SpikeShown() += Subscriber(&PlayAnyOn<&S::spikeShown>);
  Events::SpikeHidden() += Subscriber(&PlayAnyOn<&S::spikeHidden>);
  // The gameplay volume.
  Events::FinishState() += Subscriber(&OnFinishState);
  // The volume handler reads the new state from StatesManager, whereas sounds of a single state,
  // such as tapToStart and storeOpen, are subscribed to that state's own event.
  Events::StateChanged() += Subscriber(&OnStateChanged);
  Kestro::Events::ApplicationStarted() += Subscriber(&OnApplicationStarted);
}

}  // namespace Kestro::Application::Managers

// bootKey names both this initialiser and the state that Slot looks up, so changing it affects
// both.
KESTRO_CLASS_INITIALISER(Kestro::Application::Managers::SoundManager::bootKey,
                         &Kestro::Application::Managers::SoundManager::Initialize)
