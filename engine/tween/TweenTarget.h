#pragma once
// What a tween works on, for "kill/complete/pause by target" and for lifetime: a tween whose
// target object (or component) is destroyed is killed instead of run. Plain pointers (UI, render
// and audio state reached through getter/setter callbacks) only identify; nothing watches them.
#include "engine/core/Fwd.h"

namespace Engine::Tweening {

struct TweenTarget {
  const void* key = nullptr;        // what "by target" compares
  Object* object = nullptr;         // watched for destruction
  Component* component = nullptr;   // watched for destruction (alone or with its object)

  TweenTarget() = default;
  TweenTarget(Component& c);  // NOLINT(google-explicit-constructor): targets read like values
  TweenTarget(Component* c);  // NOLINT
  TweenTarget(Object& o);     // NOLINT
  TweenTarget(Object* o);     // NOLINT
  TweenTarget(const void* identity) : key(identity) {}  // NOLINT
  // A string is an id, never a target: use the ...ById functions.
  TweenTarget(const char*) = delete;

  explicit operator bool() const { return key != nullptr; }
  // True once the watched object or component is marked for destruction.
  bool IsDestroyed() const;
};

}  // namespace Engine::Tweening
