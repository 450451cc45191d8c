#include "game/RunnerShowcase.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TrailRenderer.h"

namespace Kestro {

KESTRO_TYPE(RunnerShowcase, "Kestro.RunnerShowcase", Engine::Behaviour)

void RunnerShowcase::Reflect(Engine::TypeBuilder<RunnerShowcase>& t) {
  t.field("state", &RunnerShowcase::state)
      .field("bools", &RunnerShowcase::bools)
      .field("runSpeed", &RunnerShowcase::runSpeed)
      .field("routine", &RunnerShowcase::routine)
      .field("airHeight", &RunnerShowcase::airHeight)
      .field("advance", &RunnerShowcase::advance)
      .field("color", &RunnerShowcase::color);
}

// One loop of a routine: the moments (seconds into the loop) at which its phases 1, 2, ... begin;
// the last one ends the loop. Phase 0 (from 0) is running.
struct ShowcaseRoutine {
  const char* name;
  float phases[4];
  int count;
};

namespace {

constexpr ShowcaseRoutine kRoutines[] = {
    {"vault", {1.2f, 1.55f, 2.45f, 2.9f}, 4},  // plant and hang | thrown off | land | loop
    {"jump", {1.0f, 1.8f, 2.4f, 0.0f}, 3},     // jump with the flip | land | loop
    {"punch", {1.0f, 2.3f, 2.9f, 0.0f}, 3},    // hit in the air, tumbling | land | loop
    {"slide", {1.2f, 2.6f, 3.2f, 0.0f}, 3},    // slide | run | loop
};

const ShowcaseRoutine* Find(const std::string& name) {
  for (const auto& r : kRoutines)
    if (name == r.name) return &r;
  return nullptr;
}

constexpr float kFlipTween = 0.3f;  // as the race's flip: FlipSpeedMlt from 3 to 1 over 0.3 s

}  // namespace

void RunnerShowcase::Start() {
  animator_ = object().GetComponentInChildren<Engine::Animation::Animator>();
  baseY_ = transform().localPosition().y;
  baseZ_ = transform().localPosition().z;
  SetTrails(false, true);
  Engine::Render::MaterialPropertyBlock block;
  block.SetColor("_BaseColor", color);
  for (auto* r : object().GetComponentsInChildren<Engine::Render::MeshRenderer>(true))
    if (r->sharedMaterial() && r->sharedMaterial()->name == "Runner") r->SetPropertyBlock(block);
  if (!animator_) return;
  for (const auto& b : bools) animator_->SetBool(b, true);
  animator_->SetFloat("RunSpeeMlt", runSpeed);
  if (!state.empty()) animator_->Play(state);
}

void RunnerShowcase::Begin(const ShowcaseRoutine& r, int phase) {
  phase_ = phase;
  const std::string_view name = r.name;
  // In the air from this phase's start to the landing's (the arc's end).
  auto air = [&](int landingPhase) {
    airFrom_ = clock_;
    airTime_ = r.phases[landingPhase - 1] - r.phases[phase - 1];
    airStartY_ = transform().localPosition().y - baseY_;
    if (advance != 0.0f) SetTrails(true, false);  // a trail of a figure standing still is a post
  };
  if (name == "vault") {
    if (phase == 1) {  // the pole is planted: hang on it while it swings (the figure rises with it)
      animator_->SetTrigger("startVault");
      animator_->SetBool("AutoFall", false);
      air(3);
    } else if (phase == 2) {  // the automatic end throws the runner off into the air
      animator_->ResetTrigger("startVault");
      animator_->SetBool("AutoFall", true);
      animator_->SetBool("IsJump", true);
    } else if (phase == 3) {
      Land();
    }
  } else if (name == "jump") {
    if (phase == 1) {
      animator_->Play("Flip");
      animator_->ResetTrigger("FlipEnd");
      animator_->SetFloat("FlipSpeedMlt", 3.0f);
      flipTween_ = 0.0f;
      animator_->SetBool("IsJump", true);
      air(2);
    } else if (phase == 2) {
      Land();
    }
  } else if (name == "punch") {
    if (phase == 1) {
      animator_->SetBool("IsJump", true);
      animator_->SetBool("isPunchedInAir", true);
      animator_->Play("Fly");
      air(2);
    } else if (phase == 2) {
      Land();
    }
  } else if (name == "slide") {
    if (phase == 1) {
      animator_->SetBool("IsSlide", true);
    } else if (phase == 2) {
      animator_->SetBool("IsSlide", false);
      animator_->CrossFadeInFixedTime("Run", 0.1f);
    }
  }
}

void RunnerShowcase::SetTrails(bool emitting, bool clear) {
  for (auto* t : object().GetComponentsInChildren<Engine::Render::TrailRenderer>(true)) {
    t->emitting = emitting;
    if (clear) t->Clear();
  }
}

void RunnerShowcase::Land() {
  SetTrails(false, false);
  animator_->SetBool("IsJump", false);
  animator_->SetBool("isPunchedInAir", false);
  animator_->CrossFadeInFixedTime("Run", 0.1f);
  airTime_ = 0.0f;
}

void RunnerShowcase::Update() {
  if (!animator_) return;
  const float dt = world().time().deltaTime;
  animator_->SetFloat("RunSpeeMlt", runSpeed);
  if (flipTween_ >= 0.0f) {
    flipTween_ += dt;
    const float k = std::min(flipTween_ / kFlipTween, 1.0f);
    animator_->SetFloat("FlipSpeedMlt", 3.0f + (1.0f - 3.0f) * k);
    if (k >= 1.0f) {
      animator_->SetTrigger("FlipEnd");
      flipTween_ = -1.0f;
    }
  }
  const ShowcaseRoutine* r = Find(routine);
  if (!r) return;
  clock_ += dt;
  const float loop = r->phases[r->count - 1];
  if (clock_ >= loop) {
    clock_ -= loop;
    phase_ = 0;
    if (advance != 0.0f) SetTrails(false, true);  // back to the start: no streak across the scene
  }
  while (phase_ < r->count - 1 && clock_ >= r->phases[phase_]) Begin(*r, phase_ + 1);
  // The arc in the air: up and back down to the ground over the air time.
  glm::vec3 p = transform().localPosition();
  float y = 0.0f;
  if (airTime_ > 0.0f) {
    const float u = std::clamp((clock_ - airFrom_) / airTime_, 0.0f, 1.0f);
    y = airStartY_ * (1.0f - u) + 4.0f * airHeight * u * (1.0f - u);
  }
  p.y = baseY_ + y;
  p.z = baseZ_ + advance * clock_;
  transform().SetLocalPosition(p);
}

}  // namespace Kestro
