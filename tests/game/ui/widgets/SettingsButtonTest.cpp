// The menu's gear and its column: how tall the column grows for the buttons the device offers,
// where each button goes, the opened and closed events, the switches and the social links.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/resources/storage/StorageManager.h"
#include "framework/services/device/Media.h"
#include "framework/services/device/Music.h"
#include "framework/services/device/Permissions.h"
#include "framework/services/device/Sound.h"
#include "framework/services/device/Vibration.h"
#include "game/ui/widgets/SettingsButton.h"
#include "game/ui/widgets/SocialButtons.h"
#include "game/ui/widgets/StatesButton.h"
#include "tests/game/GameBoot.h"

namespace Kestro::Application {
namespace {

using Entities::SettingsButton;
using Testing::GameBoot;

// A column built in code: sound, music, vibration, privacy and one social link, the device
// answering for vibration and privacy as the case says.
struct ColumnCase {
  // Becomes the test's name through the generator below, so it may hold only letters, digits and
  // underscores and must differ between cases.
  const char* name;
  bool vibration, privacy;
  int available;
  // Expected y of each placed button in walking order; a button the device lacks has no entry, so
  // the length equals `available`.
  std::vector<float> ys;
};

class SettingsColumn : public testing::TestWithParam<ColumnCase> {
 protected:
  // Creates a child object under the parent and returns the new component, so that `Build` can
  // take its address for the gear's list.
  template <class T>
  T& Add(Engine::Object& parent, const std::string& name) {
    Engine::Object& o = game.world().CreateObject(name, &parent.transform());
    return o.AddComponent<T>();
  }
  SettingsButton& Build() {
    const ColumnCase& c = GetParam();
    // The answers are captured by value, so the slots hold no reference to the case. They are set
    // after `game` has booted, which keeps them in force over whatever the boot put there.
    Services::Vibration::slots().isAvailable = [v = c.vibration] { return v; };
    Services::Permissions::slots().isPrivacySettingsAvailable = [p = c.privacy] { return p; };
    Engine::Object& root = game.world().CreateObject("settings");
    auto& gear = root.AddComponent<SettingsButton>();
    // The order matters: `Layout` places the buttons in this sequence, and the wider gap depends
    // on where the unavailable ones stand in it. A braced list is evaluated left to right, so the
    // children are created in the same order.
    gear.buttons = {&Add<Entities::SoundButton>(root, "sound"), &Add<Entities::MusicButton>(root, "music"),
                    &Add<Entities::VibrationButton>(root, "vibration"), &Add<Entities::GDPRButton>(root, "privacy"),
                    &Add<Entities::TwitterButton>(root, "twitter")};
    return gear;
  }
  GameBoot game;
};

// The count, the height and the positions must agree on which buttons are available. With three
// the height is 3 * 90 + 120 = 390, with five it is 570.
TEST_P(SettingsColumn, GrowsNinetyUnitsForEveryAvailableButton) {
  const ColumnCase& c = GetParam();
  SettingsButton& gear = Build();
  EXPECT_EQ(gear.AvailableButtonsCount(), c.available);
  EXPECT_EQ(gear.backgroundHeightOpened(), c.available * 90 + 120);
  EXPECT_EQ(gear.Layout(), c.ys);
}

// The usual step is 90 and the wider one 140. With privacy but no vibration four are available,
// and privacy is the fourth visited and is placed, so twitter drops from -340 to -480. With
// vibration but no privacy the fourth visited is the missing privacy button, so no wide gap
// follows and twitter lands at -430. With all five the count is reached at twitter, which has
// nothing after it.
INSTANTIATE_TEST_SUITE_P(
    Devices, SettingsColumn,
    testing::Values(
        // Walking all five with a count of every button visited: the wider gap comes after the
        // button placed when that count reaches the number of available buttons (if one is).
        ColumnCase{"ThreeButtons", false, false, 3, {-160, -250, -340}},
        ColumnCase{"FourWithVibration", true, false, 4, {-160, -250, -340, -430}},
        ColumnCase{"FourWithPrivacy", false, true, 4, {-160, -250, -340, -480}},
        ColumnCase{"FiveButtons", true, true, 5, {-160, -250, -340, -430, -520}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- the shipped menu -------------------------------------------------------------------------

float Height(GameBoot& game, const std::string& path) {
  // The path must name an object laid out by a RectTransform: for a plain transform the cast gives
  // null, and the next line reads through it.
  auto* rect = dynamic_cast<Engine::UI::RectTransform*>(&game.Object(path).transform());
  return rect->sizeDelta().y;
}

TEST(SettingsButton, TheGearOpensAndClosesTheColumnRaisingOneEventEach) {
  GameBoot game;
  game.ToMenu();
  // The desktop without a gamepad or privacy dialog: sound, music and the three social links.
  EXPECT_FALSE(game.Object("menu/settings/column/sound").activeSelf());
  EXPECT_FLOAT_EQ(Height(game, "menu/settings/background"), 74.0f);
  game.Tap("menu/settings");
  EXPECT_EQ(game.Count("SettingPanelOpened"), 1);
  EXPECT_EQ(game.Count("GameState"), 0) << "the gear is not the start button";
  // Gives the opening animation time to finish; the height and scale below are compared with a
  // tolerance because they are animated values.
  game.Frames(20);
  for (const char* name : {"sound", "music", "twitter", "facebook", "instagram"})
    EXPECT_TRUE(game.Object(std::string("menu/settings/column/") + name).activeSelf()) << name;
  for (const char* name : {"vibration", "privacy"})
    EXPECT_FALSE(game.Object(std::string("menu/settings/column/") + name).activeSelf()) << name;
  // Five available buttons give 590. The shipped column adds 140 to the buttons' share, where the
  // one built in code above adds 120.
  EXPECT_NEAR(Height(game, "menu/settings/background"), 5 * 90 + 140, 0.5f);
  EXPECT_NEAR(game.Object("menu/settings/column/sound").transform().localScale().x, 1.0f, 0.01f);

  game.Tap("menu/settings");
  // Still one: the second tap must raise only the closed event.
  EXPECT_EQ(game.Count("SettingPanelOpened"), 1);
  EXPECT_EQ(game.Count("SettingPanelClosed"), 1);
  game.Frames(20);
  EXPECT_FALSE(game.Object("menu/settings/column/sound").activeSelf());
  EXPECT_NEAR(Height(game, "menu/settings/background"), 74.0f, 0.5f);
}

TEST(SettingsButton, TheSoundSwitchTurnsTheSoundOffAndShowsIt) {
  GameBoot game;
  game.ToMenu();
  ASSERT_TRUE(Services::Sound::IsEnabled());
  game.Tap("menu/settings");
  game.Frames(20);
  // The pointer is kept across the taps, so the switch has to change the sprite on this same Image
  // rather than replace the component.
  auto* icon = game.Object("menu/settings/column/sound/icon").GetComponent<Engine::UI::Image>();
  ASSERT_NE(icon->sprite, nullptr);
  EXPECT_EQ(icon->sprite->name, "SoundOn");
  game.Tap("menu/settings/column/sound");
  EXPECT_FALSE(Services::Sound::IsEnabled());
  // No frames are run between the tap and this check, so the icon must have changed by the time
  // `Tap` returns.
  EXPECT_EQ(icon->sprite->name, "SoundOff");
  EXPECT_EQ(game.Count("NestedInSettingsButtonClicked"), 1);
  EXPECT_EQ(game.Count("SettingPanelClosed"), 0) << "the column stays open";
  game.Tap("menu/settings/column/sound");
  EXPECT_TRUE(Services::Sound::IsEnabled());
}

TEST(SettingsButton, SwitchesStoredOffShowTheirOffIconsOnTheFirstOpening) {
  // The callback stores the values ahead of the menu, so the switches start from them without
  // being tapped. A stored 1 means off, as the asserts below confirm.
  GameBoot game([] {
    Kestro::Managers::StorageManager::SetInt(Services::Sound::storageKey, 1);
    Kestro::Managers::StorageManager::SetInt(Services::Music::storageKey, 1);
  });
  game.ToMenu();
  ASSERT_FALSE(Services::Sound::IsEnabled());
  ASSERT_FALSE(Services::Music::IsEnabled());
  game.Tap("menu/settings");
  game.Frames(20);
  // `std::pair` deduces `const char*` from the literals, so both pairs have one type despite their
  // different lengths, as the braced list needs.
  for (const auto& [button, off] : {std::pair{"sound", "SoundOff"}, std::pair{"music", "MusicOff"}}) {
    auto* icon = game.Object(std::string("menu/settings/column/") + button + "/icon").GetComponent<Engine::UI::Image>();
    ASSERT_NE(icon->sprite, nullptr) << button;
    EXPECT_EQ(icon->sprite->name, off) << button;
  }
}

struct SocialCase {
  const char* button;
  const char* opened;
};

class SocialLink : public testing::TestWithParam<SocialCase> {};

TEST_P(SocialLink, OpensItsPage) {
  GameBoot game;
  int pages = 0;
  Services::Media::slots().openTwitter = [&pages](const std::string&, const std::string&) { ++pages; };
  Services::Media::slots().openFacebook = [&pages](const std::string&) { ++pages; };
  Services::Media::slots().openInstagram = [&pages](const std::string&) { ++pages; };
  game.ToMenu();
  // The column has to be opened first, since its buttons are inactive while it is closed.
  game.Tap("menu/settings");
  game.Frames(20);
  game.Tap(std::string("menu/settings/column/") + GetParam().button);
  EXPECT_EQ(pages, 1);
  EXPECT_EQ(game.Count(GetParam().opened), 1);
  EXPECT_EQ(game.Count("NestedInSettingsButtonClicked"), 1);
}

INSTANTIATE_TEST_SUITE_P(Pages, SocialLink,
                         testing::Values(SocialCase{"twitter", "TwitterOpened"}, SocialCase{"facebook", "FacebookOpened"},
                                         SocialCase{"instagram", "InstagramOpened"}),
                         [](const auto& info) { return std::string(info.param.button); });

}  // namespace
}  // namespace Kestro::Application
