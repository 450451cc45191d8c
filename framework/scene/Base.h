#pragma once
// The first layer of every scene entity: direct access to its object's appearance and placement.
// Colour, fade and fill go to whichever engine components the object carries, looked up on every
// call. Getters read the first component present in a fixed order; setters change every component
// present. Absent components are ignored. Our engine has no 3D text label, so the 3D text steps of
// those orders are always skipped.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "framework/scene/Fwd.h"

namespace Kestro::Entities {

class Base : public Engine::Behaviour {
  KESTRO_REFLECTED(Base)

 public:
  // The material colour property that mesh colours and fades use.
  static constexpr const char* materialColorValue = "_BaseColor";

  // ---- colour ----------------------------------------------------------------------------
  // Text label, camera background, image, sprite renderer, mesh renderer material, raw image.
  virtual Engine::Color GetColor();
  virtual void SetColor(float r, float g, float b, float a);
  // Sprite renderer, image, mesh renderer, text label, camera, raw image.
  virtual void SetColor(const Engine::Color& color);
  virtual void SetColor(Engine::Render::Camera& camera, const Engine::Color& color);
  virtual void SetColor(Engine::Render::SpriteRenderer& sprite, const Engine::Color& color);
  virtual void SetColor(Engine::UI::Image& image, const Engine::Color& color);
  // The material's "_BaseColor" from red, green and blue, with alpha 1.
  virtual void SetColor(Engine::Render::MeshRenderer& mesh, const Engine::Color& color);
  virtual void SetColor(Engine::UI::Text& text, const Engine::Color& color);
  virtual void SetColor(Engine::UI::RawImage& image, const Engine::Color& color);

  // ---- fade (alpha) ----------------------------------------------------------------------
  // Sprite renderer, image, mesh renderer, canvas group, text label, raw image; 0 when none.
  virtual float GetFade();
  virtual float GetFade(Engine::Render::SpriteRenderer& sprite);
  virtual float GetFade(Engine::UI::Image& image);
  virtual float GetFade(Engine::Render::MeshRenderer& mesh);
  virtual float GetFade(Engine::UI::CanvasGroup& group);
  virtual float GetFade(Engine::UI::Text& text);
  virtual float GetFade(Engine::UI::RawImage& image);
  // Canvas group, sprite renderer, image, mesh renderer, text label, raw image.
  virtual void SetFade(float fade);
  virtual void SetFade(Engine::UI::CanvasGroup& group, float fade);
  virtual void SetFade(Engine::Render::SpriteRenderer& sprite, float fade);
  virtual void SetFade(Engine::UI::Image& image, float fade);
  // Every material of the renderer keeps its colour with the new alpha.
  virtual void SetFade(Engine::Render::MeshRenderer& mesh, float fade);
  virtual void SetFade(Engine::UI::Text& text, float fade);
  virtual void SetFade(Engine::UI::RawImage& image, float fade);

  virtual void ShowInHierarchy() {}
  virtual void HideInHierarchy() {}

  // ---- fill of its image -----------------------------------------------------------------
  virtual float GetProgress();
  virtual void SetProgress(float value);

  // ---- position: local, or the anchored position of a layout rectangle --------------------
  virtual void LerpPosition(const glm::vec3& position, float value);
  virtual void LerpPosition(const glm::vec3& position, const glm::vec3& value);
  virtual void LerpPositionX(const glm::vec3& position, float value);
  virtual void LerpPositionY(const glm::vec3& position, float value);
  virtual void LerpPositionZ(const glm::vec3& position, float value);
  // A layout rectangle reads its anchored position with z from the local position.
  virtual glm::vec3 GetPosition();
  virtual float GetPositionX();
  virtual float GetPositionY();
  virtual float GetPositionZ();
  virtual void SetPosition(const glm::vec3& position);
  virtual void SetPosition(const glm::vec2& position);  // keeps z
  virtual void SetPosition(float x, float y, float z);
  virtual void SetPosition(float x, float y);  // keeps z
  virtual void SetPositionX(float value);
  virtual void SetPositionY(float value);
  virtual void SetPositionZ(float value);

  // ---- rotation: local Euler angles in degrees --------------------------------------------
  virtual void LerpRotation(const glm::vec3& rotation, float value);  // spherical
  // One angle along the shorter arc towards the same angle of `rotation`.
  virtual void LerpRotationX(const glm::vec3& rotation, float value);
  virtual void LerpRotationY(const glm::vec3& rotation, float value);
  virtual void LerpRotationZ(const glm::vec3& rotation, float value);
  virtual glm::vec3 GetRotation();
  virtual float GetRotationX();
  virtual float GetRotationY();
  virtual float GetRotationZ();
  virtual void SetRotation(const glm::vec3& euler);
  virtual void SetRotation(const glm::quat& rotation);
  virtual void SetRotation(float x, float y, float z);
  virtual void SetRotation(float z);  // (0, 0, z)
  virtual void SetRotationX(float angle);
  virtual void SetRotationY(float angle);
  virtual void SetRotationZ(float angle);

  // ---- scale: local ----------------------------------------------------------------------
  virtual glm::vec3 GetScale();
  virtual float GetScaleX();
  virtual float GetScaleY();
  virtual float GetScaleZ();
  virtual void SetScale(float scale);  // uniform
  virtual void SetScale(float x, float y, float z);
  virtual void SetScale(const glm::vec3& scale);
  virtual void SetScaleX(float value);
  virtual void SetScaleY(float value);
  virtual void SetScaleZ(float value);

  // ---- flip flags of its sprite renderer ---------------------------------------------------
  virtual bool GetFlipX();
  virtual bool GetFlipY();
  virtual void SetFlipX(bool state);
  virtual void SetFlipY(bool state);

  virtual void LerpScale(const glm::vec3& target, float lerpFactor);
  virtual void LerpScaleX(const glm::vec3& target, float lerpFactor);
  virtual void LerpScaleY(const glm::vec3& target, float lerpFactor);
  virtual void LerpScaleZ(const glm::vec3& target, float lerpFactor);

  // Mathf-style angle lerp along the shorter arc (degrees).
  static float LerpAngle(float from, float to, float t);
};

}  // namespace Kestro::Entities
