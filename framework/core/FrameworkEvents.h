/*
 * Keeps the framework's events in a single macro table and expands it into the fields of the
 * framework's declaring list. The same table is expanded again for the Declare calls in
 * EventRegistry.cpp and for the accessors in the Events class, so one new entry yields a field, a
 * registered event and an accessor together. The fields stay null until a registry runs Declare on
 * the list.
 */
#pragma once
// The framework's application events, in declaration order. Each entry is (name, event type...); the
// registry creates one event per entry, named after it.
#include <string>

#include "engine/core/Fwd.h"
#include "framework/core/Event.h"
#include "framework/core/EventList.h"
#include "framework/core/ItemData.h"

// X is a macro taking a name and a variadic rest. The rest has to be variadic because the
// preprocessor splits at the comma inside a template argument list: LevelFailed arrives as
// "Event<std::int32_t" and "std::int32_t>", and __VA_ARGS__ joins them again. Table order is
// creation order in the registry, not the order of raising: PostReset stands before PreReset here,
// yet RequestReset raises PreReset first. A name is also the text key for Find, and it must not
// recur in another declaring list. Each row but the last needs its trailing backslash, and a //
// comment inside the table would swallow the following rows.
#define KESTRO_FRAMEWORK_EVENTS(X)                       \
  X(AdEnabled, Event<>)                                  \
  X(AdDisabled, Event<>)                                 \
  X(ApplicationLoaded, Event<>)                          \
  X(ApplicationStarted, Event<>)                         \
  X(ApplicationFinished, Event<>)                        \
  X(ApplicationResumed, Event<>)                         \
  X(ApplicationPaused, Event<bool>)                      \
  X(BannerShowed, Event<>)                               \
  X(BannerHidden, Event<>)                               \
  X(ButtonDown, Event<>)                                 \
  X(ButtonUp, Event<>)                                   \
  X(ButtonClicked, Event<>)                              \
  X(DevelopEnabled, Event<>)                             \
  X(DevelopDisabled, Event<>)                            \
  X(DirectorStarted, Event<>)                            \
  X(GyroscopeEnabled, Event<>)                           \
  X(GyroscopeDisabled, Event<>)                          \
  X(GyroscopeStateChanged, Event<>)                      \
  X(IncentivizedShowed, Event<>)                         \
  X(IncentivizedHidden, Event<>)                         \
  X(IncentivizedSucceed, Event<>)                        \
  X(IncentivizedFailed, Event<>)                         \
  X(EditorInternetSettingsChanged, Event<>)              \
  X(InternetEnabled, Event<>)                            \
  X(InternetDisabled, Event<>)                           \
  X(InterstitialShowed, Event<>)                         \
  X(InterstitialHidden, Event<>)                         \
  X(ItemUnlocked, Event<ItemData>)                       \
  X(ItemRejected, Event<ItemData>)                       \
  X(ItemSelected, Event<ItemData>)                       \
  X(LevelStarted, Event<std::int32_t>)                   \
  X(LevelFinished, Event<std::int32_t>)                  \
  X(LevelFailed, Event<std::int32_t, std::int32_t>)      \
  X(LevelSucceed, Event<std::int32_t, std::int32_t>)     \
  X(TwitterOpened, Event<>)                              \
  X(InstagramOpened, Event<>)                            \
  X(FacebookOpened, Event<>)                             \
  X(YoutubeOpened, Event<>)                              \
  X(ReviewOpened, Event<>)                               \
  X(EditorMusicSettingsChanged, Event<>)                 \
  X(MusicEnabled, Event<>)                               \
  X(MusicDisabled, Event<>)                              \
  X(MusicPaused, Event<>)                                \
  X(MusicResumed, Event<>)                               \
  X(MusicStopped, Event<>)                               \
  X(PipelineChanged, Event<std::int32_t>)                \
  X(PrivacyAccepted, Event<>)                            \
  X(PrivacyRejected, Event<>)                            \
  X(PromotionShowed, Event<bool>)                        \
  X(PromotionHidden, Event<>)                            \
  X(PromotionFailed, Event<>)                            \
  X(PublisherAggressivePromotionEnabled, Event<>)        \
  X(RemoteParametersReceived, Event<std::string>)        \
  X(PostReset, Event<>)                                  \
  X(PreReset, Event<>)                                   \
  X(Reset, Event<>)                                      \
  X(EditorServicesSettingsChanged, Event<>)              \
  X(ServicesConnected, Event<>)                          \
  X(ServicesDisconnected, Event<>)                       \
  X(ServicesConnectionStateChanged, Event<>)             \
  X(ShareSucceed, Event<>)                               \
  X(ShareFailed, Event<>)                                \
  X(ShareCancelled, Event<>)                             \
  X(SoundEnabled, Event<>)                               \
  X(SoundDisabled, Event<>)                              \
  X(StageStarted, Event<std::int32_t, std::int32_t>)     \
  X(StageFailed, Event<std::int32_t, std::int32_t>)      \
  X(StageSucceed, Event<std::int32_t, std::int32_t>)     \
  X(StageFinished, Event<std::int32_t, std::int32_t>)    \
  X(Update, Event<>)                                     \
  X(LateUpdate, Event<>)                                 \
  X(EditorVibrationSettingsChanged, Event<>)             \
  X(VibrationEnabled, Event<>)                           \
  X(VibrationDisabled, Event<>)                          \
  X(VibrationStateChanged, Event<>)

namespace Kestro {

// The framework's declaring list: one field per event, filled by the registry.
struct FrameworkEvents final : EventList {
// For example, X(PromotionShowed, Event<bool>) becomes "Event<bool>* PromotionShowed = nullptr;".
// The pointers do not own their events; the registry does, so they must not be deleted here or
// used after the registry is gone.
#define KESTRO_DETAIL_EVENT_FIELD(Name, ...) __VA_ARGS__* Name = nullptr;
  KESTRO_FRAMEWORK_EVENTS(KESTRO_DETAIL_EVENT_FIELD)
#undef KESTRO_DETAIL_EVENT_FIELD

  const char* DeclaringClass() const override { return "Kestro.Events"; }
  // Defined in EventRegistry.cpp because it calls a member template of EventRegistry, which is
  // only forward-declared here; the registry's header itself includes this one.
  void Declare(EventRegistry& registry) override;
};

}  // namespace Kestro
