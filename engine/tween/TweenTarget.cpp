/*
 * Fills in what each kind of target identifies and watches: a component is watched together with
 * its object, an object alone, and a null pointer leaves the target empty.
 */
#include "engine/tween/TweenTarget.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Engine::Tweening {

TweenTarget::TweenTarget(Component& c) : key(&c), object(&c.object()), component(&c) {}
TweenTarget::TweenTarget(Component* c) {
  if (c) *this = TweenTarget(*c);
}
TweenTarget::TweenTarget(Object& o) : key(&o), object(&o) {}
TweenTarget::TweenTarget(Object* o) {
  if (o) *this = TweenTarget(*o);
}

bool TweenTarget::IsDestroyed() const {
  return (object && object->IsDestroyed()) || (component && component->IsDestroyed());
}

}  // namespace Engine::Tweening
