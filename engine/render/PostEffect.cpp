/*
 * Registers PostEffect as a Behaviour and reflects its one field, the material.
 */
#include "engine/render/PostEffect.h"

#include "engine/render/Material.h"

namespace Engine::Render {

KESTRO_TYPE(PostEffect, "Engine.Render.PostEffect", Behaviour)
void PostEffect::Reflect(TypeBuilder<PostEffect>& t) { t.field("material", &PostEffect::material); }

}  // namespace Engine::Render
