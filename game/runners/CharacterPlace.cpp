/*
 * Shows a runner's name and race place above it, facing the camera. A change of game state decides
 * whether the race is on and copies the name and colour; the runner separately allows or hides the
 * label. Apply combines both conditions and switches the parts on or off. The late step turns and
 * scales the label and rewrites the place when it changes.
 */
#include "game/runners/CharacterPlace.h"

#include <algorithm>
#include <charconv>
#include <string>

#include <glm/geometric.hpp>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/WorldText.h"
#include "framework/resources/scenes/CameraManager.h"
#include "game/core/Events.h"
#include "game/flow/StatesManager.h"
#include "game/runners/Character.h"
#include "game/runners/CharactersManager.h"

namespace Kestro::Application::Entities {

KESTRO_TYPE(CharacterPlace, "Kestro.Application.Entities.CharacterPlace", Entity)
void CharacterPlace::Reflect(Engine::TypeBuilder<CharacterPlace>& t) {
  t.field("nickText", &CharacterPlace::nickText)
      .field("placeText", &CharacterPlace::placeText)
      .field("positionBackground", &CharacterPlace::positionBackground)
      .field("fullSizeDistance", &CharacterPlace::fullSizeDistance)
      .field("maxGrowth", &CharacterPlace::maxGrowth);
}

void CharacterPlace::Awake() {
  Entity::Awake();
  character = GetComponentInParent<Character>();
  // The label turns with the camera that draws the scene (the rig's camera node, not its root).
  if (Engine::Render::Camera* camera = Kestro::Managers::CameraManager::GetEngineCamera())
    cameraTransform = &camera->transform();
  // Names and places change as races start and runners overtake: their glyphs are made now.
  static const std::string printable = [] {
    std::string all;
    // Space to tilde is 95 characters. The loop ends with `c` at 127, which still fits a signed
    // char.
    for (char c = ' '; c <= '~'; ++c) all += c;
    return all;
  }();
  if (nickText) nickText->PrepareGlyphs(printable);
  if (placeText) placeText->PrepareGlyphs("0123456789");
  // The race flag starts false, so this hides the parts until a state is read.
  Apply();
}

void CharacterPlace::Subscribe() {
  Entity::Subscribe();
  Events::StateChanged() += Subscriber(this, &CharacterPlace::OnStateChanged);
  // Reads the current state at once, since a label made during the race has missed the event that
  // started it.
  OnStateChanged();
}

void CharacterPlace::Unsubscribe() {
  Events::StateChanged() -= Subscriber(this, &CharacterPlace::OnStateChanged);
  Entity::Unsubscribe();
}

void CharacterPlace::OnStateChanged() {
  inRace_ = Managers::StatesManager::currentState() == Managers::StatesManager::State::Game;
  if (inRace_ && character) {
    if (nickText) nickText->SetText(character->characterName);
    if (positionBackground) positionBackground->color = character->color();
  }
  Apply();
}

void CharacterPlace::SetShown(bool shown) {
  shownByRunner_ = shown;
  Apply();
}

// The two flags are kept apart so that a runner allowing its label again outside the race does not
// bring it up.
void CharacterPlace::Apply() {
  visible_ = inRace_ && shownByRunner_;
  if (nickText) nickText->SetEnabled(visible_);
  if (placeText) placeText->SetEnabled(visible_);
  if (positionBackground) positionBackground->SetEnabled(visible_);
}

// With the defaults 9 and 2.2, a distance of 13.5 gives 1.5, and 27 would give 3 but is capped at
// 2.2. A zero or negative full-size distance turns growth off and avoids the division; a cap below
// 1 counts as 1, so the label is not shrunk.
float CharacterPlace::GrowthAt(float distance) const {
  if (fullSizeDistance <= 0.0f || distance <= fullSizeDistance) return 1.0f;
  return std::min(distance / fullSizeDistance, std::max(maxGrowth, 1.0f));
}

void CharacterPlace::LateUpdate() {
  // Tried again here because Awake may have run before there was a camera.
  if (!cameraTransform)
    if (Engine::Render::Camera* camera = Kestro::Managers::CameraManager::GetEngineCamera())
      cameraTransform = &camera->transform();
  if (cameraTransform) {
    transform().SetRotation(cameraTransform->rotation());
    transform().SetLocalScale(glm::vec3(GrowthAt(glm::distance(cameraTransform->position(), transform().position()))));
  }
  if (!placeText || !character) return;
  const int place = Managers::CharactersManager::GetCharacterPosition(character);
  if (place == shownPlace_) return;
  shownPlace_ = place;
  // Room for the longest 32-bit int, 11 characters with its sign. to_chars writes no terminator,
  // so the length comes from the end pointer.
  char digits[12];
  const auto end = std::to_chars(digits, digits + sizeof digits, place).ptr;
  placeText->SetText(std::string_view(digits, static_cast<std::size_t>(end - digits)));
}

}  // namespace Kestro::Application::Entities
