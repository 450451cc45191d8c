// A runner's sounds on the booted game: each runner event plays a variant of its pair from the
// list of the runner's kind and the sound follows the runner; contacts pick their pair from the
// obstacle's class and the part that touched it, and are silent outside the race.
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "game/audio/SoundManager.h"
#include "game/core/Events.h"
#include "game/generation/obstacles/Obstacles.h"
#include "game/runners/Character.h"
#include "game/runners/Player.h"
#include "game/runners/PlayerManager.h"
#include "tests/game/audio/AudioGame.h"

namespace Kestro::Application {
namespace {

using Audio::Reference;
using Entities::Character;
using Managers::SoundManager;
using Managers::StatesManager;
using Settings::Sound;
using Testing::AudioGame;
using AudioNode = Kestro::Audio::Entities::Node;
using Pair = SoundManager::CharacterReference;
using Runner = SoundManager::Runner;
using State = StatesManager::State;

// Clips are compared by address, and one used by several variants appears once. An empty list
// gives an empty set, which matches nothing, so a check against it fails instead of passing by
// accident.
std::set<const Engine::Audio::AudioClip*> ClipsOf(const std::vector<Reference>& list) {
  std::set<const Engine::Audio::AudioClip*> clips;
  for (const auto& r : list) clips.insert(r.clip);
  return clips;
}

// The walk starts at the sound's parent and climbs to the root, so a sound held by a child deep
// inside the runner counts too, and a sound with no parent gives false.
bool IsBelow(const AudioNode& sound, const Engine::Component& parent) {
  for (const Engine::Transform* t = sound.transform().parent(); t; t = t->parent())
    if (t == &parent.transform()) return true;
  return false;
}

// ---- the variant lists ------------------------------------------------------------------------

TEST(RunnerVariants, EachKindOfRunnerDrawsFromItsOwnList) {
  Runtime runtime;  // the draw uses the world's generator
  Pair pair;
  std::vector<Engine::Audio::AudioClip> clips;
  clips.reserve(4);
  for (int i = 0; i < 4; ++i) clips.emplace_back("clip" + std::to_string(i), 1, 1000, std::vector<float>(10, 0.1f));
  // The references keep pointers into the vector, so they are made only once it is full. Adding
  // clips after this point could move the storage and leave them dangling.
  pair.player = {Reference{.clip = &clips[0]}, Reference{.clip = &clips[1]}};
  pair.bot = {Reference{.clip = &clips[2]}, Reference{.clip = &clips[3]}};
  std::set<const Engine::Audio::AudioClip*> player, bot;
  // If both variants are equally likely, 64 draws all giving the same one has a chance of 1 in
  // 2^63, so the exact set comparisons below do not fail by bad luck.
  for (int i = 0; i < 64; ++i) {
    player.insert(pair.GetRandomReference(Runner::Player).clip);
    bot.insert(pair.GetRandomReference(Runner::Bot).clip);
  }
  EXPECT_EQ(player, (std::set<const Engine::Audio::AudioClip*>{&clips[0], &clips[1]})) << "both variants, only the player's";
  EXPECT_EQ(bot, (std::set<const Engine::Audio::AudioClip*>{&clips[2], &clips[3]})) << "both variants, only the bots'";
  EXPECT_EQ(pair.GetRandomReference(Runner::None).clip, nullptr) << "neither: an empty reference";
  // The null is typed as a Character pointer, so this goes through the lookup by runner instead of
  // the one by kind.
  EXPECT_EQ(pair.GetRandomReference(static_cast<const Character*>(nullptr)).clip, nullptr) << "no runner";
  pair.bot.clear();
  EXPECT_EQ(pair.GetRandomReference(Runner::Bot).clip, nullptr) << "an empty list is silent, not an error";
}

// A plain Character yields None although the player's and the bots' classes both derive from it,
// so being a runner is not enough to get a list. The class below the bot shows that a match may
// come from a base class.
TEST(RunnerVariants, TheKindOfARunnerComesFromItsClass) {
  const Engine::TypeInfo& character = Engine::TypeOf<Character>();
  // The rivals' class as the registry will describe it, and a class below it.
  Engine::TypeInfo bot{.fullName = "Kestro.Application.Entities.Bot", .shortName = "Bot", .base = &character};
  // The base links are raw pointers to locals, so `bot` has to be declared before this and outlive
  // it.
  Engine::TypeInfo special{.fullName = "Kestro.Application.Entities.SpecialBot", .shortName = "SpecialBot", .base = &bot};
  struct Case {
    const char* name;
    const Engine::TypeInfo* type;
    Runner runner;
  };
  for (const Case c : {Case{"player", &Engine::TypeOf<Entities::Player>(), Runner::Player},
                       Case{"bot", &bot, Runner::Bot}, Case{"below a bot", &special, Runner::Bot},
                       Case{"a plain runner", &character, Runner::None}, Case{"none", nullptr, Runner::None}})
    EXPECT_EQ(SoundManager::RunnerOf(c.type), c.runner) << c.name;
}

// ---- runner events ----------------------------------------------------------------------------

struct RunnerEventCase {
  // Used both as the suffix of the test's name and in failure output, so it must be unique in the
  // table and hold only characters allowed in a test name.
  const char* name;
  std::function<void(Character*)> raise;
  // A pointer to the settings field, not the pair itself: the table is built before any test has
  // started a game, so the clips can only be looked up later, from the settings of the running
  // one.
  Pair Sound::*pair;
};
// GoogleTest prints a parameter through this operator; without it a failure would show the raw
// bytes of the struct.
std::ostream& operator<<(std::ostream& out, const RunnerEventCase& c) { return out << c.name; }

// RUNNER_EVENT(CharacterJumped, characterJump) gives the name "CharacterJumped", a lambda that
// calls Events::CharacterJumped() with the runner, and &Sound::characterJump. The event's name is
// thus written once and cannot differ from the test's name.
#define RUNNER_EVENT(Event, Field) \
  RunnerEventCase { #Event, [](Character* c) { Events::Event().Call(c); }, &Sound::Field }

// GoogleTest builds the fixture anew for each test and parameter, so every case starts from a game
// of its own that is already in the race.
class RunnerEvents : public ::testing::TestWithParam<RunnerEventCase> {
 protected:
  RunnerEvents() { game.ToGame(); }
  AudioGame game;
};

TEST_P(RunnerEvents, ThePlayersEventPlaysAPlayerVariantThatFollowsThePlayer) {
  Entities::Player* player = Managers::PlayerManager::GetCurrentPlayer();
  ASSERT_NE(player, nullptr);
  // Entering the race plays a sound of its own, so the tests compare with the count just before
  // the event instead of expecting an empty list.
  const auto before = AudioGame::Sounds().size();
  GetParam().raise(player);
  const auto sounds = AudioGame::Sounds();
  ASSERT_EQ(sounds.size(), before + 1);
  // The member pointer is applied last: GetParam().pair is read first and then used on the live
  // settings.
  const Pair& pair = AudioGame::sound().*GetParam().pair;
  EXPECT_TRUE(ClipsOf(pair.player).count(sounds.back()->GetReference().clip)) << "from the player's list";
  EXPECT_TRUE(IsBelow(*sounds.back(), *player)) << "re-parented to the runner";
}

// The added runner is a bare Character, so its kind is None and it has no list to draw from. The
// frame runs before the count is taken, so whatever that frame plays is already included in it.
TEST_P(RunnerEvents, ARunnerThatIsNeitherThePlayerNorABotAndNoRunnerAreSilent) {
  auto& other = game.world().CreateObject("runner").AddComponent<Character>();
  game.Frames(1);
  const auto before = AudioGame::Sounds().size();
  GetParam().raise(&other);
  GetParam().raise(nullptr);
  EXPECT_EQ(AudioGame::Sounds().size(), before);
}

INSTANTIATE_TEST_SUITE_P(Table, RunnerEvents,
                         ::testing::Values(RUNNER_EVENT(CharacterStickGroundHit, characterStickGroundHit),
                                           RUNNER_EVENT(CharacterStickBendStarted, characterStickBending),
                                           RUNNER_EVENT(CharacterJumped, characterJump),
                                           RUNNER_EVENT(CharacterFlipped, characterFlip),
                                           RUNNER_EVENT(CharacterStickSpawned, characterStickSpawn),
                                           RUNNER_EVENT(CharacterLanded, characterLanded),
                                           RUNNER_EVENT(CharacterDiedFromTesla, characterDiedFromTesla),
                                           RUNNER_EVENT(CharacterDiedFromLaser, characterDiedFromLaser),
                                           RUNNER_EVENT(CharacterDiedFromWeapon, characterDiedFromWeapon),
                                           RUNNER_EVENT(CharacterBoosted, characterBoosted)),
                         [](const auto& info) { return std::string(info.param.name); });
#undef RUNNER_EVENT

// ---- contacts ---------------------------------------------------------------------------------

class Contacts : public ::testing::Test {
 protected:
  // The player belongs to the game, so the pointer is good only as long as the fixture's game
  // lives.
  Contacts() {
    game.ToGame();
    player = Managers::PlayerManager::GetCurrentPlayer();
  }
  // The component is created as T itself, so the class seen by the contact lookup is the real one
  // and not just the name given to the object. The world owns it, and the reference must not
  // outlive the game.
  template <class T>
  T& Obstacle(const char* name) {
    auto& obstacle = game.world().CreateObject(name).AddComponent<T>();
    game.Frames(1);
    return obstacle;
  }
  // The clip of the sound the contact played, none when it played nothing.
  const Engine::Audio::AudioClip* Played(const std::function<void()>& contact) {
    // No frame runs between the two counts, so no sound can end in between and hide the new one.
    // The last entry is taken as the sound just played.
    const auto before = AudioGame::Sounds().size();
    contact();
    const auto sounds = AudioGame::Sounds();
    return sounds.size() > before ? sounds.back()->GetReference().clip : nullptr;
  }
  AudioGame game;
  Entities::Player* player = nullptr;
};

// One obstacle gives two results, as the part that touched it decides the pair. A silent contact
// gives a null clip, which is not among the clips of the lists, so silence fails here as well.
TEST_F(Contacts, OnATrampolineTheBodyBouncesAndThePoleHitsAnObstacle) {
  auto& trampoline = Obstacle<Generation::Trampoline>("trampoline");
  const Sound& s = AudioGame::sound();
  const auto* body = Played([&] { Events::CharacterCollidedObstacle().Call(player, &trampoline); });
  EXPECT_TRUE(ClipsOf(s.characterTrampolineJump.player).count(body));
  const auto* pole = Played([&] { Events::CharacterStickCollidedObstacle().Call(player, &trampoline); });
  EXPECT_TRUE(ClipsOf(s.characterStickObstacleHit.player).count(pole));
}

TEST_F(Contacts, AnyOtherObstacleOrNoneHitsAnObstacle) {
  auto& plain = Obstacle<Generation::Obstacle>("obstacle");
  const Sound& s = AudioGame::sound();
  // The casts give both entries the same type, which the braced list needs. The null entry stands
  // for a contact with no known obstacle, which must still be heard.
  for (Generation::ObstacleBase* obstacle : {static_cast<Generation::ObstacleBase*>(&plain),
                                             static_cast<Generation::ObstacleBase*>(nullptr)}) {
    EXPECT_TRUE(ClipsOf(s.characterObstacleHit.player)
                    .count(Played([&] { Events::CharacterCollidedObstacle().Call(player, obstacle); })));
    EXPECT_TRUE(ClipsOf(s.characterStickObstacleHit.player)
                    .count(Played([&] { Events::CharacterStickCollidedObstacle().Call(player, obstacle); })));
  }
}

// Both states are visited in one game, with finish entered from pre-finish. The trampoline has a
// sound for body and pole during the race, so the silence here comes from the state and not from
// the obstacle.
TEST_F(Contacts, OutsideTheRaceContactsAreSilent) {
  auto& trampoline = Obstacle<Generation::Trampoline>("trampoline");
  for (State state : {State::PreFinish, State::Finish}) {
    StatesManager::ChangeState(state);
    EXPECT_EQ(Played([&] { Events::CharacterCollidedObstacle().Call(player, &trampoline); }), nullptr);
    EXPECT_EQ(Played([&] { Events::CharacterStickCollidedObstacle().Call(player, &trampoline); }), nullptr);
  }
}

}  // namespace
}  // namespace Kestro::Application
