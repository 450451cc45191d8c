#pragma once
// The second layer of every scene entity: a builder of animations. Every animation call makes one
// tween on the node's own object, appends it to the node's current sequence (made on demand) and
// returns it; `Sequence(...)` closes the sequence, so the next call starts a new one:
//
//   Sequence({Delay(0.2f), Scale(0.1f, 1.2f), Scale(0.1f, 1.0f), Finish([this] { ... })});
//
// A braced list is evaluated left to right, so the calls append in the order written. Sequences
// are kept as handles: the tweening library reuses a sequence once it has ended, and a handle
// tells an ended sequence from a live one. Calls on a missing component make an idle tween of the
// same length so that a sequence keeps its timing.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/tween/Sequence.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweener.h"
#include "framework/scene/Base.h"

namespace Kestro::Entities {

// One entry of the list handed to Sequence(...): any animation call's result. Not read.
struct TweenCall {
  TweenCall(Engine::Tweening::Tween&) {}  // NOLINT(google-explicit-constructor)
  TweenCall(Engine::Tweening::Tween*) {}  // NOLINT(google-explicit-constructor)
};

class Tweener : public Base {
  KESTRO_REFLECTED(Tweener)

 public:
  using Tween = Engine::Tweening::Tween;
  using TweenOf = Engine::Tweening::Tweener;
  using SequenceOf = Engine::Tweening::Sequence;
  using Handle = Engine::Tweening::TweenHandle;
  using Callback = std::function<void()>;
  using LoopType = Engine::Tweening::LoopType;
  using RotateMode = Engine::Tweening::RotateMode;

  static constexpr const char* buttonAnimationName = "button.animation";

  // The tweening library of this node's world (set up on first use).
  Engine::Tweening::TweenManager& Tweens() const;

  // ---- placement -------------------------------------------------------------------------
  // To a local position; a layout rectangle to an anchored 3D position.
  virtual TweenOf& Move(float time, const glm::vec3& point);
  virtual TweenOf& Move(float time, float x, float y, float z);
  // Adds to other running moves; local or world space.
  virtual TweenOf& MoveBy(float time, float x, float y, float z, bool local);
  virtual TweenOf& MoveBy(float time, float x, float y, bool local);
  virtual TweenOf& MoveBy(float time, const glm::vec3& point, bool local);
  // Its 3D rigid body, through MovePosition and MoveRotation; snapping rounds to whole units.
  virtual TweenOf& RBMove(const glm::vec3& to, float duration, bool snapping);
  virtual TweenOf& RBMoveX(float to, float duration, bool snapping);
  virtual TweenOf& RBMoveY(float to, float duration, bool snapping);
  virtual TweenOf& RBMoveZ(float to, float duration, bool snapping);
  virtual TweenOf& RBRotate(const glm::vec3& to, float duration, RotateMode mode);
  virtual TweenOf& Rotate(float time, float x, float y, float z, bool localRotate);
  virtual TweenOf& Rotate(float time, const glm::vec3& euler, bool localRotate);
  virtual TweenOf& Rotate(float time, const glm::quat& rotation);
  virtual TweenOf& Rotate(float time, float rotation);  // z, keeping x and y
  virtual TweenOf& RotateBy(float time, float x, float y, float z);
  virtual TweenOf& RotateBy(float time, const glm::vec3& euler);
  virtual TweenOf& RotateBy(float time, float rotation);  // about z
  virtual TweenOf& Scale(float time, float x, float y, float z);
  virtual TweenOf& Scale(float time, float scale);
  virtual TweenOf& ScaleBy(float time, float x, float y, float z);
  virtual TweenOf& ScaleBy(float time, float scale);

  // ---- camera, fades, colours ---------------------------------------------------------------
  virtual TweenOf& Field(float time, float value);
  // Canvas group, sprite renderer, image, text label, line renderer, renderer, raw image.
  virtual TweenOf& Fade(float time, float fade);
  // Line renderer alpha (both ends) from start to finish.
  virtual TweenOf& Fade(float time, float start, float finish);
  virtual TweenOf& Fade(Engine::Render::SpriteRenderer& sprite, float time, float fade);
  virtual TweenOf& Fade(Engine::UI::Image& image, float time, float fade);
  virtual TweenOf& Fade(Engine::UI::Text& text, float time, float fade);
  virtual TweenOf& Fade(Engine::UI::CanvasGroup& group, float time, float fade);
  virtual TweenOf& Fade(Engine::Render::RendererBase& renderer, float time, float fade);
  virtual TweenOf& Fade(Engine::UI::RawImage& image, float time, float fade);
  virtual TweenOf& Fade(Engine::Render::LineRenderer& line, float time, float start, float finish);
  // Appends a callback that fades every material's "_BaseColor" alpha over `time` (unscaled time
  // when `update`), then an interval of `time`.
  virtual SequenceOf& FadeMaterials(float time, float fade, bool update);
  virtual SequenceOf& FadeMaterials(Engine::Render::RendererBase& renderer, float time, float fade, bool update);
  // Camera, sprite renderer, mesh renderer, material, image, text label, line renderer, raw image.
  virtual TweenOf& Color(float time, float r, float g, float b, float a);
  virtual TweenOf& Color(float time, const Engine::Color& color);
  virtual TweenOf& Color(Engine::Render::Camera& camera, float time, const Engine::Color& color);
  virtual TweenOf& Color(Engine::Render::SpriteRenderer& sprite, float time, const Engine::Color& color);
  virtual TweenOf& Color(Engine::Render::Material& material, float time, const Engine::Color& color);
  virtual TweenOf& Color(Engine::UI::Image& image, float time, const Engine::Color& color);
  virtual TweenOf& Color(Engine::UI::Text& text, float time, const Engine::Color& color);
  virtual TweenOf& Color(Engine::Render::MeshRenderer& mesh, float time, const Engine::Color& color);
  virtual TweenOf& Color(Engine::Render::LineRenderer& line, float time, const Engine::Color& color);
  virtual TweenOf& Color(Engine::UI::RawImage& image, float time, const Engine::Color& color);
  virtual TweenOf& SharedColor(float time, const Engine::Color& color);

  // ---- timeline --------------------------------------------------------------------------
  virtual SequenceOf& Delay(float time);
  virtual SequenceOf& Delay(float time, Callback callback);
  virtual SequenceOf& Delay(float min, float max);  // a uniform draw from the world's Random
  virtual Tween* Finish(Callback callback);    // appends the callback; returns none
  virtual Tween* Complete(Callback callback);  // when the sequence completes
  virtual Tween* Kill(Callback callback);      // when the sequence is killed
  virtual Tween* Loops();                      // forever, restarting
  virtual Tween* Loops(int count, LoopType type);
  virtual Tween* Loops(LoopType type);  // forever
  virtual Tween* Name(std::string_view name);

  // ---- layout rectangle, sound, fill, shake, size, values --------------------------------------
  virtual TweenOf& OffsetMaxX(float time, float value);
  virtual TweenOf& OffsetMaxY(float time, float value);
  virtual TweenOf& OffsetMinX(float time, float value);
  virtual TweenOf& OffsetMinY(float time, float value);
  virtual TweenOf& Pitch(float time, float pitch);
  virtual TweenOf& Pitch(Engine::Audio::AudioSource& source, float time, float pitch);
  virtual TweenOf& Volume(float time, float volume);
  virtual TweenOf& Volume(Engine::Audio::AudioSource& source, float time, float volume);
  virtual TweenOf& Progress(float time, float value);
  virtual TweenOf& Shake(float time, float strength, int vibrate, float randomness, bool fade);
  virtual TweenOf& Shake(float time, const glm::vec3& strength, int vibrate, float randomness, bool fade);
  virtual TweenOf& Size(float time, float x, float y);
  virtual void SetTweenSpeed(std::string_view name, float speed);
  virtual void SetTweensSpeed(float speed);
  virtual TweenOf& Value(float time, float start, float finish, std::function<void(float)> action);

  void OnDisable() override;  // StopTweens(true, false)

  // ---- sequences ---------------------------------------------------------------------------
  virtual void SetTween(Tween* tween);
  virtual Tween* GetTween();
  virtual SequenceOf& CreateSequence();
  virtual void DestroySequence(SequenceOf& sequence, bool complete);
  virtual void PauseSequence(SequenceOf& sequence);
  virtual void ResumeSequence(SequenceOf& sequence);
  virtual Tween* Spawn(std::initializer_list<TweenCall> tweeners);  // does nothing
  // Closes the current sequence (unscaled time on the "UI" layer) and returns it.
  virtual SequenceOf* Sequence(std::initializer_list<TweenCall> calls);
  virtual SequenceOf& GetSequence();
  // Last to first: destroy each sequence (completing it when `complete`), except those named
  // "button.animation" when `reset` is false; with `reset` also kill the tweens aimed at this node.
  virtual void StopTweens(bool reset, bool complete);
  virtual void PauseTweens();
  virtual void ResumeTweens();
  virtual void StopTween(std::string_view name, bool complete);
  // Every live sequence this node made and has not destroyed.
  virtual std::vector<SequenceOf*> GetTweens();
  // The last playing sequence with that id, or none.
  virtual SequenceOf* GetTween(std::string_view name);

 protected:
  // Remembers the tween and appends it to the current sequence.
  TweenOf& Add(TweenOf& tween);
  // Keeps a sequence's place on the timeline when the component is missing.
  TweenOf& Idle(float time);

  std::vector<Handle> sequences;  // every sequence made here and not destroyed (live or ended)
  Handle tween;                   // made by the last animation call
  Handle sequence;                // the open sequence, none when closed

 private:
  // The handles being stopped, in a buffer the node keeps so that stopping (every disposal of a
  // pooled node) allocates nothing once warm. A callback that stops this node's tweens again while
  // the buffer is in use gets a buffer of its own.
  std::vector<Handle> stopping_;
  bool stoppingInUse_ = false;
  friend class StoppingBuffer;
};

}  // namespace Kestro::Entities
