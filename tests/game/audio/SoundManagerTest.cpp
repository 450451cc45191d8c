// The sound director on the booted game (silent device): one-off sounds by event, the pitch rules,
// obstacle cues and loops following their obstacles, one loop per saw and none left behind, the
// footstep loop with the game's speed, the perfect sound, and the gameplay volume faded for the
// race and down outside it.
#include <cmath>
#include <functional>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "framework/core/Events.h"
#include "framework/scene/Node.h"
#include "framework/services/device/Sound.h"
#include "game/audio/SoundManager.h"
#include "game/core/Events.h"
#include "tests/game/audio/AudioGame.h"

namespace Kestro::Application {
namespace {

using Managers::SoundManager;
using Managers::StatesManager;
using Settings::Sound;
using Testing::AudioGame;
using Audio::Reference;
using State = StatesManager::State;
using AudioNode = Kestro::Audio::Entities::Node;

// The clips a reference or a list of references may play.
std::set<const Engine::Audio::AudioClip*> ClipsOf(const Reference& r) { return {r.clip}; }
// Together with the overload for a single reference this lets the event table name a field without
// saying whether it holds one sound or a list of variants.
std::set<const Engine::Audio::AudioClip*> ClipsOf(const std::vector<Reference>& list) {
  std::set<const Engine::Audio::AudioClip*> clips;
  for (const auto& r : list) clips.insert(r.clip);
  return clips;
}

// A row pairs an event with the clips it may play. The expected clips are a function of the
// settings, not a stored set, because the table is built before any game has loaded them; the test
// calls it once its game is running.
struct OneOffCase {
  const char* name;
  std::function<void()> raise;
  std::function<std::set<const Engine::Audio::AudioClip*>(const Sound&)> expected;
};
// Lets GoogleTest show the event's name for a failing row instead of the bytes of the struct.
std::ostream& operator<<(std::ostream& out, const OneOffCase& c) { return out << c.name; }

// ONE_OFF(ChestShown, chestShown) gives the name "ChestShown", a lambda that raises
// Events::ChestShown() and one that reads s.chestShown. It fits only events raised without
// arguments; the others are written out at the end of the table.
#define ONE_OFF(Event, Field) \
  OneOffCase { #Event, [] { Events::Event().Call(); }, [](const Sound& s) { return ClipsOf(s.Field); } }

// The table is a local static, built on the first call, so it is ready whenever the suite's
// registration asks for it, whatever the order in which other statics are set up. The two reward
// counters are raised with 2, not 0, since their value divides the pitch.
const std::vector<OneOffCase>& OneOffCases() {
  static const std::vector<OneOffCase> cases{
      ONE_OFF(PlayerCrownShown, playerCrownShown),
      ONE_OFF(PlayerKeyCollected, playerKeyCollected),
      ONE_OFF(KeyFlewToPlayer, keyFlewToPlayer),
      ONE_OFF(PlayerCoinCollected, playerCoinCollected),
      ONE_OFF(RingCollected, playerRingCollected),
      ONE_OFF(FinishScreenAnimationStarted, showFinishScreen),
      ONE_OFF(PanelInfoShowAnimationStarted, resultPanelAnimationStarted),
      ONE_OFF(PanelInfoShowAnimationFinished, resultPanelAnimationFinished),
      ONE_OFF(DefaultButtonPointerDown, defaultButtonPointerDown),
      ONE_OFF(DefaultButtonPointerUp, defaultButtonPointerUp),
      ONE_OFF(CharacterNameShowAnimationStarted, characterNameShowAnimationStarted),
      ONE_OFF(CoinToCounterStart, coinToCounterStarted),
      ONE_OFF(CoinToCounterFinish, coinToCounterFinished),
      ONE_OFF(SettingPanelOpened, settingsOpened),
      ONE_OFF(SettingPanelClosed, settingsClosed),
      ONE_OFF(NestedInSettingsButtonClicked, nestedInSettingsButtonClicked),
      ONE_OFF(KeyActivated, keyActivated),
      ONE_OFF(ButtonShaked, buttonShaked),
      ONE_OFF(StoreItemUnlocked, itemUnlocked),
      ONE_OFF(StoreCharacterLanded, storeCharacterLanded),
      ONE_OFF(StoreClosed, storeClosed),
      ONE_OFF(StoreSelectedItemClick, storeCurrentClick),
      ONE_OFF(ChestShowStarted, chestStartedShowing),
      ONE_OFF(ChestShown, chestShown),
      ONE_OFF(ChestOpened, chestOpening),
      ONE_OFF(ChestBestRewardOpened, bestRewardReceived),
      ONE_OFF(LuckyBoxShown, luckyBoxShow),
      ONE_OFF(LuckyBoxOpened, luckyBoxOpen),
      ONE_OFF(LuckyBoxSkinShown, luckyBoxSkinShown),
      ONE_OFF(LuckyBoxCoinsShown, luckyBoxCoinsShown),
      ONE_OFF(FinishCoinsIncremented, finishCoinsCounterTicks),
      ONE_OFF(PlankPositiveReaction, plankPositiveReaction),
      ONE_OFF(PlankNegativeReaction, plankNegativeReaction),
      ONE_OFF(PlankBoardShown, plankBoardShown),
      {"StoreItemSelected", [] { Events::StoreItemSelected().Call(nullptr); },
       [](const Sound& s) { return ClipsOf(s.itemSelected); }},
      {"LevelFinished", [] { Kestro::Events::LevelFinished().Call(3); },
       [](const Sound& s) { return ClipsOf(s.levelFinished); }},
      {"CharacterRewardIncrementAnimation", [] { Events::CharacterRewardIncrementAnimation().Call(2.0f); },
       [](const Sound& s) { return ClipsOf(s.characterRewardIncreaseCoinsTexture); }},
      {"CharacterRewardDecreaseCoins", [] { Events::CharacterRewardDecreaseCoins().Call(2.0f); },
       [](const Sound& s) { return ClipsOf(s.characterRewardDecrementCoinsTexture); }},
  };
  return cases;
}
#undef ONE_OFF

// Each row runs in a new game that has stopped at the menu, so no row hears the sounds of another
// and none of these events depends on a race.
class OneOffSounds : public ::testing::TestWithParam<OneOffCase> {
 protected:
  OneOffSounds() { game.ToMenu(); }
  AudioGame game;
};

// The count is read straight after the event with no frame in between, so the sound has to start
// inside the call itself. Exactly one more is allowed: a second listener playing the same event
// would fail the row.
TEST_P(OneOffSounds, TheEventPlaysItsSoundOnce) {
  const auto before = AudioGame::Sounds().size();
  GetParam().raise();
  const auto after = AudioGame::Sounds();
  ASSERT_EQ(after.size(), before + 1);
  const auto expected = GetParam().expected(AudioGame::sound());
  EXPECT_TRUE(expected.count(after.back()->GetReference().clip)) << "a clip of its own reference or list";
  EXPECT_FALSE(after.back()->GetSource()->loop);
}

// This asks for an empty list, not just an unchanged count, so anything that was still playing
// must also be gone once sound is switched off.
TEST_P(OneOffSounds, NothingPlaysWithSoundSwitchedOff) {
  Services::Sound::ChangeState(Services::Sound::State::Disabled);
  GetParam().raise();
  EXPECT_TRUE(AudioGame::Sounds().empty());
}

// The event's name becomes the test's suffix, so two rows with the same name would clash.
INSTANTIATE_TEST_SUITE_P(Table, OneOffSounds, ::testing::ValuesIn(OneOffCases()),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- pitch rules ------------------------------------------------------------------------------

TEST(SoundPitch, TheRandomUnlockFallsFromTheTopOfItsRangeToTheBottom) {
  // The pitch runs against the percentage: with a range of 0.8 to 1.2, 0 gives 1.2, 0.5 gives 1.0
  // and 1 gives 0.8.
  AudioGame game;
  game.ToMenu();
  const Reference& step = AudioGame::sound().itemRandomStep;
  // With an empty range all three cases would expect the same pitch and the test would show
  // nothing about the direction.
  ASSERT_LT(step.minRandomPitch, step.maxRandomPitch);
  struct Case {
    float percent;
    float pitch;
  };
  for (const Case c : {Case{0.0f, step.maxRandomPitch}, Case{0.5f, (step.minRandomPitch + step.maxRandomPitch) / 2},
                       Case{1.0f, step.minRandomPitch}}) {
    Events::StoreItemRandomStep().Call(c.percent);
    ASSERT_FALSE(AudioGame::SoundsOf(step.clip).empty());
    EXPECT_FLOAT_EQ(AudioGame::SoundsOf(step.clip).back()->GetSource()->pitch, c.pitch) << c.percent;
  }
}

// The progress picks a point between the two limits and the reference's own pitch is added on top.
// With limits 0.1 and 0.5, a reference pitch of 1 and a progress of 0.25 the result is 0.1 + 0.4 *
// 0.25 + 1 = 1.2.
TEST(SoundPitch, SkinProgressRisesWithTheProgressAboveTheReferencePitch) {
  AudioGame game;
  game.ToMenu();
  const Sound& s = AudioGame::sound();
  for (float value : {0.0f, 0.25f, 1.0f}) {
    Events::LuckyBoxProgressChanged().Call(value);
    const float expected = s.finishSkinProgressPitchMin + (s.finishSkinProgressPitchMax - s.finishSkinProgressPitchMin) * value +
                           s.finishSkinProgress.pitch;
    EXPECT_FLOAT_EQ(AudioGame::SoundsOf(s.finishSkinProgress.clip).back()->GetSource()->pitch, expected) << value;
  }
}

// The value is a divisor, so a longer count plays lower: 4 gives a pitch of 0.25 and 2 gives 0.5.
TEST(SoundPitch, RewardCountersPlayAtOneOverTheirValue) {
  AudioGame game;
  game.ToMenu();
  const Sound& s = AudioGame::sound();
  Events::CharacterRewardDecreaseCoins().Call(4.0f);
  EXPECT_FLOAT_EQ(AudioGame::SoundsOf(s.characterRewardDecrementCoinsTexture.clip).back()->GetSource()->pitch, 0.25f);
  Events::CharacterRewardIncrementAnimation().Call(2.0f);
  EXPECT_FLOAT_EQ(AudioGame::Sounds().back()->GetSource()->pitch, 0.5f);
}

// The running total goes 1, 2, 3, 3, 4, 5: the reset to 0 adds nothing, the series that starts
// after it is heard again, and a jump from 1 to 7 plays once and not six times. No frame passes,
// so the earlier sounds are all still there to be counted.
TEST(SoundPitch, ThePerfectSoundPlaysOnEveryChangeOfTheSeriesButItsReset) {
  AudioGame game;
  game.ToGame();
  const Reference& perfect = AudioGame::sound().playerPerfectJump;
  struct Case {
    int series;
    int played;
  };
  int total = 0;
  for (const Case c : {Case{1, 1}, Case{2, 1}, Case{3, 1}, Case{0, 0}, Case{1, 1}, Case{7, 1}}) {
    Events::PlayerPerfectSeriesChanged().Call(c.series);
    total += c.played;
    EXPECT_EQ(AudioGame::CountOf(perfect), total) << "series " << c.series;
  }
  // A set of exact pitches with one element means that all the sounds share it, and also that at
  // least one was found.
  std::set<float> pitches;
  for (auto* node : AudioGame::SoundsOf(perfect.clip)) pitches.insert(node->GetSource()->pitch);
  EXPECT_EQ(pitches.size(), 1u) << "the same sound however long the series";
}

// ---- obstacles --------------------------------------------------------------------------------

// A stand-in for an obstacle's scene node: the events carry only the node.
Kestro::Entities::Node& Obstacle(AudioGame& game, const char* name) {
  // The world owns the node, so the reference is valid until the node is disposed of or the game
  // ends.
  auto& node = game.world().CreateObject(name).AddComponent<Kestro::Entities::Node>();
  game.Frames(1);  // started, so awake
  return node;
}

// Any ancestor counts, not only the direct parent, so the manager may hang a sound deeper inside
// the obstacle.
bool IsBelow(const AudioNode& sound, const Kestro::Entities::Node& parent) {
  for (const Engine::Transform* t = sound.transform().parent(); t; t = t->parent())
    if (t == &parent.transform()) return true;
  return false;
}

// Unlike the event table above, these rows can hold the clips themselves, because they are built
// inside the test after its game has loaded the settings.
TEST(ObstacleSounds, CuesAndLoopsFollowTheObstacleThatMakesThem) {
  AudioGame game;
  game.ToGame();
  const Sound& s = AudioGame::sound();
  struct Case {
    const char* name;
    std::function<void(Kestro::Entities::Node*)> raise;
    std::set<const Engine::Audio::AudioClip*> clips;
    bool loop;
  };
  const std::vector<Case> cases{
      {"CannonFired", [](auto* n) { Events::CannonFired().Call(n); }, ClipsOf(s.cannonShot), false},
      {"GuillotineFallen", [](auto* n) { Events::GuillotineFallen().Call(n); }, ClipsOf(s.guillotineFall), false},
      {"SpikeShown", [](auto* n) { Events::SpikeShown().Call(n); }, ClipsOf(s.spikeShown), false},
      {"SpikeHidden", [](auto* n) { Events::SpikeHidden().Call(n); }, ClipsOf(s.spikeHidden), false},
      {"TeslaCreated", [](auto* n) { Events::TeslaCreated().Call(n); }, ClipsOf(s.teslaTexture), true},
      {"LaserCreated", [](auto* n) { Events::LaserCreated().Call(n); }, ClipsOf(s.laserTexture), true},
      {"HelicopterFlightStarted", [](auto* n) { Events::HelicopterFlightStarted().Call(1.1f, n); },
       ClipsOf(s.helicopterFlyingTexture), true},
  };
  // All rows share one game, so the loops of earlier rows are still playing when a later one is
  // raised. That is why each check takes the newest sound, and why the parent is compared with
  // this row's own obstacle.
  for (const Case& c : cases) {
    auto& obstacle = Obstacle(game, c.name);
    c.raise(&obstacle);
    const auto sounds = AudioGame::Sounds();
    ASSERT_FALSE(sounds.empty()) << c.name;
    AudioNode* played = sounds.back();
    EXPECT_TRUE(c.clips.count(played->GetReference().clip)) << c.name;
    EXPECT_TRUE(IsBelow(*played, obstacle)) << c.name << ": re-parented to its obstacle";
    EXPECT_EQ(played->GetSource()->loop, c.loop) << c.name;
  }
  // The flight event's number divides the pitch: 1.1 gives about 0.909. A small tolerance allows
  // for rounding in the division.
  EXPECT_NEAR(AudioGame::SoundsOf(s.helicopterFlyingTexture.clip).back()->GetSource()->pitch, 1.0f / 1.1f, 1e-6f);
}

TEST(ObstacleSounds, ALoopLivesAsLongAsItsObstacle) {
  AudioGame game;
  game.ToGame();
  auto& tesla = Obstacle(game, "tesla");
  Events::TeslaCreated().Call(&tesla);
  ASSERT_EQ(AudioGame::CountOf(AudioGame::sound().teslaTexture), 1);
  game.Seconds(3.0f);
  EXPECT_EQ(AudioGame::CountOf(AudioGame::sound().teslaTexture), 1) << "it loops";
  // No frame follows, so the loop has to go within the disposal itself and not at some later
  // clean-up.
  tesla.Dispose();
  EXPECT_EQ(AudioGame::CountOf(AudioGame::sound().teslaTexture), 0) << "its audio children go with it";
}

// Two things are counted in these tests: the saw loops that are playing, and the manager's records
// of them by saw. Both have to agree, since a loop without a record could no longer be faded or
// stopped by its saw, and a record without a loop would point at a node that may serve another
// sound.
class SawLoops : public ::testing::Test {
 protected:
  SawLoops() { game.ToGame(); }
  int Loops() { return AudioGame::CountOf(AudioGame::sound().sawTexture); }
  AudioGame game;
};

TEST_F(SawLoops, ASawShownTwiceKeepsOneLoopThatFadesIn) {
  auto& saw = Obstacle(game, "saw");
  Events::SawShown().Call(&saw, 0.5f);
  Events::SawShown().Call(&saw, 0.5f);
  EXPECT_EQ(Loops(), 1);
  EXPECT_EQ(SoundManager::sawTexturesCount(), 1u);
  AudioNode* loop = SoundManager::sawTexture(&saw);
  ASSERT_NE(loop, nullptr);
  EXPECT_TRUE(IsBelow(*loop, saw));
  EXPECT_TRUE(loop->GetSource()->loop);
  // No frame has run since the saw was shown, so this is the fade's starting value.
  EXPECT_FLOAT_EQ(loop->GetSource()->volume, 0.0f) << "from silence";
  // The fade lasts 0.5 s: 0.25 s is half-way, so the volume lies strictly between, and the further
  // 0.35 s brings the time to 0.6 s, past the end. The same node is read throughout, so the second
  // call cannot have left a different one behind.
  game.Seconds(0.25f);
  EXPECT_GT(loop->GetSource()->volume, 0.0f);
  EXPECT_LT(loop->GetSource()->volume, AudioGame::sound().sawTexture.volume);
  game.Seconds(0.35f);
  EXPECT_FLOAT_EQ(loop->GetSource()->volume, AudioGame::sound().sawTexture.volume);
}

// Records are kept by node and not by clip: both saws play the same sound, yet each has to find
// its own loop.
TEST_F(SawLoops, TwoSawsHaveALoopEach) {
  auto& a = Obstacle(game, "saw a");
  auto& b = Obstacle(game, "saw b");
  Events::SawShown().Call(&a, 0.2f);
  Events::SawShown().Call(&b, 0.2f);
  EXPECT_EQ(Loops(), 2);
  EXPECT_NE(SoundManager::sawTexture(&a), SoundManager::sawTexture(&b));
}

TEST_F(SawLoops, AHiddenSawFadesOutAndLeavesNoLoop) {
  auto& saw = Obstacle(game, "saw");
  Events::SawShown().Call(&saw, 0.1f);
  // Twice the fade-in time, so the saw is at full volume before it is hidden and the lower reading
  // below comes from the fade-out.
  game.Seconds(0.2f);
  Events::SawHidden().Call(&saw, 0.5f);
  game.Seconds(0.25f);
  ASSERT_EQ(Loops(), 1) << "still fading";
  EXPECT_LT(SoundManager::sawTexture(&saw)->GetSource()->volume, AudioGame::sound().sawTexture.volume);
  // Together with the 0.25 s above this is 0.6 s of a 0.5 s fade. Its end must both stop the loop
  // and drop the record; a record left behind could keep the next showing of the same saw silent.
  game.Seconds(0.35f);
  EXPECT_EQ(Loops(), 0);
  EXPECT_EQ(SoundManager::sawTexturesCount(), 0u);
  Events::SawShown().Call(&saw, 0.1f);
  EXPECT_EQ(Loops(), 1) << "shown again, it sounds again";
}

// The saw is destroyed 0.1 s into a fade of 0.5 s, so 0.4 s of it would still be to come.
// Destroying must cancel that fade as well as stop the loop.
TEST_F(SawLoops, ASawHiddenAndDestroyedMidFadeLeavesNoLoopAndItsFadeTouchesNoOtherSound) {
  auto& saw = Obstacle(game, "saw");
  Events::SawShown().Call(&saw, 0.1f);
  game.Seconds(0.2f);
  Events::SawHidden().Call(&saw, 0.5f);
  game.Seconds(0.1f);
  Events::SawDestroyed().Call(&saw);
  EXPECT_EQ(Loops(), 0);
  EXPECT_EQ(SoundManager::sawTexturesCount(), 0u);
  // The node is back in its pool; whatever plays on it next must not be cut by the old fade.
  auto& tesla = Obstacle(game, "tesla");
  Events::TeslaCreated().Call(&tesla);
  // One second is well beyond the 0.4 s the old fade had left, so if it were still running it
  // would have reached its end and stopped the new loop by now.
  game.Seconds(1.0f);
  EXPECT_EQ(AudioGame::CountOf(AudioGame::sound().teslaTexture), 1);
  EXPECT_EQ(Loops(), 0);
}

// No saw event is raised for the end here. The disposal alone has to remove the record, or the
// manager would keep an entry for a node that its pool can hand out again.
TEST_F(SawLoops, ASawReturnedToItsPoolTakesItsLoopAndItsRecord) {
  auto& saw = Obstacle(game, "saw");
  Events::SawShown().Call(&saw, 0.1f);
  saw.Dispose();
  EXPECT_EQ(Loops(), 0);
  EXPECT_EQ(SoundManager::sawTexturesCount(), 0u);
}

TEST_F(SawLoops, TheFinishStopsEverySawLoop) {
  auto& a = Obstacle(game, "saw a");
  auto& b = Obstacle(game, "saw b");
  Events::SawShown().Call(&a, 0.1f);
  Events::SawShown().Call(&b, 0.1f);
  // Both changes happen without a frame in between, so the loops have to stop at once on the
  // finish and not at the end of a fade.
  StatesManager::ChangeState(State::PreFinish);
  StatesManager::ChangeState(State::Finish);
  EXPECT_EQ(Loops(), 0);
  EXPECT_EQ(SoundManager::sawTexturesCount(), 0u);
}

// Switching sound off ends the loops outside the manager's own fades, so the records have to be
// cleared too. If one stayed, showing the saw again might be taken for a repeat and start nothing.
TEST_F(SawLoops, SoundSwitchedOffForgetsTheLoops) {
  auto& saw = Obstacle(game, "saw");
  Events::SawShown().Call(&saw, 0.1f);
  Services::Sound::ChangeState(Services::Sound::State::Disabled);
  EXPECT_EQ(SoundManager::sawTexturesCount(), 0u);
  Services::Sound::ChangeState(Services::Sound::State::Enabled);
  Events::SawShown().Call(&saw, 0.1f);
  EXPECT_EQ(Loops(), 1);
}

// ---- footsteps --------------------------------------------------------------------------------

class Footsteps : public ::testing::Test {
 protected:
  // Each test begins in the race with the run already started, so the footstep loop exists before
  // its first line.
  Footsteps() {
    game.ToGame();
    Events::PlayerRunStateStarted().Call();
  }
  AudioGame game;
};

TEST_F(Footsteps, RunningLoopsTheFootstepsOnce) {
  // This is the second start, after the one in the constructor, with no finish in between.
  Events::PlayerRunStateStarted().Call();
  ASSERT_NE(SoundManager::footstepTexture(), nullptr);
  EXPECT_EQ(AudioGame::CountOf(AudioGame::sound().footstepTexture), 1) << "a new run replaces the loop";
  EXPECT_TRUE(SoundManager::footstepTexture()->GetSource()->loop);
}

// Any speed above zero resumes the steps, not only full speed, which is what 0.3 checks. Pausing
// keeps the node: the same pointer is used for all four changes, and going through zero twice
// shows that a resumed loop can be paused again.
TEST_F(Footsteps, FreezingTheGamePausesThemAndSpeedComingBackResumesThem) {
  AudioNode* steps = SoundManager::footstepTexture();
  ASSERT_NE(steps, nullptr);
  struct Case {
    float speed;
    bool paused;
  };
  for (const Case c : {Case{0.0f, true}, Case{0.3f, false}, Case{0.0f, true}, Case{1.0f, false}}) {
    Events::GameSpeedChanged().Call(c.speed);
    game.Frames(1);
    EXPECT_EQ(steps->GetSource()->isPaused(), c.paused) << "speed " << c.speed;
    EXPECT_EQ(steps->GetSource()->isPlaying(), !c.paused) << "speed " << c.speed;
  }
}

TEST_F(Footsteps, LeavingTheRunFadesThemOutInATenthOfASecond) {
  AudioNode* steps = SoundManager::footstepTexture();
  Events::PlayerRunStateFinished().Call();
  // Three frames have to take less than the 0.1 s of the fade, so the loop is still there but
  // already quieter. The count is asserted first, as the node may be reused once it has gone back.
  game.Frames(3);
  ASSERT_EQ(AudioGame::CountOf(AudioGame::sound().footstepTexture), 1);
  EXPECT_LT(steps->GetSource()->volume, AudioGame::sound().footstepTexture.volume);
  // With the three frames before it this passes the end of the fade, after which the manager must
  // no longer hand out the node.
  game.Seconds(0.15f);
  EXPECT_EQ(AudioGame::CountOf(AudioGame::sound().footstepTexture), 0);
  EXPECT_EQ(SoundManager::footstepTexture(), nullptr);
}

TEST_F(Footsteps, SpeedChangesWithoutALoopDoNothing) {
  Events::PlayerRunStateFinished().Call();
  // Twice the length of the footstep fade, so the loop is gone before the speed changes. Neither a
  // freeze nor a return to full speed may then touch the old node or start a new loop.
  game.Seconds(0.2f);
  Events::GameSpeedChanged().Call(0.0f);
  Events::GameSpeedChanged().Call(1.0f);
  EXPECT_EQ(SoundManager::footstepTexture(), nullptr);
}

// ---- the gameplay volume ----------------------------------------------------------------------

TEST(GameplayVolume, IsDownFromTheStartWithoutAFade) {
  AudioGame game;
  std::vector<float> seen;
  // The limit of 400 frames turns a start-up that never reaches the menu into a failed assertion
  // instead of an endless loop. A value is kept for every frame, as a short fade would not show in
  // the final reading.
  for (int i = 0; i < 400 && StatesManager::currentState() != State::Menu; ++i) {
    game.Frames(1);
    seen.push_back(AudioGame::GameplayVolume());
  }
  ASSERT_EQ(StatesManager::currentState(), State::Menu);
  game.Frames(40);
  const Sound& s = AudioGame::sound();
  EXPECT_FLOAT_EQ(AudioGame::GameplayVolume(), s.gameplayDisabledVolume);
  // Exact comparison is meant here: a fade would pass through values in between. With a down value
  // of -80, for instance, a single reading of -40 fails.
  for (float v : seen)
    EXPECT_TRUE(v == s.gameplayDisabledVolume || v == 0.0f) << v << ": set, never faded, on the way to the menu";
}

// The finish and the menu are reached through pre-finish, the store straight from the race. Where
// two changes follow each other without a frame, both want the volume down, and the second must
// neither cut the fade short nor send it up again.
TEST(GameplayVolume, FadesUpForTheRaceAndDownAfterIt) {
  struct Case {
    const char* name;
    std::vector<State> after;
  };
  for (const Case& c : {Case{"pre-finish", {State::PreFinish}}, Case{"finish", {State::PreFinish, State::Finish}},
                        Case{"store", {State::Store}}, Case{"menu", {State::PreFinish, State::Menu}}}) {
    AudioGame game;
    game.ToGame();
    const Sound& s = AudioGame::sound();
    ASSERT_GT(s.gameplayEnabledVolume, s.gameplayDisabledVolume);
    game.Seconds(s.gameplayVolumeFadeDuration * 0.5f);
    const float halfway = AudioGame::GameplayVolume();
    EXPECT_GT(halfway, s.gameplayDisabledVolume) << c.name;
    EXPECT_LT(halfway, s.gameplayEnabledVolume) << c.name;
    // The second half and 0.1 s more, so the fade is certain to have ended before the exact
    // comparison.
    game.Seconds(s.gameplayVolumeFadeDuration * 0.5f + 0.1f);
    EXPECT_FLOAT_EQ(AudioGame::GameplayVolume(), s.gameplayEnabledVolume) << c.name;
    for (State state : c.after) StatesManager::ChangeState(state);
    // After two frames the volume has to lie strictly between its limits: equal to the upper one
    // the fade would not have begun, and equal to the lower one it would have jumped.
    game.Frames(2);
    EXPECT_LT(AudioGame::GameplayVolume(), s.gameplayEnabledVolume) << c.name << ": fading down";
    EXPECT_GT(AudioGame::GameplayVolume(), s.gameplayDisabledVolume) << c.name << ": animated";
    game.Seconds(s.gameplayVolumeFadeDuration + 0.1f);
    EXPECT_FLOAT_EQ(AudioGame::GameplayVolume(), s.gameplayDisabledVolume) << c.name;
  }
}

// The loop is started in the menu, where it plays but has no gain. Being a loop it is still there
// in the race and in the store, so one source can be measured in all three and only the group's
// volume makes the difference.
TEST(GameplayVolume, OutsideTheRaceGameplaySoundsAreSilentAndInsideItTheyAreHeard) {
  AudioGame game;
  game.ToMenu();
  auto& tesla = Obstacle(game, "tesla");
  Events::TeslaCreated().Call(&tesla);
  game.Frames(2);
  AudioNode* hum = AudioGame::SoundsOf(AudioGame::sound().teslaTexture.clip).back();
  EXPECT_FLOAT_EQ(game.audio().EffectiveGain(*hum->GetSource()), 0.0f) << "in the menu";
  StatesManager::ChangeState(State::Game);
  game.Seconds(AudioGame::sound().gameplayVolumeFadeDuration + 0.1f);
  EXPECT_GT(game.audio().EffectiveGain(*hum->GetSource()), 0.0f) << "in the race";
  Events::DefaultButtonPointerDown().Call();
  StatesManager::ChangeState(State::Store);
  game.Seconds(AudioGame::sound().gameplayVolumeFadeDuration + 0.1f);
  EXPECT_FLOAT_EQ(game.audio().EffectiveGain(*hum->GetSource()), 0.0f) << "in the store";
}

// The store is left by going back to the state before it, the menu, from which the race is then
// started. No frame runs, so even a very short sound is still there when it is counted.
TEST(GameplayVolume, TheRaceStartsWithItsStartSoundAndTheStoreWithItsOwn) {
  AudioGame game;
  game.ToMenu();
  StatesManager::ChangeState(State::Store);
  EXPECT_EQ(AudioGame::CountOf(AudioGame::sound().storeOpen), 1);
  StatesManager::ChangeStateToPrevious();
  StatesManager::ChangeState(State::Game);
  EXPECT_EQ(AudioGame::CountOf(AudioGame::sound().tapToStart), 1);
}

}  // namespace
}  // namespace Kestro::Application
