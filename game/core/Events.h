/*
 * One macro list drives the code here: KESTRO_GAME_EVENTS applies the macro it is given to every
 * entry, and each use turns the same table into different code. GameEvents expands it into pointer
 * fields, its Declare into registry calls, and Events into accessors that point at the matching
 * fields. A call such as Events::CurrencyChanged() goes from the constant accessor to
 * CurrentGameEvents(), reads the field there and returns the event behind it. The fields must be
 * filled before the first such call, or the accessor reports the event as missing.
 */
#pragma once
// The game's events, in declaration order, registered after the framework's. Each entry is
// (name, event type); the registry creates one event per entry, named after it.
//
//   Events::CharacterJumped() += Subscriber(this, &Pole::OnCharacterJumped);
//   Events::CurrencyChanged().Call(+150);
//
// Each `Events::Name` is a constant accessor returning the event of the running runtime; the
// framework's events are reached through the same class (`Events::PostReset()`).
#include <cstdint>

#include "framework/core/Event.h"
#include "framework/core/EventList.h"
#include "framework/core/Events.h"
#include "game/core/Fwd.h"
#include "game/core/EventPayloads.h"

namespace Kestro::Application::Payload {
// Short names for the payload classes, so the list below reads as a table.
using Character = Application::Entities::Character;
using ObstacleBase = Application::Generation::ObstacleBase;
using Node = Kestro::Entities::Node;
using ItemCell = Application::Managers::ItemCell;
using Callback = Application::Callback;
}  // namespace Kestro::Application::Payload

// Expanded inside namespace Kestro::Application.
#define KESTRO_GAME_EVENTS(X) \
  X(CharacterCreated, Event<Payload::Character*>)                                       \
  X(CharacterDestroyed, Event<Payload::Character*>)                                     \
  X(CharacterStickGroundHit, Event<Payload::Character*>)                                \
  X(CharacterStickBendStarted, Event<Payload::Character*>)                              \
  X(CharacterJumped, Event<Payload::Character*>)                                        \
  X(CharacterFlipped, Event<Payload::Character*>)                                       \
  X(CharacterStickSpawned, Event<Payload::Character*>)                                  \
  X(CharacterLanded, Event<Payload::Character*>)                                        \
  X(CharacterHit, Event<Payload::Character*>)                                           \
  X(CharacterDied, Event<Payload::Character*>)                                          \
  X(CharacterDiedFromGap, Event<Payload::Character*>)                                   \
  X(CharacterDiedFromWeapon, Event<Payload::Character*>)                                \
  X(CharacterDiedFromTesla, Event<Payload::Character*>)                                 \
  X(CharacterDiedFromLaser, Event<Payload::Character*>)                                 \
  X(CharacterWarped, Event<Payload::Character*>)                                        \
  X(CharacterBoosted, Event<Payload::Character*>)                                       \
  X(CharacterCollidedObstacle, Event<Payload::Character*, Payload::ObstacleBase*>)      \
  X(CharacterStickCollidedObstacle, Event<Payload::Character*, Payload::ObstacleBase*>) \
  X(ChestShowStarted, Event<>)                                                          \
  X(ChestShown, Event<>)                                                                \
  X(ChestOpened, Event<>)                                                               \
  X(ChestTokensCountChanged, Event<>)                                                   \
  X(ChestBestRewardOpened, Event<>)                                                     \
  X(ChestClickWhenZeroKeys, Event<>)                                                    \
  X(PointerDown, Event<>)                                                               \
  X(PointerUp, Event<>)                                                                 \
  X(PointerMove, Event<>)                                                               \
  X(EscapeButtonClicked, Event<>)                                                       \
  X(LockControlRequest, Event<>)                                                        \
  X(UnlockControlRequest, Event<>)                                                      \
  X(ScoreChanged, Event<>)                                                              \
  X(CurrencyChanged, Event<std::int32_t>)                                               \
  X(CoinToCounterStart, Event<>)                                                        \
  X(CoinToCounterFinish, Event<>)                                                       \
  X(KeyToCounterStart, Event<>)                                                         \
  X(KeyToCounterFinish, Event<>)                                                        \
  X(CoinsParticleNodeRequest, Event<Payload::Node*, Payload::Callback>)                 \
  X(KeyParticleNodeRequest, Event<Payload::Node*, Payload::Callback>)                   \
  X(HelicopterFlightStarted, Event<float, Payload::Node*>)                              \
  X(GameShowed, Event<>)                                                                \
  X(GameHidden, Event<>)                                                                \
  X(GameSpeedChanged, Event<float>)                                                     \
  X(LevelRestarted, Event<>)                                                            \
  X(LocationChanged, Event<std::int32_t>)                                               \
  X(LuckyBoxCollected, Event<>)                                                         \
  X(LuckyBoxRejected, Event<>)                                                          \
  X(LuckyBoxSkinAvailable, Event<>)                                                     \
  X(LuckyBoxSkinCollected, Event<>)                                                     \
  X(LuckyBoxSkinRejected, Event<>)                                                      \
  X(LuckyBoxStarCollected, Event<>)                                                     \
  X(LuckyBoxProgressUpdated, Event<>)                                                   \
  X(LuckyBoxShown, Event<>)                                                             \
  X(LuckyBoxOpened, Event<>)                                                            \
  X(LuckyBoxSkinShown, Event<>)                                                         \
  X(LuckyBoxCoinsShown, Event<>)                                                        \
  X(LuckyBoxPercentsChanged, Event<>)                                                   \
  X(LuckyBoxProgressChanged, Event<float>)                                              \
  X(TeslaCreated, Event<Payload::Node*>)                                                \
  X(LaserCreated, Event<Payload::Node*>)                                                \
  X(CannonFired, Event<Payload::Node*>)                                                 \
  X(GuillotineFallen, Event<Payload::Node*>)                                            \
  X(SpikeShown, Event<Payload::Node*>)                                                  \
  X(SpikeHidden, Event<Payload::Node*>)                                                 \
  X(SawDestroyed, Event<Payload::Node*>)                                                \
  X(SawShown, Event<Payload::Node*, float>)                                             \
  X(SawHidden, Event<Payload::Node*, float>)                                            \
  X(PlankNegativeReaction, Event<>)                                                     \
  X(PlankPositiveReaction, Event<>)                                                     \
  X(PlankBoardShown, Event<>)                                                           \
  X(PlayerCrownShown, Event<>)                                                          \
  X(PlayerRunStateStarted, Event<>)                                                     \
  X(PlayerRunStateFinished, Event<>)                                                    \
  X(PlayerJumped, Event<>)                                                              \
  X(PlayerLanded, Event<>)                                                              \
  X(PlayerKeyCollected, Event<>)                                                        \
  X(PlayerCoinCollected, Event<>)                                                       \
  X(KeyFlewToPlayer, Event<>)                                                           \
  X(PlayerCollidedObstacle, Event<Payload::ObstacleBase*>)                              \
  X(PlayerStickCollidedObstacle, Event<Payload::ObstacleBase*>)                         \
  X(PlayerVaulted, Event<bool>)                                                         \
  X(PlayerPerfectModeEnabled, Event<>)                                                  \
  X(PlayerPerfectModeDisabled, Event<>)                                                 \
  X(PlayerPerfectSeriesChanged, Event<std::int32_t>)                                    \
  X(ChestsPopupShowRequest, Event<>)                                                    \
  X(LuckyBoxPopupShowRequest, Event<>)                                                  \
  X(ChestsPopupShown, Event<>)                                                          \
  X(ChestsPopupHidden, Event<>)                                                         \
  X(LuckyBoxPopupShown, Event<>)                                                        \
  X(LuckyBoxPopupHidden, Event<>)                                                       \
  X(QuitPopupShown, Event<>)                                                            \
  X(QuitPopupHidden, Event<>)                                                           \
  X(RateAccepted, Event<std::int32_t>)                                                  \
  X(RateCancelled, Event<>)                                                             \
  X(RingCollected, Event<>)                                                             \
  X(RingFinishedFlight, Event<>)                                                        \
  X(MenuState, Event<>)                                                                 \
  X(GameState, Event<>)                                                                 \
  X(FinishState, Event<>)                                                               \
  X(PreloadState, Event<>)                                                              \
  X(RateState, Event<>)                                                                 \
  X(TutorialState, Event<>)                                                             \
  X(StoreState, Event<>)                                                                \
  X(PreFinishState, Event<>)                                                            \
  X(StateChanged, Event<>)                                                              \
  X(StoreItemSelected, Event<Payload::ItemCell*>)                                       \
  X(StoreItemUpdated, Event<Payload::ItemCell*>)                                        \
  X(StoreSelectedItemClick, Event<>)                                                    \
  X(StoreItemRandomStep, Event<float>)                                                  \
  X(StoreItemUnlocked, Event<>)                                                         \
  X(StoreCharacterLanded, Event<>)                                                      \
  X(StoreClosed, Event<>)                                                               \
  X(TutorialShowed, Event<>)                                                            \
  X(TutorialTriggerEnter, Event<>)                                                      \
  X(TutorialInterrupted, Event<>)                                                       \
  X(TutorialReleaseStep, Event<>)                                                       \
  X(TutorialPlayerStartVault, Event<>)                                                  \
  X(TutorialPlayerVaulting, Event<>)                                                    \
  X(TutorialPlayerThrowStick, Event<>)                                                  \
  X(TutorialActivateNextStepRequest, Event<>)                                           \
  X(CoinCounterIncremented, Event<>)                                                    \
  X(FinishCoinsIncremented, Event<>)                                                    \
  X(DefaultButtonPointerDown, Event<>)                                                  \
  X(DefaultButtonPointerUp, Event<>)                                                    \
  X(PanelInfoShowAnimationStarted, Event<>)                                             \
  X(PanelInfoShowAnimationFinished, Event<>)                                            \
  X(CharacterNameShowAnimationStarted, Event<>)                                         \
  X(CharacterRewardIncrementAnimation, Event<float>)                                    \
  X(CharacterRewardDecreaseCoins, Event<float>)                                         \
  X(SettingPanelOpened, Event<>)                                                        \
  X(SettingPanelClosed, Event<>)                                                        \
  X(NestedInSettingsButtonClicked, Event<>)                                             \
  X(FinishScreenAnimationStarted, Event<>)                                              \
  X(FinishParticlesStarted, Event<>)                                                    \
  X(FinishPlaceTextAnimationFinished, Event<>)                                          \
  X(KeyActivated, Event<>)                                                              \
  X(FinishCoinPulsed, Event<>)                                                          \
  X(ButtonShaked, Event<>)                                                              \
  X(StoreButtonPulsed, Event<>)                                                         \
  X(StarsProgressAnimationStarted, Event<float>)                                        \
  X(SkinUnlockProgressAnimationFinished, Event<>)                                       \
  X(RingParticlePlayRequest, Event<>)                                                   \
  X(RingParticleStopRequest, Event<>)                                                   \
  X(StarFlightStarted, Event<std::int32_t>)                                             \
  X(StarShaked, Event<>)

namespace Kestro::Application {

// The game's declaring list: one field per event, filled by the registry.
struct GameEvents final : EventList {
// The type arrives as __VA_ARGS__ because the preprocessor does not treat angle brackets as
// grouping: in X(SawShown, Event<Payload::Node*, float>) the comma splits the type into two macro
// arguments, and __VA_ARGS__ puts them back together with the comma between them. The entry
// becomes the field Event<Payload::Node*, float>* SawShown = nullptr. A macro with a single type
// parameter would work for Event<> but not for entries with two payload types. Null means that the
// event has not been declared yet, which the accessor tests for.
#define KESTRO_DETAIL_GAME_EVENT_FIELD(Name, ...) __VA_ARGS__* Name = nullptr;
  // The fields come out in list order, the same order in which Declare passes them to the
  // registry. The helper macro is undefined straight afterwards so that it does not leak into
  // files that include this header.
  KESTRO_GAME_EVENTS(KESTRO_DETAIL_GAME_EVENT_FIELD)
#undef KESTRO_DETAIL_GAME_EVENT_FIELD

  static constexpr int count = 144;

  // This is the name Events is given in KESTRO_TYPE, not a name for GameEvents, since Events is
  // the class whose accessors callers use. Declare passes it along with every event, so this
  // string and the one in KESTRO_TYPE have to change together to keep naming the same class.
  const char* DeclaringClass() const override { return "Kestro.Application.Events"; }
  // Makes one registry call per entry by expanding the list, so a new entry needs no edit in the
  // body. It does need count raised by one: a compile-time check adds up the entries, and a 145th
  // entry with count left at 144 stops the build. Inserting an entry in the middle of the list
  // also moves the registry calls of all later entries back by one place.
  void Declare(EventRegistry& registry) override;
};

// The game events of the running runtime; an error when its registry has no game list.
GameEvents& CurrentGameEvents();

// Turns a call on a constant into a lookup in the current runtime. It stores only a member pointer
// and a name, both known at compile time, so one constexpr object works with whichever runtime is
// current: the event is fetched afresh on each call and nothing is cached. For example,
// Events::ScoreChanged is an object of this type, and Events::ScoreChanged() runs operator(),
// which returns an Event<>&. E is the whole event type, such as Event<float>, not the payload
// type. There is no constructor, so the braces in Events must follow the order of the two fields.
template <class E>
struct GameEventAccessor {
  // Says which field to read, not where an object is, so it has to be applied to a GameEvents and
  // stays the same whichever list that is. The event type is part of its type, so the compiler
  // rejects an accessor for Event<float> bound to an Event<> field.
  E* GameEvents::*field;
  // Read only when the field is null, to tell ThrowMissingEvent which event was meant; the lookup
  // itself compares no names. Events fills it with a string literal, which lives as long as the
  // program, so nothing has to own or copy the text.
  const char* name;
  E& operator()() const {
    // There are two separate ways to fail. When the registry has no GameEvents list,
    // CurrentGameEvents() throws before any field is read; when the list exists but this field was
    // not filled, the read succeeds and gives null, which the next line handles.
    E* event = CurrentGameEvents().*field;
    // Reports an event used before its declaration by name instead of letting a null pointer
    // through. Control must not come back from this call, because the return below dereferences
    // the pointer without another test.
    if (!event) ThrowMissingEvent(name);
    return *event;
  }
};

// Adds the game's accessors to the inherited ones and holds no event itself; the events are
// reached through the GameEvents list. As it shares its short name with its base, plain Events
// inside namespace Kestro::Application means this class, and the base has to be written
// Kestro::Events. A game entry named like a framework accessor would hide that accessor here
// without a compile error, so new names must differ from the framework's. The class has to follow
// GameEvents, whose members its initialisers name.
class Events : public Kestro::Events {
  KESTRO_REFLECTED(Events)

 public:
// The CurrencyChanged entry becomes GameEventAccessor<Event<std::int32_t>>
// CurrencyChanged{&GameEvents::CurrencyChanged, "CurrencyChanged"}. Member pointer, text and
// accessor name all come from the one Name, so they cannot drift apart. A type with a comma inside
// is rebuilt from __VA_ARGS__ as in the field macro, and the template then sees
// Event<Payload::Node*, float> as a single argument.
#define KESTRO_DETAIL_GAME_EVENT_ACCESSOR(Name, ...) \
  static constexpr GameEventAccessor<__VA_ARGS__> Name{&GameEvents::Name, #Name};
  KESTRO_GAME_EVENTS(KESTRO_DETAIL_GAME_EVENT_ACCESSOR)
#undef KESTRO_DETAIL_GAME_EVENT_ACCESSOR
};

}  // namespace Kestro::Application
