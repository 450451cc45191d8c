/*
 * Turns calls such as Move, Fade or Delay into steps of one open sequence, so that calls made one
 * after another also play one after another. A tween call makes its tween in the world's tween
 * library and hands it to Add, which appends it to the sequence that GetSequence finds or creates.
 * Sequence() closes that sequence, and the next call begins a new one. Handles kept in `sequences`
 * let the stop, pause and speed methods reach closed sequences too. Where a needed component or
 * material is missing, a call waits out the same time instead, so later steps keep their timing.
 */
#include "framework/scene/Tweener.h"

#include <cmath>
#include <memory>
#include <stdexcept>

#include "engine/audio/AudioSource.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/scene/TweensManager.h"

namespace Kestro::Entities {

KESTRO_TYPE(Tweener, "Kestro.Entities.Tweener", Base)
void Tweener::Reflect(Engine::TypeBuilder<Tweener>&) {}

using Engine::Color;
using Engine::Tweening::TweenTarget;
namespace R = Engine::Render;
namespace U = Engine::UI;

namespace {
// Null for an ordinary transform; the layout tweens then fall back to Idle.
U::RectTransform* Rect(const Tweener& t) { return dynamic_cast<U::RectTransform*>(&t.transform()); }
// Null both for a dead handle and for a tween that is not a sequence, so callers need only one
// check.
Engine::Tweening::Sequence* AsSequence(const Engine::Tweening::TweenHandle& h) {
  return dynamic_cast<Engine::Tweening::Sequence*>(h.Get());
}
// A graphic's colour through its getter and setter.
template <class G>
std::function<Color()> GetGraphic(G* g) {
  // Holds the bare pointer, as the other accessors here do, so the tween must not step after the
  // graphic is gone.
  return [g] { return g->color(); };
}
template <class G>
std::function<void(const Color&)> SetGraphic(G* g) {
  return [g](const Color& c) { g->SetColor(c); };
}
// Reads and writes the one colour property named by Base::materialColorValue. Every material tween
// in the class goes through this pair, so they all act on the same property.
std::function<Color()> GetMaterial(R::Material* m) {
  return [m] { return m->GetColor(Base::materialColorValue); };
}
std::function<void(const Color&)> SetMaterial(R::Material* m) {
  return [m](const Color& c) { m->SetColor(Base::materialColorValue, c); };
}
// Rounds each axis to a whole unit: (1.6, 0.2, -2.7) becomes (2, 0, -3).
glm::vec3 Snap(const glm::vec3& v, bool snapping) { return snapping ? glm::round(v) : v; }
}  // namespace

// The library belongs to the node's world, so tweens of different worlds are asked for separately.
Engine::Tweening::TweenManager& Tweener::Tweens() const { return Managers::TweensManager::Library(world()); }

namespace {
// Appends to the open sequence; one that already started playing (left open past its first tween
// step) cannot change any more, so the call starts a new sequence instead.
template <class F>
Engine::Tweening::Sequence& AppendToOpen(Tweener& node, F&& append) {
  // `append` can run twice, once on the open sequence and again on the new one, so it must not
  // move anything out of its captures. CreateSequence also makes the new sequence the open one,
  // and the calls that follow continue there.
  Engine::Tweening::Sequence& open = node.GetSequence();
  try {
    return append(open);
  } catch (const std::logic_error&) {
    return append(node.CreateSequence());
  }
}
}  // namespace

// Every tween that becomes a step of its own passes through here. It is remembered in `tween`
// first, so GetTween() returns the latest one made, and the reference returned lets the caller set
// more options on it.
Tweener::TweenOf& Tweener::Add(TweenOf& made) {
  tween = made.handle();
  AppendToOpen(*this, [&](SequenceOf& s) -> SequenceOf& { return s.Append(made); });
  return made;
}

// A tween from 0 to 1 with an empty setter: it changes nothing but takes its full time in the
// sequence. If Fade(2) found nothing to fade and returned at once, a Move after it would start two
// seconds early.
Tweener::TweenOf& Tweener::Idle(float time) {
  return Add(Tweens().Float(0.0f, 1.0f, time, [](float) {}, TweenTarget(static_cast<Engine::Component*>(this))));
}

// ---- placement -----------------------------------------------------------------------------

Tweener::TweenOf& Tweener::Move(float time, const glm::vec3& point) {
  // A layout rectangle moves by its anchored position, anything else by its local position, so
  // `point` is measured differently in the two cases.
  if (auto* r = Rect(*this))
    return Add(Tweens().To(TweenTarget(static_cast<Engine::Component*>(r)), [r] { return r->anchoredPosition3D(); },
                           [r](const glm::vec3& v) { r->SetAnchoredPosition3D(v); }, point, time));
  return Add(Tweens().MoveLocal(transform(), point, time));
}
Tweener::TweenOf& Tweener::Move(float time, float x, float y, float z) { return Move(time, glm::vec3(x, y, z)); }

Tweener::TweenOf& Tweener::MoveBy(float time, float x, float y, float z, bool local) {
  return MoveBy(time, glm::vec3(x, y, z), local);
}
Tweener::TweenOf& Tweener::MoveBy(float time, float x, float y, bool local) {
  return MoveBy(time, glm::vec3(x, y, 0.0f), local);
}
// Works on the transform in both cases; unlike Move, it has no separate path for layout
// rectangles.
Tweener::TweenOf& Tweener::MoveBy(float time, const glm::vec3& point, bool local) {
  return Add(local ? Tweens().MoveLocalBy(transform(), point, time) : Tweens().MoveBy(transform(), point, time));
}

// The start comes from the transform, but each step goes through the body's MovePosition, so that
// the physics engine carries out the move. With snapping the value is rounded at each step, not
// just at the end, so the body advances in whole units.
Tweener::TweenOf& Tweener::RBMove(const glm::vec3& to, float duration, bool snapping) {
  auto* body = GetComponent<Engine::Physics::Rigidbody>();
  if (!body) return Idle(duration);
  Engine::Transform* t = &transform();
  return Add(Tweens().To(TweenTarget(static_cast<Engine::Component*>(body)), [t] { return t->position(); },
                         [body, snapping](const glm::vec3& v) { body->MovePosition(Snap(v, snapping)); }, to,
                         duration));
}
// The other two axes are read now, when the call is made, not when the step begins. If an earlier
// step in the same sequence changes y from 0 to 5, this one brings y back to 0 while it moves x.
// RBMoveY and RBMoveZ do likewise.
Tweener::TweenOf& Tweener::RBMoveX(float to, float duration, bool snapping) {
  glm::vec3 p = transform().position();
  p.x = to;
  return RBMove(p, duration, snapping);
}
Tweener::TweenOf& Tweener::RBMoveY(float to, float duration, bool snapping) {
  glm::vec3 p = transform().position();
  p.y = to;
  return RBMove(p, duration, snapping);
}
Tweener::TweenOf& Tweener::RBMoveZ(float to, float duration, bool snapping) {
  glm::vec3 p = transform().position();
  p.z = to;
  return RBMove(p, duration, snapping);
}

Tweener::TweenOf& Tweener::RBRotate(const glm::vec3& to, float duration, RotateMode mode) {
  auto* body = GetComponent<Engine::Physics::Rigidbody>();
  if (!body) return Idle(duration);
  Engine::Transform* t = &transform();
  // The start is read on the first step, like every other tween's start value.
  struct Start {
    bool read = false;
    glm::quat rotation{1, 0, 0, 0};
    glm::vec3 euler{0.0f};
  };
  // Shared because the setter is stored and may be copied: all copies must see the same `read`
  // flag and start values.
  auto start = std::make_shared<Start>();
  const glm::quat end = Engine::Transform::EulerToQuat(to);
  return Add(Tweens().Float(
      0.0f, 1.0f, duration,
      [=](float v) {
        // Read once, when the step first runs, so earlier steps of the sequence have already
        // turned the object. Reading it again on later steps would measure from a start that is
        // itself moving.
        if (!start->read) {
          start->read = true;
          start->rotation = t->rotation();
          start->euler = t->eulerAngles();
        }
        // Fast takes the short way round, the other modes follow the angles as given. From y 10 to
        // y 350, Fast turns back 20 degrees through 0, while the other branch is at 10 + 340 * 0.5
        // = 180 halfway.
        if (mode == RotateMode::Fast) body->MoveRotation(glm::slerp(start->rotation, end, v));
        else body->MoveRotation(Engine::Transform::EulerToQuat(start->euler + (to - start->euler) * v));
      },
      TweenTarget(static_cast<Engine::Component*>(body))));
}

Tweener::TweenOf& Tweener::Rotate(float time, float x, float y, float z, bool localRotate) {
  return Rotate(time, glm::vec3(x, y, z), localRotate);
}
Tweener::TweenOf& Tweener::Rotate(float time, const glm::vec3& euler, bool localRotate) {
  return Add(localRotate ? Tweens().RotateLocal(transform(), euler, time) : Tweens().Rotate(transform(), euler, time));
}
Tweener::TweenOf& Tweener::Rotate(float time, const glm::quat& rotation) {
  return Add(Tweens().RotateQuaternion(transform(), rotation, time));
}
// Turns about z only. The x and y angles are read when the call is made and become part of the
// target, so turns about them by earlier steps of the sequence are undone.
Tweener::TweenOf& Tweener::Rotate(float time, float rotation) {
  const glm::vec3 e = transform().eulerAngles();
  return Add(Tweens().Rotate(transform(), glm::vec3(e.x, e.y, rotation), time));
}
Tweener::TweenOf& Tweener::RotateBy(float time, float x, float y, float z) {
  return RotateBy(time, glm::vec3(x, y, z));
}
Tweener::TweenOf& Tweener::RotateBy(float time, const glm::vec3& euler) {
  return Add(Tweens().RotateLocalBy(transform(), euler, time));
}
// A single angle is about z here too, but it is added to the rotation, so nothing has to be read
// beforehand.
Tweener::TweenOf& Tweener::RotateBy(float time, float rotation) { return RotateBy(time, glm::vec3(0, 0, rotation)); }

Tweener::TweenOf& Tweener::Scale(float time, float x, float y, float z) {
  return Add(Tweens().Scale(transform(), glm::vec3(x, y, z), time));
}
Tweener::TweenOf& Tweener::Scale(float time, float scale) { return Scale(time, scale, scale, scale); }
Tweener::TweenOf& Tweener::ScaleBy(float time, float x, float y, float z) {
  return Add(Tweens().ScaleBy(transform(), glm::vec3(x, y, z), time));
}
Tweener::TweenOf& Tweener::ScaleBy(float time, float scale) { return ScaleBy(time, scale, scale, scale); }

// ---- camera, fades, colours -------------------------------------------------------------------

Tweener::TweenOf& Tweener::Field(float time, float value) {
  auto* c = GetComponent<R::Camera>();
  if (!c) return Idle(time);
  return Add(Tweens().To(TweenTarget(static_cast<Engine::Component*>(c)), [c] { return c->fieldOfView; },
                         [c](float v) { c->fieldOfView = v; }, value, time));
}

// The first component found decides and the rest are left alone. A canvas group comes first, so an
// object with both a group and an image fades the group's alpha and keeps the image's own colour.
// The specific renderers are tried before RendererBase, which fades through the material.
Tweener::TweenOf& Tweener::Fade(float time, float fade) {
  if (auto* g = GetComponent<U::CanvasGroup>()) return Fade(*g, time, fade);
  if (auto* s = GetComponent<R::SpriteRenderer>()) return Fade(*s, time, fade);
  if (auto* i = GetComponent<U::Image>()) return Fade(*i, time, fade);
  if (auto* t = GetComponent<U::Text>()) return Fade(*t, time, fade);
  // The start alpha is read now, when the call is made, because the line overload needs both ends.
  // The other branches leave reading the start to the tween.
  if (auto* l = GetComponent<R::LineRenderer>()) return Fade(*l, time, l->startColor.a, fade);
  if (auto* r = GetComponent<R::RendererBase>()) return Fade(*r, time, fade);
  if (auto* r = GetComponent<U::RawImage>()) return Fade(*r, time, fade);
  return Idle(time);
}
// Only lines are supported in this form; any other object idles for the same time.
Tweener::TweenOf& Tweener::Fade(float time, float start, float finish) {
  auto* l = GetComponent<R::LineRenderer>();
  if (!l) return Idle(time);
  return Fade(*l, time, start, finish);
}
Tweener::TweenOf& Tweener::Fade(R::SpriteRenderer& sprite, float time, float fade) {
  R::SpriteRenderer* s = &sprite;
  return Add(Tweens().Fade(TweenTarget(static_cast<Engine::Component*>(s)), [s] { return s->color; },
                           [s](const Engine::Color& c) { s->color = c; }, fade, time));
}
Tweener::TweenOf& Tweener::Fade(U::Image& image, float time, float fade) {
  return Add(Tweens().Fade(TweenTarget(static_cast<Engine::Component*>(&image)), GetGraphic(&image),
                           SetGraphic(&image), fade, time));
}
Tweener::TweenOf& Tweener::Fade(U::Text& text, float time, float fade) {
  return Add(Tweens().Fade(TweenTarget(static_cast<Engine::Component*>(&text)), GetGraphic(&text), SetGraphic(&text),
                           fade, time));
}
// Tweens the group's single alpha value, so the colours of the graphics are not written.
Tweener::TweenOf& Tweener::Fade(U::CanvasGroup& group, float time, float fade) {
  U::CanvasGroup* g = &group;
  return Add(Tweens().To(TweenTarget(static_cast<Engine::Component*>(g)), [g] { return g->alpha; },
                         [g](float v) { g->alpha = v; }, fade, time));
}
Tweener::TweenOf& Tweener::Fade(R::RendererBase& renderer, float time, float fade) {
  R::Material* m = renderer.material();
  if (!m) return Idle(time);
  return Add(Tweens().Fade(TweenTarget(static_cast<Engine::Component*>(&renderer)), GetMaterial(m), SetMaterial(m),
                           fade, time));
}
Tweener::TweenOf& Tweener::Fade(U::RawImage& image, float time, float fade) {
  return Add(Tweens().Fade(TweenTarget(static_cast<Engine::Component*>(&image)), GetGraphic(&image),
                           SetGraphic(&image), fade, time));
}
// Both ends of the line get the same alpha, so a line whose ends differed loses that difference on
// the first step. The red, green and blue of each end are kept.
Tweener::TweenOf& Tweener::Fade(R::LineRenderer& line, float time, float start, float finish) {
  R::LineRenderer* l = &line;
  return Add(Tweens().Float(
      start, finish, time,
      [l](float a) {
        l->startColor.a = a;
        l->endColor.a = a;
      },
      TweenTarget(static_cast<Engine::Component*>(l))));
}

// Without a renderer the sequence still waits for `time`.
Tweener::SequenceOf& Tweener::FadeMaterials(float time, float fade, bool update) {
  auto* r = GetComponent<R::RendererBase>();
  if (!r) return Delay(time);
  return FadeMaterials(*r, time, fade, update);
}
Tweener::SequenceOf& Tweener::FadeMaterials(R::RendererBase& renderer, float time, float fade, bool update) {
  Engine::Tweening::TweenManager* tweens = &Tweens();
  R::RendererBase* r = &renderer;
  // Runs when the sequence reaches it, so the list of materials is read then and not when the call
  // is made. The captures are values and bare pointers, because this method has long returned by
  // that time.
  auto fadeAll = [tweens, r, time, fade, update] {
    // Each material gets a fade of its own, started together and running beside the sequence, not
    // as steps in it. Empty slots are skipped.
    for (R::Material* m : r->materials())
      if (m)
        tweens->Fade(TweenTarget(static_cast<Engine::Component*>(r)), GetMaterial(m), SetMaterial(m), fade, time)
            .SetIgnoreTimeScale(update);
  };
  // The callback takes no time by itself; the interval of the same length holds back the next step
  // while the fades run.
  return AppendToOpen(*this, [&](SequenceOf& s) -> SequenceOf& { return s.AppendCallback(fadeAll).AppendInterval(time); });
}

Tweener::TweenOf& Tweener::Color(float time, float r, float g, float b, float a) {
  return Color(time, Engine::Color(r, g, b, a));
}
// As in Fade, the first component found decides, but the order differs: a camera comes first and
// changes its background, and there is no case for a canvas group. A renderer without a material
// falls through to the graphics below, except a mesh renderer, whose own overload then idles.
Tweener::TweenOf& Tweener::Color(float time, const Engine::Color& color) {
  if (auto* c = GetComponent<R::Camera>()) return Color(*c, time, color);
  if (auto* s = GetComponent<R::SpriteRenderer>()) return Color(*s, time, color);
  if (auto* m = GetComponent<R::MeshRenderer>()) return Color(*m, time, color);
  if (auto* l = GetComponent<R::LineRenderer>()) return Color(*l, time, color);
  // Any other renderer: its material.
  if (auto* r = GetComponent<R::RendererBase>())
    if (R::Material* m = r->material()) return Color(*m, time, color);
  if (auto* i = GetComponent<U::Image>()) return Color(*i, time, color);
  if (auto* t = GetComponent<U::Text>()) return Color(*t, time, color);
  if (auto* r = GetComponent<U::RawImage>()) return Color(*r, time, color);
  return Idle(time);
}
Tweener::TweenOf& Tweener::Color(R::Camera& camera, float time, const Engine::Color& color) {
  R::Camera* c = &camera;
  return Add(Tweens().To(TweenTarget(static_cast<Engine::Component*>(c)), [c] { return c->backgroundColor; },
                         [c](const Engine::Color& v) { c->backgroundColor = v; }, color, time));
}
Tweener::TweenOf& Tweener::Color(R::SpriteRenderer& sprite, float time, const Engine::Color& color) {
  R::SpriteRenderer* s = &sprite;
  return Add(Tweens().To(TweenTarget(static_cast<Engine::Component*>(s)), [s] { return s->color; },
                         [s](const Engine::Color& v) { s->color = v; }, color, time));
}
// The target is the material itself, since no component is known here. A kill by a component's
// target does not match this tween.
Tweener::TweenOf& Tweener::Color(R::Material& material, float time, const Engine::Color& color) {
  return Add(Tweens().To(TweenTarget(static_cast<const void*>(&material)), GetMaterial(&material),
                         SetMaterial(&material), color, time));
}
Tweener::TweenOf& Tweener::Color(U::Image& image, float time, const Engine::Color& color) {
  return Add(Tweens().To(TweenTarget(static_cast<Engine::Component*>(&image)), GetGraphic(&image), SetGraphic(&image),
                         color, time));
}
Tweener::TweenOf& Tweener::Color(U::Text& text, float time, const Engine::Color& color) {
  return Add(Tweens().To(TweenTarget(static_cast<Engine::Component*>(&text)), GetGraphic(&text), SetGraphic(&text),
                         color, time));
}
Tweener::TweenOf& Tweener::Color(R::MeshRenderer& mesh, float time, const Engine::Color& color) {
  R::Material* m = mesh.material();
  if (!m) return Idle(time);
  return Add(Tweens().To(TweenTarget(static_cast<Engine::Component*>(&mesh)), GetMaterial(m), SetMaterial(m), color,
                         time));
}
// The start is taken from the line's first colour, and every step writes both ends, so a
// two-coloured line becomes one colour at the first step.
Tweener::TweenOf& Tweener::Color(R::LineRenderer& line, float time, const Engine::Color& color) {
  R::LineRenderer* l = &line;
  return Add(Tweens().To(TweenTarget(static_cast<Engine::Component*>(l)), [l] { return l->startColor; },
                         [l](const Engine::Color& v) {
                           l->startColor = v;
                           l->endColor = v;
                         },
                         color, time));
}
Tweener::TweenOf& Tweener::Color(U::RawImage& image, float time, const Engine::Color& color) {
  return Add(Tweens().To(TweenTarget(static_cast<Engine::Component*>(&image)), GetGraphic(&image), SetGraphic(&image),
                         color, time));
}
// Works on the shared material, so everything drawn with that material changes with it. The target
// is the material too, not this node's renderer.
Tweener::TweenOf& Tweener::SharedColor(float time, const Engine::Color& color) {
  auto* mesh = GetComponent<R::MeshRenderer>();
  R::Material* m = mesh ? mesh->sharedMaterial() : nullptr;
  if (!m) return Idle(time);
  return Add(Tweens().To(TweenTarget(static_cast<const void*>(m)), GetMaterial(m), SetMaterial(m), color, time));
}

// ---- timeline ------------------------------------------------------------------------------------

Tweener::SequenceOf& Tweener::Delay(float time) {
  return AppendToOpen(*this, [&](SequenceOf& s) -> SequenceOf& { return s.AppendInterval(time); });
}
// The wait comes first, then the callback. The callback is copied and not moved, since the append
// may be tried a second time on a new sequence.
Tweener::SequenceOf& Tweener::Delay(float time, Callback callback) {
  return AppendToOpen(*this,
                      [&](SequenceOf& s) -> SequenceOf& { return s.AppendInterval(time).AppendCallback(callback); });
}
// The random length is drawn once, when the call is made, so a looping sequence repeats the same
// wait.
Tweener::SequenceOf& Tweener::Delay(float min, float max) { return Delay(world().random().Range(min, max)); }
// Adds the callback as a step at the current end of the sequence; steps added later play after it.
// Complete() instead attaches to the end of the whole sequence.
Tweener::Tween* Tweener::Finish(Callback callback) {
  AppendToOpen(*this, [&](SequenceOf& s) -> SequenceOf& { return s.AppendCallback(callback); });
  return nullptr;
}
// Acts on the open sequence and makes one when none is open, as Kill, Loops and Name do. These
// calls must therefore come before Sequence() closes it, or they apply to a new, empty one.
Tweener::Tween* Tweener::Complete(Callback callback) {
  GetSequence().OnComplete(std::move(callback));
  return nullptr;
}
Tweener::Tween* Tweener::Kill(Callback callback) {
  GetSequence().OnKill(std::move(callback));
  return nullptr;
}
// The same as Loops(-1, LoopType::Restart).
Tweener::Tween* Tweener::Loops() {
  GetSequence().SetLoops(-1, LoopType::Restart);
  return nullptr;
}
Tweener::Tween* Tweener::Loops(int count, LoopType type) {
  GetSequence().SetLoops(count, type);
  return nullptr;
}
Tweener::Tween* Tweener::Loops(LoopType type) {
  GetSequence().SetLoops(-1, type);
  return nullptr;
}
// The name is what StopTween, GetTween and SetTweenSpeed compare with.
Tweener::Tween* Tweener::Name(std::string_view name) {
  GetSequence().SetId(name);
  return nullptr;
}

// ---- layout rectangle, sound, fill, shake, size, values -----------------------------------------

#define KESTRO_DETAIL_OFFSET_TWEEN(Method, Getter, Setter, Axis)                                             \
  Tweener::TweenOf& Tweener::Method(float time, float value) {                                               \
    auto* r = Rect(*this);                                                                                   \
    if (!r) return Idle(time);                                                                               \
    return Add(Tweens().To(                                                                                  \
        TweenTarget(static_cast<Engine::Component*>(r)), [r] { return r->Getter().Axis; },                   \
        [r](float v) {                                                                                       \
          glm::vec2 o = r->Getter();                                                                         \
          o.Axis = v;                                                                                        \
          r->Setter(o);                                                                                      \
        },                                                                                                   \
        value, time));                                                                                       \
  }
// Each step reads the offset again and replaces one axis only, so an x and a y tween can run
// together without overwriting each other. With an offset of (10, 20), an x tween to 50 writes
// (30, 20) halfway if its progress is even.
KESTRO_DETAIL_OFFSET_TWEEN(OffsetMaxX, offsetMax, SetOffsetMax, x)
KESTRO_DETAIL_OFFSET_TWEEN(OffsetMaxY, offsetMax, SetOffsetMax, y)
KESTRO_DETAIL_OFFSET_TWEEN(OffsetMinX, offsetMin, SetOffsetMin, x)
KESTRO_DETAIL_OFFSET_TWEEN(OffsetMinY, offsetMin, SetOffsetMin, y)
#undef KESTRO_DETAIL_OFFSET_TWEEN

Tweener::TweenOf& Tweener::Pitch(float time, float pitch) {
  auto* s = GetComponent<Engine::Audio::AudioSource>();
  if (!s) return Idle(time);
  return Pitch(*s, time, pitch);
}
Tweener::TweenOf& Tweener::Pitch(Engine::Audio::AudioSource& source, float time, float pitch) {
  Engine::Audio::AudioSource* s = &source;
  return Add(Tweens().To(TweenTarget(static_cast<Engine::Component*>(s)), [s] { return s->pitch; },
                         [s](float v) { s->pitch = v; }, pitch, time));
}
Tweener::TweenOf& Tweener::Volume(float time, float volume) {
  auto* s = GetComponent<Engine::Audio::AudioSource>();
  if (!s) return Idle(time);
  return Volume(*s, time, volume);
}
Tweener::TweenOf& Tweener::Volume(Engine::Audio::AudioSource& source, float time, float volume) {
  Engine::Audio::AudioSource* s = &source;
  return Add(Tweens().To(TweenTarget(static_cast<Engine::Component*>(s)), [s] { return s->volume; },
                         [s](float v) { s->volume = v; }, volume, time));
}
// Written through SetFillAmount and not to the field directly, unlike pitch and volume.
Tweener::TweenOf& Tweener::Progress(float time, float value) {
  auto* i = GetComponent<U::Image>();
  if (!i) return Idle(time);
  return Add(Tweens().To(TweenTarget(static_cast<Engine::Component*>(i)), [i] { return i->fillAmount; },
                         [i](float v) { i->SetFillAmount(v); }, value, time));
}
// One strength for all three axes.
Tweener::TweenOf& Tweener::Shake(float time, float strength, int vibrate, float randomness, bool fade) {
  return Shake(time, glm::vec3(strength), vibrate, randomness, fade);
}
// Shakes the local position, so a moving parent still carries the object along.
Tweener::TweenOf& Tweener::Shake(float time, const glm::vec3& strength, int vibrate, float randomness, bool fade) {
  return Add(Tweens().ShakeLocalPosition(transform(), time, strength, vibrate, randomness, fade));
}
Tweener::TweenOf& Tweener::Size(float time, float x, float y) {
  auto* r = Rect(*this);
  if (!r) return Idle(time);
  return Add(Tweens().To(TweenTarget(static_cast<Engine::Component*>(r)), [r] { return r->sizeDelta(); },
                         [r](const glm::vec2& v) { r->SetSizeDelta(v); }, glm::vec2(x, y), time));
}
// Reaches only the newest playing sequence of that name; a paused one is not found and keeps its
// speed.
void Tweener::SetTweenSpeed(std::string_view name, float speed) {
  if (SequenceOf* s = GetTween(name)) s->SetTimeScale(speed);
}
// Reaches every live sequence, paused ones and the one still open included.
void Tweener::SetTweensSpeed(float speed) {
  for (SequenceOf* s : GetTweens()) s->SetTimeScale(speed);
}
// The caller's function receives the values; the tween's target is this component, as in Idle.
Tweener::TweenOf& Tweener::Value(float time, float start, float finish, std::function<void(float)> action) {
  return Add(Tweens().Float(start, finish, time, std::move(action), TweenTarget(static_cast<Engine::Component*>(this))));
}

// Kills without completing. With `reset` on, button animations are stopped as well.
void Tweener::OnDisable() { StopTweens(true, false); }

// ---- sequences -------------------------------------------------------------------------------------

void Tweener::SetTween(Tween* made) { tween = made ? made->handle() : Handle(); }
Tweener::Tween* Tweener::GetTween() { return tween.Get(); }

// The new sequence becomes the open one and also joins `sequences`, so it can still be stopped
// after it is closed. The one open before is not stopped; it just takes no more steps from here.
Tweener::SequenceOf& Tweener::CreateSequence() {
  // Sequences that ended by themselves leave dead handles behind; drop them here.
  std::erase_if(sequences, [](const Handle& h) { return !h.Get(); });
  SequenceOf& made = Tweens().CreateSequence();
  made.SetTarget(TweenTarget(static_cast<Engine::Component*>(this)));
  sequence = made.handle();
  sequences.push_back(sequence);
  return made;
}

void Tweener::DestroySequence(SequenceOf& s, bool complete) {
  // The handle is taken and the list cleaned before the kill, because `s` may no longer be usable
  // afterwards and a kill callback should find the list without it.
  const Handle h = s.handle();
  std::erase_if(sequences, [&](const Handle& x) { return x.Get() == h.Get(); });
  s.Kill(complete);
}

void Tweener::PauseSequence(SequenceOf& s) { s.Pause(); }
void Tweener::ResumeSequence(SequenceOf& s) { s.Play(); }
Tweener::Tween* Tweener::Spawn(std::initializer_list<TweenCall>) { return nullptr; }

// The calls in the list have already run when this body starts, since arguments are evaluated
// first, and a braced list is evaluated left to right. Their steps are thus in the open sequence
// in the order written, and all that is left is to close it.
Tweener::SequenceOf* Tweener::Sequence(std::initializer_list<TweenCall>) {
  SequenceOf& s = GetSequence();
  // Objects on the UI layer keep animating at normal speed when game time is slowed or stopped.
  if (object().layer() == world().NameToLayer("UI")) s.SetIgnoreTimeScale(true);
  // Only the open handle is cleared. The sequence stays in `sequences`, so it can still be
  // stopped, paused or found by name.
  sequence = Handle();
  return &s;
}

// An open sequence that has ended or been killed gives null here and is replaced, so callers
// always get a live one.
Tweener::SequenceOf& Tweener::GetSequence() {
  if (SequenceOf* open = AsSequence(sequence)) return *open;
  return CreateSequence();
}

// The node's stopping buffer while it is free, else a fresh one; handed back empty.
class StoppingBuffer {
 public:
  explicit StoppingBuffer(Tweener& node)
      : node_(node), owned_(!node.stoppingInUse_), handles_(owned_ ? node.stopping_ : own_) {
    node_.stoppingInUse_ = true;
  }
  ~StoppingBuffer() {
    handles_.clear();
    // Only the holder of the node's buffer frees it. A nested one must leave the flag set, because
    // the outer loop is still reading that buffer.
    if (owned_) node_.stoppingInUse_ = false;
  }
  // Copying is ruled out because `handles_` may refer to the object's own list, and two owners
  // would both free the flag.
  StoppingBuffer(const StoppingBuffer&) = delete;
  StoppingBuffer& operator=(const StoppingBuffer&) = delete;
  std::vector<Tweener::Handle>& handles() { return handles_; }

 private:
  Tweener& node_;
  bool owned_;
  std::vector<Tweener::Handle> own_;
  std::vector<Tweener::Handle>& handles_;
};

void Tweener::StopTweens(bool reset, bool complete) {
  // Callbacks of killed sequences may start new ones: those are kept. The swap leaves `sequences`
  // empty with the buffer's storage, so neither list loses its capacity.
  StoppingBuffer buffer(*this);
  std::vector<Handle>& stopping = buffer.handles();
  stopping.swap(sequences);
  // Closes the open sequence too, so a callback that starts a tween gets a new sequence and does
  // not add to one about to be killed.
  sequence = Handle();
  for (auto it = stopping.rbegin(); it != stopping.rend(); ++it) {
    SequenceOf* s = AsSequence(*it);
    // A handle may be dead because its sequence ended by itself or because an earlier callback in
    // this loop killed it.
    if (!s) continue;
    if (!reset && s->id() == buttonAnimationName) continue;
    s->Kill(complete);
  }
  if (reset && !stopping.empty()) Tweens().Kill(TweenTarget(static_cast<Engine::Component*>(this)));
}

// Newest first. The handles stay in the list, so ResumeTweens finds the same sequences again.
void Tweener::PauseTweens() {
  for (auto it = sequences.rbegin(); it != sequences.rend(); ++it)
    if (SequenceOf* s = AsSequence(*it)) PauseSequence(*s);
}
void Tweener::ResumeTweens() {
  for (auto it = sequences.rbegin(); it != sequences.rend(); ++it)
    if (SequenceOf* s = AsSequence(*it)) ResumeSequence(*s);
}

void Tweener::StopTween(std::string_view name, bool complete) {
  StoppingBuffer buffer(*this);
  std::vector<Handle>& matching = buffer.handles();
  // Collected first and destroyed afterwards, because DestroySequence erases from `sequences` and
  // would break this loop. Paused sequences match as well, unlike in GetTween(name).
  for (auto it = sequences.rbegin(); it != sequences.rend(); ++it)
    if (SequenceOf* s = AsSequence(*it); s && s->id() == name) matching.push_back(*it);
  for (const Handle& h : matching)
    if (SequenceOf* s = AsSequence(h)) DestroySequence(*s, complete);
}

// Returns a separate list, so the caller may stop or create sequences while going through it. The
// pointers themselves are good only while their sequences live.
std::vector<Tweener::SequenceOf*> Tweener::GetTweens() {
  std::vector<SequenceOf*> live;
  for (const Handle& h : sequences)
    if (SequenceOf* s = AsSequence(h)) live.push_back(s);
  return live;
}

// Searches from the newest back, so when several share a name the latest one playing is returned.
// Paused and ended ones do not count.
Tweener::SequenceOf* Tweener::GetTween(std::string_view name) {
  for (auto it = sequences.rbegin(); it != sequences.rend(); ++it)
    if (SequenceOf* s = AsSequence(*it); s && s->id() == name && s->IsPlaying()) return s;
  return nullptr;
}

}  // namespace Kestro::Entities
