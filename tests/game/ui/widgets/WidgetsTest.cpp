// The small widgets on the booted game's canvas: shaker, rich-text text, tutorial button, glow
// and spinner.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/widgets/PulsingGlow.h"
#include "game/flow/scene/Rotator.h"
#include "game/ui/widgets/TextPro.h"
#include "game/ui/widgets/TutorialButton.h"
#include "game/ui/widgets/UiShaker.h"
#include "tests/game/GameBoot.h"

namespace Kestro::Application {
namespace {

using Testing::GameBoot;

// The canvas that Make looks up belongs to the booted game, so the constructor brings the game to
// the menu before a test creates its first widget.
struct Widgets : ::testing::Test {
  GameBoot game;
  Widgets() { game.ToMenu(); }

  Engine::Object& Make(const std::string& name, glm::vec2 at = {300, 400}) {
    Engine::Object& o = game.world().CreateObject(std::make_unique<Engine::UI::RectTransform>(), name,
                                                  &game.world().Find("canvas")->transform());
    auto& rect = static_cast<Engine::UI::RectTransform&>(o.transform());
    // Both anchors sit on one point, so the size delta is the whole size, and the position reads
    // back as the numbers given. That lets the shaker tests compare against 300 and 400 directly.
    rect.SetAnchors({0, 0}, {0, 0});
    rect.SetSizeDelta({200, 120});
    rect.SetAnchoredPosition(at);
    o.SetLayer(game.world().NameToLayer("UI"));
    return o;
  }
};

TEST_F(Widgets, AShakeEndsWhereItStarted) {
  auto& shaker = Make("shaker").AddComponent<Entities::UiShaker>();
  game.Frames(1);
  const std::size_t mark = game.Mark();
  shaker.Shake();
  EXPECT_EQ(game.Count("ButtonShaked", mark), 1);
  // The shake is sampled twice: after 5 frames it must be away from its start, and after 45 it
  // must be back. The first check rules out a shaker that never moves.
  game.Frames(5);
  EXPECT_NE(shaker.GetPosition().x, 300.0f) << "it moves";
  game.Frames(40);
  EXPECT_NEAR(shaker.GetPosition().x, 300.0f, 0.01f);
  EXPECT_NEAR(shaker.GetPosition().y, 400.0f, 0.01f);
}

TEST_F(Widgets, AShakerDisabledMidShakeReturnsToItsStartWhenEnabled) {
  Engine::Object& o = Make("shaker");
  auto& shaker = o.AddComponent<Entities::UiShaker>();
  game.Frames(1);
  shaker.Shake();
  game.Frames(8);
  // The widget has to be clearly off its start when it is disabled, or the return checked below
  // would prove nothing.
  ASSERT_GT(std::abs(shaker.GetPosition().x - 300.0f), 0.5f);
  o.SetActive(false);
  game.Frames(2);
  o.SetActive(true);
  // No frame runs between enabling and this check, so the position has to be restored by the
  // enabling itself and not by a later update.
  EXPECT_NEAR(shaker.GetPosition().x, 300.0f, 0.01f);
  game.Frames(40);
  EXPECT_NEAR(shaker.GetPosition().x, 300.0f, 0.01f) << "the cut-short shake does not resume";
}

TEST_F(Widgets, TextProDrivesTheRichTextLabel) {
  Engine::Object& o = Make("text");
  auto& label = o.AddComponent<Engine::UI::Text>();
  auto& text = o.AddComponent<Entities::TextPro>();
  text.SetValue("<b>3</b> keys");
  EXPECT_EQ(label.text, "<b>3</b> keys");
  EXPECT_EQ(text.GetValue(), "<b>3</b> keys");
  text.SetColor(Engine::Color{1, 0, 0, 1});
  EXPECT_EQ(label.color(), (Engine::Color{1, 0, 0, 1}));
  text.SetFade(0.5f);
  EXPECT_FLOAT_EQ(label.color().a, 0.5f);
  EXPECT_FLOAT_EQ(text.GetFade(), 0.5f);
  // The fade lasts 0.2 s, or 12 frames, so 20 frames take it past its end, where alpha must be
  // exactly 0. Red is checked as well because alpha is stored in the same colour value.
  text.Sequence({text.Fade(0.2f, 0.0f)});
  game.Frames(20);
  EXPECT_FLOAT_EQ(label.color().a, 0.0f);
  EXPECT_FLOAT_EQ(label.color().r, 1.0f) << "a fade keeps the colour";
  EXPECT_GT(text.GetPreferredWidth(), 0.0f);
}

TEST_F(Widgets, TextProWithoutRichTextBehavesAsAPlainText) {
  Engine::Object& o = Make("text");
  auto& label = o.AddComponent<Engine::UI::Text>();
  // Rich text is switched off before TextPro is added, so the widget finds a plain label from the
  // start.
  label.supportRichText = false;
  auto& text = o.AddComponent<Entities::TextPro>();
  text.SetText("Level {0}");
  text.SetData({4});
  EXPECT_EQ(label.text, "Level 4");
  EXPECT_EQ(text.GetValue(), "Level 4");
  text.SetFade(0.25f);
  EXPECT_FLOAT_EQ(label.color().a, 0.25f);
}

TEST_F(Widgets, TheTutorialButtonBouncesTwiceAfterEachIdlePause) {
  Engine::Object& o = Make("tutorial button");
  o.AddComponent<Engine::UI::Image>();
  auto& button = o.AddComponent<Entities::TutorialButton>();
  button.AnimateIdle();
  float largest = 1.0f;
  // 88 frames are 1.47 s, just short of the pause, so the largest scale so far must still be 1.
  // The next 30 frames reach 1.97 s and must hold both bounces, with a peak near 1.1 and a return
  // to 1. The peak is tracked frame by frame because the final scale alone would not show it.
  for (int i = 0; i < 88; ++i) {  // the 1.5 s pause
    game.Frames(1);
    largest = std::max(largest, button.GetScaleX());
  }
  EXPECT_FLOAT_EQ(largest, 1.0f) << "still during the pause";
  for (int i = 0; i < 30; ++i) {
    game.Frames(1);
    largest = std::max(largest, button.GetScaleX());
  }
  EXPECT_NEAR(largest, 1.1f, 0.02f);
  EXPECT_NEAR(button.GetScaleX(), 1.0f, 0.01f);
  EXPECT_TRUE(button.idleSequence.IsPlaying());
  button.AnimateIdle();  // restarting keeps one idle sequence
  EXPECT_EQ(button.GetTweens().size(), 1u);
}

TEST_F(Widgets, TheGlowGrowsInThenBreathes) {
  Engine::Object& o = Make("glow");
  Engine::Object& back = Make("back");
  Engine::Object& front = Make("front");
  back.AddComponent<Engine::UI::Image>();
  front.AddComponent<Engine::UI::Image>();
  auto& backNode = back.AddComponent<Kestro::Entities::Node>();
  auto& frontNode = front.AddComponent<Kestro::Entities::Node>();
  // The object is inactive while the glow is added, so both of its nodes are assigned before it is
  // enabled. Enabling it is what hides them, with the back at scale 0 and the front fully faded,
  // ready for ShowGlow.
  o.SetActive(false);
  auto& glow = o.AddComponent<Entities::PulsingGlow>();
  glow.glowBack = &backNode;
  glow.glowFront = &frontNode;
  o.SetActive(true);
  EXPECT_EQ(backNode.GetScaleX(), 0.0f);
  EXPECT_EQ(frontNode.GetFade(), 0.0f);
  glow.ShowGlow();
  game.Frames(50);
  EXPECT_NEAR(backNode.GetScaleX(), 1.0f, 0.01f);
  EXPECT_NEAR(backNode.GetFade(), 0.2f, 0.01f);
  EXPECT_NEAR(frontNode.GetScaleX(), 0.8f, 0.02f);
  // The front node swings between 0.8 and 1.0, taking 60 frames, or 1 s, each way. Checking one
  // end and then the other shows that it turns back and does not stop at full size.
  game.Frames(60);
  EXPECT_NEAR(frontNode.GetScaleX(), 1.0f, 0.02f);
  game.Frames(60);
  EXPECT_NEAR(frontNode.GetScaleX(), 0.8f, 0.02f);
}

TEST_F(Widgets, TheRotatorTurnsItsSpeedPerSecondAtSixtyFrames) {
  Engine::Object& o = game.world().CreateObject("spinner");
  auto& rotator = o.AddComponent<Entities::Rotator>();
  rotator.rotation = {0, 90, 0};
  // 60 frames are one second, so a speed of 90 must turn the object by 90 degrees; half a degree
  // is allowed for rounding built up over the frames.
  game.Frames(60);
  EXPECT_NEAR(o.transform().localEulerAngles().y, 90.0f, 0.5f);
}

}  // namespace
}  // namespace Kestro::Application
