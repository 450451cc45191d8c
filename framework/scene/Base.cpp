/*
 * Reads and writes an object's look and placement directly on its engine components and transform,
 * keeping no copy, so a getter also sees changes made elsewhere. The general colour and fade
 * setters look up components and hand each to the overload for its type; those overloads are
 * virtual, so a subclass can change how one kind is treated. Single-axis setters and lerps end in
 * the matching vector setter. A lerp makes one step from the current value per call, so repeated
 * calls with a constant factor between 0 and 1 ease towards the target.
 */
#include "framework/scene/Base.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Kestro::Entities {

// Reflect is empty, so this layer registers no fields of its own; materialColorValue is a
// compile-time constant.
KESTRO_TYPE(Base, "Kestro.Entities.Base", Engine::Behaviour)
void Base::Reflect(Engine::TypeBuilder<Base>&) {}

using Engine::Color;
namespace R = Engine::Render;
namespace U = Engine::UI;

namespace {
// Null for a plain transform, which is how GetPosition and SetPosition choose between anchored and
// local coordinates.
U::RectTransform* Rect(const Base& b) { return dynamic_cast<U::RectTransform*>(&b.transform()); }
Color WithAlpha(Color c, float a) {
  c.a = a;
  return c;
}
}  // namespace

// ---- colour ------------------------------------------------------------------------------

Color Base::GetColor() {
  // The order decides what a mixed object reports: with both a text and an image, this returns the
  // text's colour, while GetFade reads the image's alpha.
  if (auto* t = GetComponent<U::Text>()) return t->color();
  if (auto* c = GetComponent<R::Camera>()) return c->backgroundColor;
  if (auto* i = GetComponent<U::Image>()) return i->color();
  if (auto* s = GetComponent<R::SpriteRenderer>()) return s->color;
  // A mesh renderer without a material does not end the search: the raw image is tried next, then
  // opaque black is returned.
  if (auto* m = GetComponent<R::MeshRenderer>())
    if (R::Material* mat = m->material()) return mat->GetColor(materialColorValue);
  if (auto* r = GetComponent<U::RawImage>()) return r->color();
  return Color(0.0f, 0.0f, 0.0f, 1.0f);
}

void Base::SetColor(float r, float g, float b, float a) { SetColor(Color(r, g, b, a)); }

void Base::SetColor(const Color& color) {
  // The component type selects the overload, so a subclass override of one overload also takes
  // effect here. A canvas group is not a target; it takes part only in fades.
  if (auto* s = GetComponent<R::SpriteRenderer>()) SetColor(*s, color);
  if (auto* i = GetComponent<U::Image>()) SetColor(*i, color);
  if (auto* m = GetComponent<R::MeshRenderer>()) SetColor(*m, color);
  if (auto* t = GetComponent<U::Text>()) SetColor(*t, color);
  if (auto* c = GetComponent<R::Camera>()) SetColor(*c, color);
  if (auto* r = GetComponent<U::RawImage>()) SetColor(*r, color);
}

void Base::SetColor(R::Camera& camera, const Color& color) { camera.backgroundColor = color; }
void Base::SetColor(R::SpriteRenderer& sprite, const Color& color) { sprite.color = color; }
void Base::SetColor(U::Image& image, const Color& color) { image.SetColor(color); }
// Writes only material(), whereas SetFade covers all of materials(). Alpha becomes 1, so apply a
// fade after the colour: SetFade(0.3) followed by SetColor leaves the material's alpha at 1.
void Base::SetColor(R::MeshRenderer& mesh, const Color& color) {
  if (R::Material* mat = mesh.material()) mat->SetColor(materialColorValue, Color(color.r, color.g, color.b, 1.0f));
}
void Base::SetColor(U::Text& text, const Color& color) { text.SetColor(color); }
void Base::SetColor(U::RawImage& image, const Color& color) { image.SetColor(color); }

// ---- fade ----------------------------------------------------------------------------------

float Base::GetFade() {
  // The first component found settles the result. An object with an image and a canvas group
  // reports the image's alpha, and a mesh renderer without a material gives 0 without trying the
  // later kinds.
  if (auto* s = GetComponent<R::SpriteRenderer>()) return GetFade(*s);
  if (auto* i = GetComponent<U::Image>()) return GetFade(*i);
  if (auto* m = GetComponent<R::MeshRenderer>()) return GetFade(*m);
  if (auto* g = GetComponent<U::CanvasGroup>()) return GetFade(*g);
  if (auto* t = GetComponent<U::Text>()) return GetFade(*t);
  if (auto* r = GetComponent<U::RawImage>()) return GetFade(*r);
  return 0.0f;
}

float Base::GetFade(R::SpriteRenderer& sprite) { return sprite.color.a; }
float Base::GetFade(U::Image& image) { return image.alpha(); }
// Reads the same single material that SetColor writes, not the whole list that SetFade changes.
float Base::GetFade(R::MeshRenderer& mesh) {
  R::Material* mat = mesh.material();
  return mat ? mat->GetColor(materialColorValue).a : 0.0f;
}
float Base::GetFade(U::CanvasGroup& group) { return group.alpha; }
float Base::GetFade(U::Text& text) { return text.alpha(); }
float Base::GetFade(U::RawImage& image) { return image.alpha(); }

void Base::SetFade(float fade) {
  // The value replaces each alpha rather than scaling it, so differences are levelled: alphas of
  // 0.2 and 0.8 both become 0.5 after SetFade(0.5). Cameras are coloured but not faded.
  if (auto* g = GetComponent<U::CanvasGroup>()) SetFade(*g, fade);
  if (auto* s = GetComponent<R::SpriteRenderer>()) SetFade(*s, fade);
  if (auto* i = GetComponent<U::Image>()) SetFade(*i, fade);
  if (auto* m = GetComponent<R::MeshRenderer>()) SetFade(*m, fade);
  if (auto* t = GetComponent<U::Text>()) SetFade(*t, fade);
  if (auto* r = GetComponent<U::RawImage>()) SetFade(*r, fade);
}

void Base::SetFade(U::CanvasGroup& group, float fade) { group.alpha = fade; }
void Base::SetFade(R::SpriteRenderer& sprite, float fade) { sprite.color.a = fade; }
void Base::SetFade(U::Image& image, float fade) { image.SetAlpha(fade); }
void Base::SetFade(R::MeshRenderer& mesh, float fade) {
  // Empty material slots are skipped. Each colour is read back first so that its own red, green
  // and blue survive: (1, 0.5, 0, 1) faded to 0.3 becomes (1, 0.5, 0, 0.3).
  for (R::Material* mat : mesh.materials())
    if (mat) mat->SetColor(materialColorValue, WithAlpha(mat->GetColor(materialColorValue), fade));
}
void Base::SetFade(U::Text& text, float fade) { text.SetAlpha(fade); }
void Base::SetFade(U::RawImage& image, float fade) { image.SetAlpha(fade); }

// ---- fill ----------------------------------------------------------------------------------

float Base::GetProgress() {
  // An object without an image reads as 0, the same as an image with no fill.
  auto* i = GetComponent<U::Image>();
  return i ? i->fillAmount : 0.0f;
}
void Base::SetProgress(float value) {
  if (auto* i = GetComponent<U::Image>()) i->SetFillAmount(value);
}

// ---- position --------------------------------------------------------------------------------

glm::vec3 Base::GetPosition() {
  if (auto* r = Rect(*this)) return r->anchoredPosition3D();
  return transform().localPosition();
}
float Base::GetPositionX() { return GetPosition().x; }
float Base::GetPositionY() { return GetPosition().y; }
float Base::GetPositionZ() { return GetPosition().z; }

void Base::SetPosition(const glm::vec3& position) {
  // This must make the same choice as GetPosition; otherwise the axis setters and lerps would read
  // one coordinate space and write another.
  if (auto* r = Rect(*this)) r->SetAnchoredPosition3D(position);
  else transform().SetLocalPosition(position);
}
void Base::SetPosition(const glm::vec2& position) { SetPosition(position.x, position.y); }
void Base::SetPosition(float x, float y, float z) { SetPosition(glm::vec3(x, y, z)); }
// The current z is read first, so a flat move keeps depth: from (1, 2, 5), SetPosition(8, 9) gives
// (8, 9, 5).
void Base::SetPosition(float x, float y) { SetPosition(glm::vec3(x, y, GetPositionZ())); }
void Base::SetPositionX(float value) {
  glm::vec3 p = GetPosition();
  p.x = value;
  SetPosition(p);
}
void Base::SetPositionY(float value) {
  glm::vec3 p = GetPosition();
  p.y = value;
  SetPosition(p);
}
void Base::SetPositionZ(float value) {
  glm::vec3 p = GetPosition();
  p.z = value;
  SetPosition(p);
}

void Base::LerpPosition(const glm::vec3& position, float value) { LerpPosition(position, glm::vec3(value)); }
// Each axis has its own factor: 0 leaves it alone, 1 lands on the target, and values outside that
// range are not clamped, so they overshoot. From (0, 10, 0) towards (10, 20, 0) with (0.5, 0, 0)
// the result is (5, 10, 0).
void Base::LerpPosition(const glm::vec3& position, const glm::vec3& value) {
  const glm::vec3 p = GetPosition();
  SetPosition(p + (position - p) * value);
}
// The zero factors hold the other two axes at their current values, whatever `position` has there.
void Base::LerpPositionX(const glm::vec3& position, float value) { LerpPosition(position, glm::vec3(value, 0, 0)); }
void Base::LerpPositionY(const glm::vec3& position, float value) { LerpPosition(position, glm::vec3(0, value, 0)); }
void Base::LerpPositionZ(const glm::vec3& position, float value) { LerpPosition(position, glm::vec3(0, 0, value)); }

// ---- rotation --------------------------------------------------------------------------------

float Base::LerpAngle(float from, float to, float t) {
  // fmod keeps the sign of the difference, so the next two steps bring it into (-180, 180]. From
  // 350 to 10: -340 becomes 20, and t = 0.5 gives 360. From 10 to 350: 340 becomes -20, giving 0.
  // An exact half turn goes in the positive direction. The result is not wrapped back into 0 to
  // 360, and t is not clamped.
  float delta = std::fmod(to - from, 360.0f);
  if (delta < 0.0f) delta += 360.0f;
  if (delta > 180.0f) delta -= 360.0f;
  return from + delta * t;
}

void Base::LerpRotation(const glm::vec3& rotation, float value) {
  // Blending quaternions turns all three axes together along the shorter way, which separate angle
  // lerps would not do.
  const glm::quat to = Engine::Transform::EulerToQuat(rotation);
  transform().SetLocalRotation(glm::slerp(transform().localRotation(), to, value));
}
void Base::LerpRotationX(const glm::vec3& rotation, float value) {
  SetRotationX(LerpAngle(GetRotationX(), rotation.x, value));
}
void Base::LerpRotationY(const glm::vec3& rotation, float value) {
  SetRotationY(LerpAngle(GetRotationY(), rotation.y, value));
}
void Base::LerpRotationZ(const glm::vec3& rotation, float value) {
  SetRotationZ(LerpAngle(GetRotationZ(), rotation.z, value));
}

glm::vec3 Base::GetRotation() { return transform().localEulerAngles(); }
float Base::GetRotationX() { return GetRotation().x; }
float Base::GetRotationY() { return GetRotation().y; }
float Base::GetRotationZ() { return GetRotation().z; }
void Base::SetRotation(const glm::vec3& euler) { transform().SetLocalEulerAngles(euler); }
void Base::SetRotation(const glm::quat& rotation) { transform().SetLocalRotation(rotation); }
void Base::SetRotation(float x, float y, float z) { SetRotation(glm::vec3(x, y, z)); }
// Clears x and y; use SetRotationZ to keep them.
void Base::SetRotation(float z) { SetRotation(glm::vec3(0.0f, 0.0f, z)); }
// The other two angles are taken from the transform's current Euler angles and written back with
// the new one.
void Base::SetRotationX(float angle) {
  glm::vec3 e = GetRotation();
  e.x = angle;
  SetRotation(e);
}
void Base::SetRotationY(float angle) {
  glm::vec3 e = GetRotation();
  e.y = angle;
  SetRotation(e);
}
void Base::SetRotationZ(float angle) {
  glm::vec3 e = GetRotation();
  e.z = angle;
  SetRotation(e);
}

// ---- scale -------------------------------------------------------------------------------------

glm::vec3 Base::GetScale() { return transform().localScale(); }
float Base::GetScaleX() { return GetScale().x; }
float Base::GetScaleY() { return GetScale().y; }
float Base::GetScaleZ() { return GetScale().z; }
void Base::SetScale(float scale) { SetScale(glm::vec3(scale)); }
void Base::SetScale(float x, float y, float z) { SetScale(glm::vec3(x, y, z)); }
void Base::SetScale(const glm::vec3& scale) { transform().SetLocalScale(scale); }
void Base::SetScaleX(float value) {
  glm::vec3 s = GetScale();
  s.x = value;
  SetScale(s);
}
void Base::SetScaleY(float value) {
  glm::vec3 s = GetScale();
  s.y = value;
  SetScale(s);
}
void Base::SetScaleZ(float value) {
  glm::vec3 s = GetScale();
  s.z = value;
  SetScale(s);
}

// The factor is not clamped. From scale 1 towards 3 with 0.25, each call covers a quarter of the
// remaining distance: 1.5, then 1.875.
void Base::LerpScale(const glm::vec3& target, float lerpFactor) {
  const glm::vec3 s = GetScale();
  SetScale(s + (target - s) * lerpFactor);
}
void Base::LerpScaleX(const glm::vec3& target, float lerpFactor) {
  // Only target.x is used, and SetScaleX carries the current y and z over.
  SetScaleX(GetScaleX() + (target.x - GetScaleX()) * lerpFactor);
}
void Base::LerpScaleY(const glm::vec3& target, float lerpFactor) {
  SetScaleY(GetScaleY() + (target.y - GetScaleY()) * lerpFactor);
}
void Base::LerpScaleZ(const glm::vec3& target, float lerpFactor) {
  SetScaleZ(GetScaleZ() + (target.z - GetScaleZ()) * lerpFactor);
}

// ---- flip ----------------------------------------------------------------------------------------

bool Base::GetFlipX() {
  // Without a sprite renderer the answer is false, and SetFlipX has no effect.
  auto* s = GetComponent<R::SpriteRenderer>();
  return s && s->flipX;
}
bool Base::GetFlipY() {
  auto* s = GetComponent<R::SpriteRenderer>();
  return s && s->flipY;
}
void Base::SetFlipX(bool state) {
  if (auto* s = GetComponent<R::SpriteRenderer>()) s->flipX = state;
}
void Base::SetFlipY(bool state) {
  if (auto* s = GetComponent<R::SpriteRenderer>()) s->flipY = state;
}

}  // namespace Kestro::Entities
