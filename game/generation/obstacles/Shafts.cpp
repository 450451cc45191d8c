/*
 * Moves the shafts a small step on each Update: a rotating one turns about its y axis, a sliding
 * one carries its handle to and fro. Both steps are speed / 60 times the TimeManager's time
 * modification, so slowed time slows them alike. Every shaft pushes a runner back along z.
 */
#include "game/generation/obstacles/Shafts.h"

#include "engine/core/Transform.h"
#include "game/flow/TimeManager.h"

namespace Kestro::Application::Generation {

KESTRO_TYPE(Shaft, "Kestro.Application.Generation.Shaft", Obstacle)
void Shaft::Reflect(Engine::TypeBuilder<Shaft>& t) { t.field("speed", &Shaft::speed); }

glm::vec3 Shaft::GetPushVector(const glm::vec3&) { return {0.0f, 0.0f, -0.7f}; }

KESTRO_TYPE(RotatingShaft, "Kestro.Application.Generation.RotatingShaft", Shaft)
void RotatingShaft::Reflect(Engine::TypeBuilder<RotatingShaft>&) {}

float RotatingShaft::Side() const { return transform().localPosition().x >= 0.0f ? 1.0f : -1.0f; }

void RotatingShaft::Update() {
  Shaft::Update();
  // With speed 60 and a time modification of 1 this is one degree per update, negative on the
  // left.
  const float degrees = speed / 60.0f * Side() * Managers::TimeManager::GetTimeModification();
  transform().Rotate(glm::vec3(0.0f, degrees, 0.0f));
}

KESTRO_TYPE(SlidingShaft, "Kestro.Application.Generation.SlidingShaft", Shaft)
void SlidingShaft::Reflect(Engine::TypeBuilder<SlidingShaft>& t) {
  t.field("handle", &SlidingShaft::handle).field("length", &SlidingShaft::length);
}

void SlidingShaft::OnCreate() {
  Shaft::OnCreate();
  speedMod = 1.0f;
  if (!handle) return;
  glm::vec3 p = handle->transform().localPosition();
  // Only the sliding axis is zeroed, which keeps the handle's authored offset on the other two.
  p[Axis()] = 0.0f;
  handle->transform().SetLocalPosition(p);
}

void SlidingShaft::Update() {
  Shaft::Update();
  if (!handle) return;
  glm::vec3 p = handle->transform().localPosition();
  p[Axis()] += speed * speedMod / 60.0f * Managers::TimeManager::GetTimeModification();
  handle->transform().SetLocalPosition(p);
  // Tested after the move, so the handle may pass an end by up to one step before turning back.
  // With speed 1, length 5 and a time modification of 1, one way takes about 300 updates.
  if (p[Axis()] < 0.0f || p[Axis()] >= length) speedMod = -speedMod;
}

KESTRO_TYPE(SlidingShaftVertical, "Kestro.Application.Generation.SlidingShaftVertical", SlidingShaft)
void SlidingShaftVertical::Reflect(Engine::TypeBuilder<SlidingShaftVertical>&) {}

}  // namespace Kestro::Application::Generation
