#pragma once
// A full-screen effect on a camera: the camera draws into an off-screen target, then the effect's
// material draws that picture (as "_MainTex") onto the camera's real target. One effect per
// camera is applied: the first enabled one. The screen-hole transition is a PostEffect with the
// "ScreenHole" shader, driven by "_Center" and the global "_HoleRadius".
#include "engine/core/Component.h"
#include "engine/render/Fwd.h"

namespace Engine::Render {

class PostEffect : public Behaviour {
  KESTRO_REFLECTED(PostEffect)

 public:
  Material* material = nullptr;
};

}  // namespace Engine::Render
