// The contact table: which variant pair a runner's contact plays, by the obstacle's class (or a
// class it derives from) and by whether the body or the pole touched it. The first matching row
// wins, and the trampoline has no pole row, so a pole on a trampoline falls through to the
// obstacle hit.
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Reflection.h"
#include "game/audio/SoundManager.h"
#include "game/audio/SoundSettings.h"

namespace Kestro::Application {
namespace {

using Managers::SoundManager;
using Contact = SoundManager::Contact;
using Settings::Sound;

// An obstacle class `name` below ObstacleBase (and below `base` when given), as the type registry
// would describe it.
struct ObstacleClass {
  explicit ObstacleClass(const std::string& name, const ObstacleClass* base = nullptr) {
    root.fullName = "Kestro.Application.Generation.ObstacleBase";
    root.shortName = "ObstacleBase";
    type.fullName = "Kestro.Application.Generation." + name;
    type.shortName = name;
    type.base = base ? &base->type : &root;
  }
  Engine::TypeInfo root;
  Engine::TypeInfo type;
};

struct ContactCase {
  const char* name;
  const char* obstacle;  // none: no obstacle
  const char* derivedFrom;
  Contact contact;
  SoundManager::CharacterReferenceField expected;
};

class ContactSounds : public ::testing::TestWithParam<ContactCase> {};

TEST_P(ContactSounds, PicksTheFirstMatchingRow) {
  const ContactCase& c = GetParam();
  const ObstacleClass* base = nullptr;
  ObstacleClass parent(c.derivedFrom ? c.derivedFrom : "Unused");
  if (c.derivedFrom) base = &parent;
  ObstacleClass obstacle(c.obstacle ? c.obstacle : "Unused", base);
  const Engine::TypeInfo* type = c.obstacle ? &obstacle.type : nullptr;
  EXPECT_TRUE(SoundManager::ContactSound(type, c.contact) == c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ContactSounds,
    ::testing::Values(
        ContactCase{"TrampolineBody", "Trampoline", nullptr, Contact::Body, &Sound::characterTrampolineJump},
        ContactCase{"TrampolinePoleFallsThrough", "Trampoline", nullptr, Contact::Pole, &Sound::characterStickObstacleHit},
        ContactCase{"GloveBody", "BoxingGlove", nullptr, Contact::Body, &Sound::characterGloveHit},
        ContactCase{"GlovePole", "BoxingGlove", nullptr, Contact::Pole, &Sound::characterStickGloveHit},
        ContactCase{"BoxBody", "Box", nullptr, Contact::Body, &Sound::characterBoxHit},
        ContactCase{"BoxPole", "Box", nullptr, Contact::Pole, &Sound::characterBoxHit},
        ContactCase{"BowlingPinBody", "BowlingPin", nullptr, Contact::Body, &Sound::characterBowlingPinHit},
        ContactCase{"BowlingPinPole", "BowlingPin", nullptr, Contact::Pole, &Sound::characterBowlingPinHit},
        ContactCase{"BombBody", "Bomb", nullptr, Contact::Body, &Sound::characterBombHit},
        ContactCase{"BombPole", "Bomb", nullptr, Contact::Pole, &Sound::characterBombHit},
        ContactCase{"OtherBody", "Hammer", nullptr, Contact::Body, &Sound::characterObstacleHit},
        ContactCase{"OtherPole", "Hammer", nullptr, Contact::Pole, &Sound::characterStickObstacleHit},
        ContactCase{"NoObstacleBody", nullptr, nullptr, Contact::Body, &Sound::characterObstacleHit},
        ContactCase{"NoObstaclePole", nullptr, nullptr, Contact::Pole, &Sound::characterStickObstacleHit},
        ContactCase{"DerivedFromBoxBody", "BigBox", "Box", Contact::Body, &Sound::characterBoxHit},
        ContactCase{"DerivedFromTrampolinePole", "SuperTrampoline", "Trampoline", Contact::Pole,
                    &Sound::characterStickObstacleHit},
        ContactCase{"NameContainingBoxIsNotABox", "BoxingGlove", nullptr, Contact::Body, &Sound::characterGloveHit}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Kestro::Application
