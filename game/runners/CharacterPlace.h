#pragma once
// The floating label over a rival: its name and its place in the race on a background in its
// colour, turned to face the screen every frame. Shown only during the race, and never together
// with the runner's crown or while the runner is dead (the runner hides it then).
#include "game/core/entities/Entity.h"

namespace Engine::UI {
class WorldText;
}
namespace Engine::Render {
class SpriteRenderer;
}

namespace Kestro::Application::Entities {

class Character;

class CharacterPlace : public Entity {
  KESTRO_REFLECTED(CharacterPlace)

 public:
  // ---- set on the template ---------------------------------------------------------------
  Engine::UI::WorldText* nickText = nullptr;
  Engine::UI::WorldText* placeText = nullptr;
  Engine::Render::SpriteRenderer* positionBackground = nullptr;
  // A far label would shrink to a few unreadable pixels: past `fullSizeDistance` from the camera
  // it grows with the distance (keeping its size on screen), up to `maxGrowth` times.
  float fullSizeDistance = 9.0f;
  float maxGrowth = 2.2f;
  float GrowthAt(float distance) const;

  // The runner hides its label while it wears the crown or is dead.
  void SetShown(bool shown);
  // Drawn now: in the race, and not hidden by its runner.
  bool IsVisible() const { return visible_; }
  Character* GetCharacter() const { return character; }

  void Awake() override;
  void Subscribe() override;
  void Unsubscribe() override;
  void LateUpdate() override;
  void OnStateChanged();

 protected:
  Character* character = nullptr;
  Engine::Transform* cameraTransform = nullptr;

 private:
  void Apply();
  bool inRace_ = false;
  bool shownByRunner_ = true;
  bool visible_ = false;
  int shownPlace_ = -1;
};

}  // namespace Kestro::Application::Entities
