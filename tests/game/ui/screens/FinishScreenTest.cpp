// The finish screen: when its elements come up with and without a skin being unlocked or a lucky
// box on offer, what each way off does (next, the video's answer, claim, no thanks), and a place
// worth nothing still ending on buttons.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RawImage.h"
#include "framework/resources/storage/StorageManager.h"
#include "framework/scene/ui/Text.h"
#include "game/core/ApplicationSettings.h"
#include "game/core/Events.h"
#include "game/core/SettingsManager.h"
#include "game/flow/StatesManager.h"
#include "game/rewards/CounterManager.h"
#include "game/rewards/LuckyBoxManager.h"
#include "game/rewards/store/ItemsManager.h"
#include "game/ui/screens/Finish.h"
#include "game/ui/widgets/ExtendedButton.h"
#include "game/ui/widgets/LuckyBox.h"
#include "game/ui/widgets/PulsingGlow.h"
#include "tests/game/GameBoot.h"
#include "tests/support/GlContext.h"

namespace Kestro::Application::Screens {
namespace {

using Kestro::Managers::StorageManager;
using Managers::ItemsManager;
using Managers::LuckyBoxManager;
using Managers::StatesManager;
using Testing::GameBoot;

enum class Offer { Nothing, Skin, LuckyBox, SkinCompleting };

// A race just ended on `level` (not the tutorial level) with the player in the first place,
// and the finish screen is showing from frame `shownAt`.
struct FinishGame {
  // `setUp` runs before the boot, on the prepared world (to give it a renderer, say).
  explicit FinishGame(int level, Offer offer, std::vector<std::int32_t> percents = {25, 15, 10},
                      const std::function<void()>& setUp = [] {})
      : game([=] {
          setUp();
          StorageManager::SetInt("values.level", level);
          if (offer == Offer::SkinCompleting) {
            StorageManager::SetInt(LuckyBoxManager::currentUnlockingIndexKey, 1);
            StorageManager::SetInt(LuckyBoxManager::skinUnlockProgressKey, 90);
          }
        }) {
    Managers::SettingsManager::application().levelsWithLuckyBoxFrequency = 5;
    Managers::SettingsManager::application().skinPercentsForPlace = percents;
    game.ToMenu();
    if (offer == Offer::Nothing || offer == Offer::LuckyBox)
      for (Managers::ItemCell* cell : ItemsManager::GetItemsAvaliableToUnlock(Managers::ItemType::Skin))
        ItemsManager::UnlockItem(*cell);
    StatesManager::ChangeState(StatesManager::State::Game);
    StatesManager::ChangeState(StatesManager::State::PreFinish);  // no chest room without three keys
    shownAt = game.world().time().frameCount;
    finish = game.world().Find("canvas/finish")->GetComponent<Finish>();
  }
  // Frames until the button starts to grow, in seconds from the show; -1 if it does not in `limit`.
  float SecondsUntilShown(Entities::ExtendedButton* button, int limit = 600) {
    for (int i = 0; i < limit; ++i) {
      if (button->GetScaleX() > 0.0f) return static_cast<float>(game.world().time().frameCount - shownAt) / 60.0f;
      game.Frames(1);
    }
    return -1.0f;
  }
  GameBoot game;
  std::int64_t shownAt = 0;
  Finish* finish = nullptr;
};

struct SequenceCase {
  const char* name;
  int level;
  Offer offer;
  bool next;      // the next button comes up, else the open button
  float earliest;  // seconds after the show
  float latest;
  const char* openLabel;
};

class FinishSequence : public testing::TestWithParam<SequenceCase> {};

TEST_P(FinishSequence, BringsUpItsButtonAtItsTime) {
  const SequenceCase& c = GetParam();
  FinishGame f(c.level, c.offer);
  ASSERT_EQ(StatesManager::currentState(), StatesManager::State::Finish);
  ASSERT_NE(f.finish, nullptr);
  ASSERT_TRUE(f.finish->IsShown());
  Entities::ExtendedButton* expected = c.next ? f.finish->nextButton : f.finish->openLuckyBoxButton;
  Entities::ExtendedButton* other = c.next ? f.finish->openLuckyBoxButton : f.finish->nextButton;
  const float seconds = f.SecondsUntilShown(expected);
  EXPECT_GE(seconds, c.earliest);
  EXPECT_LE(seconds, c.latest);
  f.game.Frames(120);
  EXPECT_EQ(other->GetScaleX(), 0.0f);
  EXPECT_EQ(f.finish->luckyBoxContainer->object().activeSelf(), c.offer != Offer::Nothing);
  if (!c.next) {
    EXPECT_EQ(f.finish->openButtonText->GetText(), c.openLabel);
    EXPECT_TRUE(f.finish->openLuckyBoxButton->IsInteractable());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FinishSequence,
    testing::Values(
        // 0.5 + 0.4 + 0.4 + 0.4 + 0.5 s, and never the lucky box.
        // (a few frames later: each step of a chain starts on the tweens' next update).
        SequenceCase{"NeitherSkinNorBoxShowsNextAfter2_2Seconds", 1, Offer::Nothing, true, 2.2f, 2.27f, ""},
        // The box at 1.9 s adds the share at 2.6 s, its count-up ends at 3.2 s, the buttons 0.4 s later.
        SequenceCase{"ASkinInProgressShowsNextAfterItsAnimation", 1, Offer::Skin, true, 3.6f, 3.8f, ""},
        // The chest's pop at 2.5 s ends the animation; 0.4 s, then the open button waits 0.5 s.
        SequenceCase{"ALuckyBoxLevelOffersOpen", 5, Offer::LuckyBox, false, 3.4f, 3.6f, "OPEN"},
        SequenceCase{"ACompletedSkinOffersClaim", 1, Offer::SkinCompleting, false, 4.1f, 4.3f, "CLAIM"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FinishScreen, APlaceWorthNothingStillEndsOnTheNextButton) {
  FinishGame f(1, Offer::Skin, {0, 0, 0});
  const std::size_t mark = f.game.Mark();
  const float seconds = f.SecondsUntilShown(f.finish->nextButton);
  EXPECT_GT(seconds, 2.2f);
  EXPECT_LT(seconds, 4.0f);
  EXPECT_EQ(f.game.Count("SkinUnlockProgressAnimationFinished", mark), 1);
  EXPECT_EQ(LuckyBoxManager::GetCurrentUnlockingSkinProgress(), 0) << "progress unchanged";
}

TEST(FinishScreen, AFailedVideoLeavesTheOpenButtonAndNoThanksStillLeaves) {
  FinishGame f(5, Offer::LuckyBox);
  ASSERT_GT(f.SecondsUntilShown(f.finish->openLuckyBoxButton), 0.0f);
  f.game.Frames(40);
  f.finish->ProcessAdResult(false);
  f.game.Frames(30);
  EXPECT_EQ(StatesManager::currentState(), StatesManager::State::Finish);
  EXPECT_TRUE(f.finish->openLuckyBoxButton->IsInteractable());
  EXPECT_GT(f.finish->openLuckyBoxButton->GetScaleX(), 0.9f);
  EXPECT_TRUE(LuckyBoxManager::IsLuckyBoxAvailable());
  EXPECT_FALSE(f.finish->noThanksLuckyBoxButton->IsInteractable()) << "no thanks waits 3 s";
  f.game.Frames(200);
  ASSERT_TRUE(f.finish->noThanksLuckyBoxButton->IsInteractable());
  const std::size_t mark = f.game.Mark();
  f.finish->OnNoThanksLuckyBoxButtonClicked();
  EXPECT_EQ(f.game.Count("LuckyBoxRejected", mark), 1);
  EXPECT_EQ(StatesManager::currentState(), StatesManager::State::Menu);
}

TEST(FinishScreen, AWatchedVideoOpensTheChestAndTheCoinsAreCreditedWhenTheirCoinArrives) {
  FinishGame f(5, Offer::LuckyBox);
  ASSERT_GT(f.SecondsUntilShown(f.finish->openLuckyBoxButton), 0.0f);
  f.game.Frames(40);
  const std::size_t mark = f.game.Mark();
  f.finish->OnOpenButtonClicked();  // the desktop's video succeeds at once
  EXPECT_EQ(f.game.Count("LuckyBoxCollected", mark), 1);
  EXPECT_EQ(f.game.Count("LuckyBoxOpened", mark), 1);
  ASSERT_TRUE(f.game.RunUntil("LuckyBoxCoinsShown", 1, 120));
  f.game.Frames(60);
  ASSERT_TRUE(f.finish->claimButton->IsInteractable());
  const int before = Managers::CounterManager::values().currency;
  f.finish->OnClaimButtonClicked();
  EXPECT_EQ(Managers::CounterManager::values().currency, before) << "not before the coin lands";
  ASSERT_TRUE(f.game.RunUntil("CoinToCounterFinish", 1, 60));
  EXPECT_EQ(Managers::CounterManager::values().currency, before + 150);
  EXPECT_EQ(StorageManager::GetInt("values.currency", -1), before + 150) << "saved at once";
  ASSERT_TRUE(f.game.RunUntil("MenuState", 2, 60)) << "0.6 s after the claim";
}

TEST(FinishScreen, ClaimingACompletedSkinGoesStraightToTheMenuWearingIt) {
  FinishGame f(1, Offer::SkinCompleting);
  Managers::ItemCell* skin = LuckyBoxManager::GetCurrentUnlockingSkin();
  ASSERT_NE(skin, nullptr);
  ASSERT_GT(f.SecondsUntilShown(f.finish->openLuckyBoxButton), 0.0f);
  f.game.Frames(40);
  EXPECT_TRUE(f.finish->isSkinReady);
  EXPECT_EQ(LuckyBoxManager::GetCurrentUnlockingSkinProgress(), 0) << "the reveal starts the next skin at 0";
  const std::size_t mark = f.game.Mark();
  f.finish->OnOpenButtonClicked();
  EXPECT_EQ(f.game.Count("LuckyBoxSkinCollected", mark), 1);
  EXPECT_EQ(StatesManager::currentState(), StatesManager::State::Menu);
  EXPECT_FALSE(skin->IsLocked());
  EXPECT_EQ(ItemsManager::GetSelectionIndexOfType(Managers::ItemType::Skin), skin->index);
}

TEST(FinishScreen, TheRevealedSkinShowsItsRunnerNotABlankCard) {
  // The reveal's picture is drawn by the store's off-screen camera, so it needs a graphics device.
  Testing::GlContext gl(64, 64);
  if (!gl.device) GTEST_SKIP() << "no OpenGL 3.3 context can be made here: " << gl.why;
  FinishGame f(1, Offer::SkinCompleting, {25, 15, 10}, [&gl] {
    Engine::World& world = Runtime::Current().world();
    world.AddSubsystem<Engine::Render::Renderer>(world).SetDevice(gl.device.get());
  });
  ASSERT_TRUE(f.game.RunUntil("LuckyBoxSkinShown", 1, 600));
  f.game.Frames(60);
  Entities::LuckyBox& box = *f.finish->luckyBox;
  ASSERT_NE(box.character, nullptr);
  EXPECT_TRUE(box.character->object().activeInHierarchy());
  auto* face = f.game.Object("finish/lucky/luckybox/character/picture").GetComponent<Engine::UI::RawImage>();
  ASSERT_NE(face, nullptr);
  EXPECT_TRUE(face->enabled());
  ASSERT_NE(face->texture, nullptr) << "an image with no texture draws a white card";
  const Engine::Render::Image& picture = *face->texture;
  std::set<std::uint32_t> colours;
  for (int y = 0; y < picture.height; y += 4)
    for (int x = 0; x < picture.width; x += 4) {
      const std::uint8_t* p = picture.At(x, y);
      colours.insert(std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3]);
    }
  EXPECT_GT(colours.size(), 20u) << "the runner in its skin, not one flat colour";
}

TEST(FinishScreen, TheNextButtonLeavesForTheMenuAndTheNextLevelsReset) {
  FinishGame f(1, Offer::Nothing);
  ASSERT_GT(f.SecondsUntilShown(f.finish->nextButton), 0.0f);
  const std::size_t mark = f.game.Mark();
  f.finish->OnNextButtonClicked();
  EXPECT_EQ(f.game.Count("PostReset", mark), 1);
  EXPECT_EQ(StatesManager::currentState(), StatesManager::State::Menu);
  f.game.Frames(30);
  EXPECT_FALSE(f.finish->IsShown());
}

}  // namespace
}  // namespace Kestro::Application::Screens
