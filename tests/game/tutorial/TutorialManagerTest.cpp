// The tutorial level driven by presses and releases over the booted game: a trigger (raised here
// as the tutorial level's triggers raise it) stops the game, the press starts the vault, the bend
// freezes the game at the release prompt, the release throws the runner off the pole; a release
// during the bend asks to keep holding; a press with no step in progress does nothing.
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/core/Events.h"
#include "engine/physics/Collider.h"
#include "framework/resources/pools/PoolsManager.h"
#include "game/core/Events.h"
#include "game/generation/collectables/TrackTriggers.h"
#include "game/flow/StatesManager.h"
#include "game/runners/Player.h"
#include "game/runners/PlayerManager.h"
#include "game/tutorial/TutorialManager.h"
#include "tests/game/GameBoot.h"

namespace Kestro::Application {
namespace {

using Managers::TutorialManager;
using Testing::GameBoot;

// A fresh player: the tutorial level, started with PLAY.
struct TutorialRace {
  GameBoot game;
  TutorialRace() {
    game.ToMenu();
    game.Tap("menu/start/play");
    if (!game.RunUntil("GameState")) throw std::runtime_error("the race did not start");
    game.Frames(30);
  }
  float TimeScale() { return game.world().time().timeScale; }
  Entities::Player& Player() { return *Managers::PlayerManager::GetCurrentPlayer(); }
  void Press() {
    game.world().input().PointerDown({540, 900});
    game.Frames(1);
  }
  void Release() {
    game.world().input().PointerUp({540, 900});
    game.Frames(1);
  }
  // The trigger in front of an obstacle, then the 0.5 s slow-down to a stop.
  void ReachTrigger() {
    Events::TutorialTriggerEnter().Call();
    game.Frames(35);
  }
  bool HintShown() { return game.Object("game/tutorial/hint").activeSelf(); }
  std::string HintText() { return game.Object("game/tutorial/hint/text").GetComponent<Engine::UI::Text>()->text; }
  // The widest line of the hint against the bubble behind it (the release prompt has a band).
  bool HintFitsItsBubble() {
    const float text = game.Object("game/tutorial/hint/text").GetComponent<Engine::UI::Text>()->preferredWidth();
    auto* bubble = dynamic_cast<Engine::UI::RectTransform*>(&game.Object("game/tutorial/hint/bubble").transform());
    return bubble && text > 0.0f && text <= bubble->sizeDelta().x - 40.0f;
  }
};

TEST(Tutorial, APressWithNoStepInProgressDoesNothing) {
  TutorialRace race;
  ASSERT_TRUE(TutorialManager::isCurrentLevelTutorial());
  EXPECT_FALSE(race.Player().IsControlAvailable()) << "no control until the first landing";
  // The tutorial layout: no place badge, no key slots.
  EXPECT_TRUE(race.game.Object("game/tutorial").activeSelf());
  EXPECT_FALSE(race.game.Object("game/default").activeSelf());
  EXPECT_FALSE(race.game.Object("game/default/keys").activeSelf());
  // Counting starts here, so events from the boot and the start of the race are left out.
  const std::size_t mark = race.game.Mark();
  race.Press();
  race.game.Frames(20);
  race.Release();
  EXPECT_EQ(race.game.Count("TutorialPlayerStartVault", mark), 0);
  EXPECT_EQ(race.game.Count("CharacterStickGroundHit", mark), 0) << "the runner did not vault";
  EXPECT_EQ(TutorialManager::currentTutorialStep(), 1);
  EXPECT_FLOAT_EQ(race.TimeScale(), 1.0f);
}

TEST(Tutorial, ATriggerStopsTheGameAndThePressStartsTheVaultAtASlowSpeed) {
  TutorialRace race;
  race.ReachTrigger();
  EXPECT_TRUE(TutorialManager::isTutorialStepActionGoingOn());
  EXPECT_NEAR(race.TimeScale(), 0.0f, 1e-4f) << "stopped over 0.5 s";
  EXPECT_TRUE(race.HintShown());
  EXPECT_EQ(race.HintText(), "HOLD TO START JUMP");
  EXPECT_TRUE(race.HintFitsItsBubble());
  EXPECT_TRUE(race.game.Object("game/tutorial/hint/bubble/finger").activeSelf());
  race.Press();
  EXPECT_EQ(race.game.Count("TutorialPlayerStartVault"), 1);
  EXPECT_EQ(TutorialManager::currentTutorialStep(), 2);
  EXPECT_FALSE(race.HintShown()) << "the press hides the hint";
  race.game.Frames(31);
  EXPECT_NEAR(race.TimeScale(), 0.3f, 0.01f);
}

TEST(Tutorial, HoldingThroughTheBendFreezesAtTheReleasePromptAndTheReleaseJumpsAtFullSpeed) {
  TutorialRace race;
  race.ReachTrigger();
  race.Press();
  // The limit is wide because the game runs slowly here: 900 frames are 15 s of real time, but
  // only about 4.5 s of game time at a scale of 0.3.
  ASSERT_TRUE(race.game.RunUntil("TutorialReleaseStep", 1, 900)) << "the pole bends past the jump angle";
  EXPECT_EQ(TutorialManager::currentTutorialStep(), 3);
  EXPECT_FLOAT_EQ(race.TimeScale(), 0.0f) << "frozen at the prompt";
  EXPECT_EQ(race.HintText(), "RELEASE FINGER\nTO MAKE JUMP");
  EXPECT_FALSE(race.game.Object("game/tutorial/hint/bubble/finger").activeSelf());
  // A second of real frames passes with the time scale at 0, which shows that the step waits for
  // the finger and not for a timer.
  race.game.Frames(60);
  EXPECT_EQ(race.game.Count("TutorialPlayerThrowStick"), 0) << "waits for the release while held";
  race.Release();
  EXPECT_EQ(race.game.Count("TutorialPlayerThrowStick"), 1);
  EXPECT_EQ(TutorialManager::currentTutorialStep(), 4);
  // Checked right after the release's single frame, so full speed must return at once, unlike the
  // gradual climb after a press.
  EXPECT_FLOAT_EQ(race.TimeScale(), 1.0f);
  EXPECT_FALSE(race.HintShown());
}

TEST(Tutorial, AReleaseDuringTheBendAsksToKeepHoldingAndThePressResumesAtHalfSpeed) {
  TutorialRace race;
  race.ReachTrigger();
  race.Press();
  race.game.Frames(2);
  race.Release();
  EXPECT_EQ(race.game.Count("TutorialInterrupted"), 1);
  EXPECT_EQ(TutorialManager::currentTutorialStep(), 2);
  EXPECT_FLOAT_EQ(race.TimeScale(), 0.0f);
  EXPECT_TRUE(race.HintShown());
  EXPECT_EQ(race.HintText(), "KEEP HOLDING");
  EXPECT_TRUE(race.HintFitsItsBubble());
  race.Press();
  EXPECT_EQ(race.game.Count("TutorialPlayerVaulting"), 1);
  race.game.Frames(31);
  EXPECT_NEAR(race.TimeScale(), 0.5f, 0.01f);
}

TEST(Tutorial, AnObstacleContactStartsTheStepsAgainAndTakesControlAwayUntilTheNextLanding) {
  TutorialRace race;
  race.ReachTrigger();
  race.Press();
  // Control is given by hand first, otherwise the check below would pass merely because the runner
  // had none yet.
  race.Player().SetControlState(true);
  // Despite its name, this request takes the step from 2 back to 1 here. The checks follow with no
  // frame between, so its handlers must finish inside the call.
  Events::TutorialActivateNextStepRequest().Call();
  EXPECT_EQ(TutorialManager::currentTutorialStep(), 1);
  EXPECT_FALSE(TutorialManager::isTutorialStepActionGoingOn());
  EXPECT_FALSE(TutorialManager::isPointerPressed());
  EXPECT_FALSE(race.Player().IsControlAvailable());
  Events::PlayerLanded().Call();
  EXPECT_FALSE(race.Player().IsControlAvailable()) << "a landing before the vault gives nothing back";

  // The same landing event is raised again, now with the step at 2 instead of 1; that progress is
  // what makes it return control.
  race.ReachTrigger();
  race.Press();
  Events::PlayerLanded().Call();
  EXPECT_TRUE(race.Player().IsControlAvailable()) << "landing after the vault gives control back";
}

// A death mid-step (a fall touches no obstacle) starts the obstacle again like a contact, and the
// game is not left slowed; a landing after the jump off the pole re-arms the triggers for the next.
TEST(Tutorial, ADeathDuringAStepStartsAgainAtFullSpeed) {
  TutorialRace race;
  race.ReachTrigger();
  race.Press();
  race.game.Frames(31);
  ASSERT_NEAR(race.TimeScale(), 0.3f, 0.01f);
  race.Player().Die(Entities::Character::DeathReason::Fall);
  EXPECT_EQ(TutorialManager::currentTutorialStep(), 1);
  EXPECT_FALSE(TutorialManager::isTutorialStepActionGoingOn());
  EXPECT_FLOAT_EQ(race.TimeScale(), 1.0f);
}

TEST(Tutorial, TheLandingAfterTheJumpStartsTheNextObstacleAndReArmsTheTriggers) {
  TutorialRace race;
  race.ReachTrigger();
  race.Press();
  ASSERT_TRUE(race.game.RunUntil("TutorialReleaseStep", 1, 900));
  race.Release();
  ASSERT_EQ(TutorialManager::currentTutorialStep(), 4);
  const auto triggers = Kestro::Managers::PoolsManager::GetPoolActiveElements<Generation::TutorialTrigger>();
  ASSERT_FALSE(triggers.empty());
  const auto armed = [&triggers] {
    for (auto* t : triggers)
      for (auto* c : t->object().GetComponentsInChildren<Engine::Physics::Collider>(true))
        if (!c->enabled()) return false;
    return true;
  };
  ASSERT_FALSE(armed()) << "switched off by the trigger";
  Events::PlayerLanded().Call();
  EXPECT_EQ(TutorialManager::currentTutorialStep(), 1);
  EXPECT_FALSE(TutorialManager::isTutorialStepActionGoingOn());
  EXPECT_TRUE(race.Player().IsControlAvailable()) << "free to run to the next hint";
  race.game.Frames(30);
  EXPECT_TRUE(armed()) << "re-armed 0.35 s after the landing";
  race.ReachTrigger();
  EXPECT_FALSE(race.Player().IsControlAvailable()) << "the hint's press is the tutorial's";
}

TEST(Tutorial, EveryResetStartsAtTheFirstStep) {
  TutorialRace race;
  race.ReachTrigger();
  race.Press();
  // Makes sure there is progress to undo, since a tutorial still at step 1 would pass the next
  // check without any reset.
  ASSERT_EQ(TutorialManager::currentTutorialStep(), 2);
  Kestro::Events::RequestReset();
  EXPECT_EQ(TutorialManager::currentTutorialStep(), 1);
  EXPECT_FALSE(TutorialManager::isTutorialStepActionGoingOn());
  // One frame after the press the time scale is still climbing from 0 towards 0.3, so the reset
  // has to put it back to 1 itself, and no later frame of that climb may overwrite it.
  EXPECT_FLOAT_EQ(race.TimeScale(), 1.0f);
}

}  // namespace
}  // namespace Kestro::Application
