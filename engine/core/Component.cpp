/*
 * Forwards a component's accessors to its owning object and reports changes of the enabled flag to
 * the world.
 */
#include "engine/core/Component.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace Engine {

KESTRO_TYPE(Component, "Engine.Component", void)
void Component::Reflect(TypeBuilder<Component>&) {}

KESTRO_TYPE(Behaviour, "Engine.Behaviour", Component)
void Behaviour::Reflect(TypeBuilder<Behaviour>&) {}

// These need an attached component: object_ is still null while a constructor runs.
Transform& Component::transform() const { return object_->transform(); }
World& Component::world() const { return object_->world(); }
const std::string& Component::name() const { return object_->name(); }

void Component::RefreshLiveState() {
  // Until the component is awakened, or once it is destroyed, a changed flag is merely stored.
  if (!object_ || destroyed_ || !awakened_) return;
  object_->world().SetLive(*this, object_->activeInHierarchy() && IsEnabled());
}

Behaviour::Behaviour() = default;

void Behaviour::SetEnabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  RefreshLiveState();
}

}  // namespace Engine
